// The window's files on a full disk: the Save action in every report format and for the chart
// pictures and configurations, the traffic log and the settings written at close each say
// "File not saved: NAME: REASON" in the error box and leave the old file as it was. (The
// journal's export goes through the same report writers: the command line's suite fills the
// disk under it.)

#include "support/FormFixture.h"
#include "support/FullDisk.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/charts/ChartModuleTable.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/ChartModule.h"
#include "widgets/FileDialogs.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <cerrno>

namespace {

const QByteArray kOld = QByteArray("old contents, kept whole\n").repeated(40);
const QByteArray kOldConfig = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<doc app=\"kvt-nbiot\" id=\"config\" ver=\"1.0\" />\n";

class WindowFullDiskTest : public FormFixture {
protected:
    void SetUp() override {
        // The charts linked in, as the charts module gives them to the window.
        SetChartModuleLoader([](QString*) { return &ChartModuleTable(); });
        FormFixture::SetUp();
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot().toStdString();
        options.settingsPath = disk.Path(QStringLiteral("settings.xml"));
        SetFileChooser([this](QWidget*, const TFileDialogRequest&) { return answer; });
    }
    void TearDown() override { SetFileChooser({}); }

    // Runs `action`, answering every box with OK and keeping its caption and texts.
    QStringList Boxes(const std::function<void()>& action) {
        QStringList boxes;
        ModalAnswerer answerer([&boxes](QWidget* dialog) {
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
            boxes << dialog->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
            static_cast<QDialog*>(dialog)->done(1);
        });
        action();
        return boxes;
    }

    static QString NotSaved(const QString& path) {
        return QStringLiteral("Error: File not saved: ") + path + QStringLiteral(": ") +
               qt_error_string(ENOSPC);
    }

    TFullDisk disk;
    QString answer;
};

TEST_F(WindowFullDiskTest, EverySaveSaysWhyAndKeepsTheOldFile) {
    TMainForm& form = Form();
    QStringList record{"1", "12.5", "3", "9.5", "01-02-2024 00:00:00"};
    for (int i = 0; i < 200; ++i)
        form.session.archive.acc[0].push_back(record);
    form.AccTab()->AccPageControl->setCurrentWidget(form.AccTab()->AccDayTabSheet);
    form.trafficPanel->Memo()->setPlainText(QString(20000, u'x'));

    const struct {
        const char* name;
        QWidget* page;
        bool traffic;
    } cases[] = {
        {"module.cfg", form.ConfigTabSheet, false}, {"daily.txt", form.AccTabSheet, false},
        {"daily.csv", form.AccTabSheet, false},     {"daily.xls", form.AccTabSheet, false},
        {"daily.xlsx", form.AccTabSheet, false},    {"daily.png", form.AccTabSheet, false},
        {"daily.svg", form.AccTabSheet, false},     {"traffic.txt", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        answer = disk.Path(name);
        const QByteArray old = name.endsWith(QLatin1String(".cfg")) ? kOldConfig : kOld;
        ASSERT_TRUE(disk.LeaveRoom(128 * 1024));
        ASSERT_TRUE(disk.Put(name, old));
        ASSERT_TRUE(disk.LeaveRoom(0));
        if (c.page) form.PageControl->setCurrentWidget(c.page);
        const QString info = Info();
        const QStringList boxes = Boxes([&] {
            if (c.traffic)
                form.trafficPanel->SaveBtnClick();
            else
                form.SaveAction->trigger();
        });
        EXPECT_EQ(boxes, QStringList{NotSaved(answer)});
        EXPECT_EQ(Info(), info);
        EXPECT_EQ(disk.Read(name), old);
        QStringList expected{name, QStringLiteral("settings.xml")};
        expected.sort();
        EXPECT_EQ(disk.Entries(), expected);
        QFile::remove(answer);
    }
}

TEST_F(WindowFullDiskTest, SettingsThatCannotBeSavedAtCloseStayAsTheyWere) {
    Form();
    const QByteArray old = disk.Read(QStringLiteral("settings.xml"));
    ASSERT_FALSE(old.isEmpty());
    ASSERT_TRUE(disk.LeaveRoom(0));
    const QStringList boxes = Boxes([&] { form->close(); });
    EXPECT_EQ(boxes, QStringList{NotSaved(options.settingsPath)});
    EXPECT_EQ(disk.Read(QStringLiteral("settings.xml")), old);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("settings.xml")});
}

} // namespace
