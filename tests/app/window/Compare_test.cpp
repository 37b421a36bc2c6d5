// The window's comparisons end to end: the Verify box (a setting) and a write whose read-back
// differs, shown in red and listed in a dialog, with both records in the journal; Compare with
// file, which marks the differing controls and lists them, secrets masked.

#include "app/window/ConfigFileActions.h"
#include "core/files/ConfigFile.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/link/PacketLink.h"
#include "core/text/XmlFile.h"
#include "sim/ConfigItems.h"
#include "support/FormFixture.h"
#include "views/config/ConfigKeyControls.h"
#include "views/config/CountersPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/dialogs/DifferencesDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The rows of a differences dialog, cell by cell.
QList<QStringList> Rows(QWidget* dialog) {
    QList<QStringList> rows;
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("Grid"));
    if (!grid) return rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        rows << cells;
    }
    return rows;
}

bool Marked(const QWidget* control) {
    return control->property(kDiffersProperty).toBool();
}

class CompareTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        sim::InstallConfigItems(simulator.Model());
        options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    }

    // Answers every dialog that opens, keeping its class name and rows.
    ModalAnswerer Answerer() {
        return ModalAnswerer([this](QWidget* dialog) {
            dialogs << QString::fromLatin1(dialog->metaObject()->className());
            shownRows = Rows(dialog);
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    QStringList dialogs;
    QList<QStringList> shownRows;
};

TEST_F(CompareTest, VerifyBoxIsOffAtFirstAndKeptInTheSettings) {
    EXPECT_FALSE(Form().VerifyCheck->isChecked());
    Form().VerifyCheck->setChecked(true);
    Form().close();
    form.reset();
    const TMyXmlFile settings(options.settingsPath, QStringLiteral("kvt-nbiot"),
                              QStringLiteral("setting"), false);
    EXPECT_TRUE(settings.ReadBool(TXmlElement(), QStringLiteral("Config/Verify"), false));
    EXPECT_TRUE(Form().VerifyCheck->isChecked());
}

TEST_F(CompareTest, WriteTheModuleDidNotTakeEndsRedWithTheValueListedAndJournalled) {
    TMainForm& f = Form();
    f.RunOperation(OpReadConfig);
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    f.VerifyCheck->setChecked(true);
    f.protocolPage->OperatorAPNEdit->setText(QStringLiteral("internet"));
    simulator.Model().KeepOldValueOnce(69, 82);

    {
        const ModalAnswerer answerer = Answerer();
        f.RunOperation(OpWriteConfig);
        QApplication::processEvents();
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(f.LastResult(), VerificationFailed);
    EXPECT_EQ(Info(), QStringLiteral("Verification failed: 1 value differs"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(dialogs, QStringList({QStringLiteral("TDifferencesDlg")}));
    EXPECT_EQ(shownRows,
              QList<QStringList>({{QStringLiteral("Protocol / APN"), QStringLiteral("internet"),
                                   QStringLiteral("nbiot")}}));
    // The written value stays on its page, to be written again.
    EXPECT_EQ(f.protocolPage->OperatorAPNEdit->text(), QStringLiteral("internet"));

    // The page's own Write verifies too; the module takes it this time.
    {
        const ModalAnswerer answerer = Answerer();
        f.protocolPage->ProtocolBtn->click();
        QApplication::processEvents();
        EXPECT_EQ(answerer.Count(), 0);
    }
    EXPECT_EQ(f.LastResult(), 0);
    EXPECT_TRUE(Info().startsWith(QStringLiteral("Writing complete and verified: ")))
        << Info().toStdString();
    EXPECT_NE(InfoColour(), QColor(0xFF, 0x00, 0x00));

    ASSERT_TRUE(f.Journal()->WaitIdle(20000));
    TJournalStore store;
    ASSERT_TRUE(store.Open(f.JournalLocation())) << store.Error().toStdString();
    const auto records = store.Find({});
    ASSERT_TRUE(records.has_value());
    // Newest first: each verified write one record with its read-back (the page's, then the
    // whole one that failed), the first read.
    ASSERT_EQ(records->size(), 3);
    const TJournalRecord& failed = records->at(1);
    EXPECT_EQ(failed.operation, OpWriteConfig);
    EXPECT_EQ(failed.resultCode, VerificationFailed);
    EXPECT_EQ(ShownResultText(failed),
              QStringLiteral("Verification failed: 1 value differs (Setting/Operator/APN)"));
    // What the module held after it, as read back.
    const auto whole = store.Record(failed.id);
    ASSERT_TRUE(whole.has_value());
    EXPECT_TRUE(whole->configuration.contains("nbiot"));
    EXPECT_FALSE(whole->configuration.contains("internet"));
    EXPECT_EQ(records->at(0).operation, OpSetProtocol);
    EXPECT_EQ(records->at(0).resultCode, 0);
    EXPECT_TRUE(ShownResultText(records->at(0))
                    .startsWith(QStringLiteral("Writing complete and verified")));
    EXPECT_EQ(records->at(2).operation, OpReadConfig);
}

TEST_F(CompareTest, CompareWithFileMarksTheDifferingControlsAndListsThemMasked) {
    TMainForm& f = Form();
    const QString path = dir.filePath(QStringLiteral("template.cfg"));
    TakeAllPages(f.ConfigPages());
    ASSERT_TRUE(SaveConfigFile(f.session, path));
    SetFileChooser([path](QWidget*, const TFileDialogRequest&) { return path; });

    TProtocolPage& protocol = *f.protocolPage;
    protocol.ServerPortEdit->setText(QStringLiteral("7001"));
    protocol.PasswordEdit->setText(QStringLiteral("12345678"));
    // Neither a "Set ..." box nor what the module changes by itself is a difference.
    f.timePage->cbCurrentPCTime->setChecked(!f.timePage->cbCurrentPCTime->isChecked());
    f.countersPage->cbCounters->setChecked(!f.countersPage->cbCounters->isChecked());
    f.countersPage->Counter1Edit->setText(QStringLiteral("123456"));
    f.countersPage->DifferenceEdit->setText(QStringLiteral("17"));
    {
        const ModalAnswerer answerer = Answerer();
        CompareActionExecute(f);
        QApplication::processEvents();
        EXPECT_EQ(answerer.Count(), 1);
    }
    // Each value under its page's and field's captions, in the user's language.
    EXPECT_EQ(shownRows, QList<QStringList>({{QStringLiteral("Protocol / Access code"),
                                              QStringLiteral("**"), QString()},
                                             {QStringLiteral("Protocol / Server port"),
                                              QStringLiteral("7001"), QStringLiteral("9999")}}));
    EXPECT_EQ(Info(), QStringLiteral("Compared with template.cfg: 2 values differ"));
    EXPECT_TRUE(Marked(protocol.ServerPortEdit));
    EXPECT_TRUE(Marked(protocol.PasswordEdit));
    EXPECT_FALSE(Marked(protocol.ClientPortEdit));
    EXPECT_EQ(protocol.ServerPortEdit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    EXPECT_TRUE(Marked(f.ProtocolButton));
    EXPECT_FALSE(Marked(f.DeviceButton));
    // The pages keep what they show: nothing was loaded.
    EXPECT_EQ(protocol.ServerPortEdit->text(), QStringLiteral("7001"));

    // The next comparison clears what no longer differs.
    const QColor base = protocol.ClientPortEdit->palette().color(QPalette::Base);
    protocol.ServerPortEdit->setText(QStringLiteral("9999"));
    protocol.PasswordEdit->clear();
    {
        const ModalAnswerer answerer = Answerer();
        CompareActionExecute(f);
        QApplication::processEvents();
        EXPECT_EQ(answerer.Count(), 0);
    }
    EXPECT_EQ(Info(), QStringLiteral("Compared with template.cfg: No value differs"));
    EXPECT_FALSE(Marked(protocol.ServerPortEdit));
    EXPECT_FALSE(Marked(f.ProtocolButton));
    EXPECT_EQ(protocol.ServerPortEdit->palette().color(QPalette::Base), base);

    // A load clears the marks as well.
    protocol.ServerPortEdit->setText(QStringLiteral("7002"));
    {
        const ModalAnswerer answerer = Answerer();
        CompareActionExecute(f);
        QApplication::processEvents();
    }
    ASSERT_TRUE(Marked(protocol.ServerPortEdit));
    LoadActionExecute(f);
    EXPECT_FALSE(Marked(protocol.ServerPortEdit));
    EXPECT_EQ(protocol.ServerPortEdit->text(), QStringLiteral("9999"));
    SetFileChooser({});
}

} // namespace
