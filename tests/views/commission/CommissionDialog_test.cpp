// The window's Commissioning dialog driving a short round against a stack of simulated modules:
// the rows' states, the count and the progress bar, Stop in the middle, and a window that keeps
// processing its events meanwhile.

#include "core/journal/JournalWriter.h"
#include "core/text/Language.h"
#include "core/text/TextDef.h"
#include "core/text/XmlFile.h"
#include "support/RoundFixture.h"
#include "views/commission/CommissionDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

class CommissionDialogTest : public RoundFixture {
protected:
    std::unique_ptr<TCommissionDialog> NewDialog() {
        QuickPort(window, simulator);
        auto dialog = std::make_unique<TCommissionDialog>(window, nullptr);
        dialog->Round().probeIntervalMs = 150;
        dialog->Round().moduleWaitMs = kTestWaitMs;
        dialog->Round().removalWaitMs = kTestWaitMs;
        dialog->Round().probeTimeoutMs = kTestProbeTimeoutMs;
        dialog->TemplateEdit->setText(Path("template.cfg"));
        dialog->ListEdit->setText(WriteFile("list.csv",
                                            "Device/Setting/NetAdr,Device/Setting/UserID\n"
                                            "11,one\n12,two\n13,three\n"));
        dialog->VerifyBox->setChecked(true);
        return dialog;
    }

    QString StateText(TCommissionDialog& dialog, int row) {
        const QTableWidgetItem* item = dialog.RowGrid->item(row, dialog.RowGrid->columnCount() - 1);
        return item ? item->text() : QString();
    }

    // Saves the dialog's picture when KVT_SCREENSHOT_DIR names a folder.
    void Grab(QWidget& widget, const QString& name) {
        const QString folder = qEnvironmentVariable("KVT_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        widget.grab().save(folder + QLatin1Char('/') + name);
    }

    TModuleSession window;
};

TEST_F(CommissionDialogTest, ShortRoundShowsEachRowsStateTheCountAndTheProgress) {
    StartStack(3);
    auto dialog = NewDialog();
    dialog->show();
    // Ticks while the round runs: the window is never held up by it.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    EXPECT_FALSE(dialog->StopBtn->isEnabled());
    dialog->StartBtn->click();
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(dialog->StartBtn->isEnabled());
    ASSERT_EQ(dialog->RowGrid->rowCount(), 3);
    EXPECT_EQ(dialog->RowGrid->columnCount(), 5); // line, the two keys, probe, state
    EXPECT_EQ(StateText(*dialog, 0), QStringLiteral("10000001: verified"));
    EXPECT_EQ(dialog->RowGrid->item(0, 3)->text(), window.portSettings.portName);
    // The probe is known only once a module is on it; its column shows it whole then.
    EXPECT_GE(dialog->RowGrid->columnWidth(3),
              dialog->RowGrid->fontMetrics().horizontalAdvance(window.portSettings.portName));
    EXPECT_EQ(StateText(*dialog, 2), QStringLiteral("10000003: verified"));
    EXPECT_EQ(dialog->CountLabel->text(), QStringLiteral("3 of 3 done"));
    EXPECT_EQ(dialog->Progress->value(), 3);
    EXPECT_EQ(dialog->Progress->maximum(), 3);
    EXPECT_GT(ticks, 10);
    Grab(*dialog, QStringLiteral("commission-en.png"));
}

TEST_F(CommissionDialogTest, StopEndsAfterTheCurrentModule) {
    StartStack(3);
    stack->KeepOldValue(1, 22, 0);
    auto dialog = NewDialog();
    dialog->show();
    TCommissionDialog* d = dialog.get();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this, d] {
        if (StateText(*d, 0).contains(QStringLiteral("failed"))) d->StopBtn->click();
    });
    watch.start(20);
    dialog->StartBtn->click();
    EXPECT_TRUE(
        StateText(*dialog, 0)
            .startsWith(QStringLiteral("10000001: failed: Verification failed: 1 value differs")))
        << StateText(*dialog, 0).toStdString();
    // The difference is one hover away.
    const QTableWidgetItem* state = dialog->RowGrid->item(0, 4);
    EXPECT_TRUE(state->toolTip().contains(QStringLiteral("Device/Setting/UserID")))
        << state->toolTip().toStdString();
    EXPECT_EQ(StateText(*dialog, 1), QStringLiteral("waiting"));
    EXPECT_EQ(dialog->CountLabel->text(), QStringLiteral("0 of 3 done"));
    EXPECT_TRUE(dialog->LineLabel->text().contains(QStringLiteral("0 failed")) ||
                dialog->LineLabel->text().contains(QStringLiteral("1 failed")));
}

// The window's port is ticked at first; a second one ticked makes a round over both probes, and
// each row shows the probe its module was on.
TEST_F(CommissionDialogTest, TwoTickedPortsShareTheListAndEachRowNamesItsProbe) {
    StartStack(2);
    sim::TModuleSimulator second;
    ASSERT_TRUE(second.IsValid());
    sim::InstallConfigItems(second.Model());
    sim::TStackOptions options;
    options.modules = 2;
    options.firstSerial = "20000001";
    options.quietBeforeRemoval = std::chrono::milliseconds(80);
    options.absence = std::chrono::milliseconds(120);
    sim::TModuleStack secondStack(second.Model(), options);
    const QString other = QString::fromStdString(second.DevicePath());

    auto dialog = NewDialog();
    dialog->ListEdit->setText(WriteFile("four.csv", "Device/Setting/NetAdr\n11\n12\n13\n14\n"));
    const auto item = [&](const QString& port) -> QListWidgetItem* {
        const auto found = dialog->PortList->findItems(port, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_NE(item(window.portSettings.portName), nullptr);
    EXPECT_EQ(item(window.portSettings.portName)->checkState(), Qt::Checked);
    // A pseudo-terminal is no port the system lists: it is added by name, ticked.
    EXPECT_EQ(item(other), nullptr);
    dialog->PortEdit->setText(other);
    dialog->AddPortBtn->click();
    ASSERT_NE(item(other), nullptr);
    EXPECT_EQ(item(other)->checkState(), Qt::Checked);
    dialog->show();
    dialog->StartBtn->click();
    EXPECT_EQ(dialog->CountLabel->text(), QStringLiteral("4 of 4 done"));
    QStringList probes;
    for (int r = 0; r < 4; ++r) {
        const QString probe = dialog->RowGrid->item(r, 2)->text();
        const QString state = StateText(*dialog, r);
        // Serial numbers 1000000x are the first stack's, 2000000x the second's.
        EXPECT_EQ(probe, state.startsWith(QLatin1Char('1')) ? window.portSettings.portName : other)
            << state.toStdString();
        probes << probe;
    }
    EXPECT_EQ(probes.count(other), 2);
}

TEST_F(CommissionDialogTest, BadListIsShownAndNothingIsSent) {
    StartStack(1);
    auto dialog = NewDialog();
    dialog->ListEdit->setText(
        WriteFile("bad.csv", "Device/Setting/NetAdr,Device/Setting/Nope\n1,2\n"));
    // The warning box is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(50);
    dialog->StartBtn->click();
    EXPECT_TRUE(dialog->LineLabel->text().startsWith(QStringLiteral("Line 1, column 2")));
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// A journal that cannot be read: a list of network addresses is refused with the reason and
// nothing is sent; with the box ticked the round goes on, after the warning.
TEST_F(CommissionDialogTest, AJournalThatCannotBeReadStopsAListOfAddressesUntilTheBoxSaysGoOn) {
    StartStack(3);
    WriteFile("plain-file", "not a folder");
    TJournalWriter journal(
        ParseJournalLocation(Path("plain-file") + QStringLiteral("/journal.sqlite")).location,
        Path("spool"));
    QuickPort(window, simulator);
    TCommissionDialog dialog(window, &journal);
    dialog.Round().spoolFolder = Path("spool");
    dialog.Round().probeIntervalMs = 150;
    dialog.Round().moduleWaitMs = kTestWaitMs;
    dialog.Round().removalWaitMs = kTestWaitMs;
    dialog.Round().probeTimeoutMs = kTestProbeTimeoutMs;
    dialog.TemplateEdit->setText(Path("template.cfg"));
    dialog.ListEdit->setText(WriteFile("list.csv", "Device/Setting/NetAdr,Device/Setting/UserID\n"
                                                   "11,one\n12,two\n13,three\n"));
    dialog.show();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(50);
    EXPECT_FALSE(dialog.IgnoreJournalBox->isChecked());
    dialog.StartBtn->click();
    EXPECT_TRUE(dialog.LineLabel->text().startsWith(
        QStringLiteral("The journal cannot show which modules are done (")))
        << dialog.LineLabel->text().toStdString();
    EXPECT_EQ(simulator.RequestCount(), 0u);

    dialog.IgnoreJournalBox->setChecked(true);
    dialog.StartBtn->click();
    EXPECT_EQ(dialog.CountLabel->text(), QStringLiteral("3 of 3 done"));
    EXPECT_EQ(StateText(dialog, 2), QStringLiteral("10000003: verified"));
}

// The choices one dialog was left with, given to the next: a port the system does not list comes
// back ticked, the window's own unticked, and the list's keys are offered again.
TEST_F(CommissionDialogTest, ChoicesGoToTheNextDialog) {
    auto first = NewDialog();
    first->PortEdit->setText(QStringLiteral("/dev/kvt-no-such-probe"));
    first->AddPortBtn->click();
    first->PortList->findItems(window.portSettings.portName, Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Unchecked);
    emit first->ListEdit->editingFinished();
    first->MatchBox->setCurrentIndex(
        first->MatchBox->findData(QStringLiteral("Device/Setting/UserID")));
    first->VerifyBox->setChecked(false);
    const TCommissionChoices choices = first->Choices();

    TCommissionDialog next(window, nullptr);
    next.SetChoices(choices);
    QStringList ticked;
    for (int i = 0; i < next.PortList->count(); ++i)
        if (next.PortList->item(i)->checkState() == Qt::Checked)
            ticked << next.PortList->item(i)->text();
    EXPECT_EQ(ticked, QStringList{QStringLiteral("/dev/kvt-no-such-probe")});
    EXPECT_EQ(next.TemplateEdit->text(), Path("template.cfg"));
    EXPECT_EQ(next.ListEdit->text(), Path("list.csv"));
    EXPECT_EQ(next.MatchBox->currentData().toString(), QStringLiteral("Device/Setting/UserID"));
    EXPECT_FALSE(next.VerifyBox->isChecked());
    EXPECT_FALSE(next.IgnoreJournalBox->isChecked());
}

// A long list is checked on a thread of its own: the window's events keep flowing meanwhile. The
// list is refused at its last line, so that no round follows.
TEST_F(CommissionDialogTest, ALongListIsCheckedWhileTheWindowKeepsAnswering) {
    StartStack(1);
    auto dialog = NewDialog();
    QByteArray list = "Device/Setting/NetAdr,Device/Setting/UserID\n";
    for (int r = 1; r <= 50000; ++r)
        list += QByteArray::number(1 + r % 200) + ",flat " + QByteArray::number(r) + "\n";
    list += "7,flat \xE2\x9C\x93\n";
    dialog->ListEdit->setText(WriteFile("long.csv", list));
    int ticksWhileChecking = 0;
    bool checkingSeen = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (dialog->IsChecking()) {
            ++ticksWhileChecking;
            checkingSeen = checkingSeen || !dialog->StartBtn->isEnabled();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    tick.start(5);
    dialog->StartBtn->click();
    EXPECT_GT(ticksWhileChecking, 0);
    EXPECT_TRUE(checkingSeen) << "Start stays disabled while the list is checked";
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(dialog->StartBtn->isEnabled());
    EXPECT_TRUE(dialog->LineLabel->text().startsWith(QStringLiteral("Line 50002, column 2")))
        << dialog->LineLabel->text().toStdString();
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// The dialog as a Russian user sees it, for the pictures only.
TEST_F(CommissionDialogTest, RussianPicture) {
    if (qEnvironmentVariable("KVT_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP();
    TLanguage language(QStringLiteral("kvt-nbiot"), QStringLiteral(KVT_LANG_DIR));
    language.SelectLanguage(QStringLiteral("Русский"));
    SetTextLookup(
        [&language](const QString& key, const QString& def) { return language.GetText(key, def); });
    StartStack(3);
    auto dialog = NewDialog();
    dialog->show();
    dialog->StartBtn->click();
    Grab(*dialog, QStringLiteral("commission-ru.png"));
    SetTextLookup(nullptr);
}

} // namespace
