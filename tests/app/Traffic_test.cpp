// The traffic panel of the main window: frames of a real operation as the user reads them.

#include "FormFixture.h"
#include "TrafficPanel.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Tests of the main form's traffic panel. Lines returns the memo's text split into lines, with
// empty lines dropped.
class TrafficPanelTest : public FormFixture {
protected:
    QStringList Lines() {
        return Form().trafficPanel->TrafficMemo->toPlainText().split(QLatin1Char('\n'),
                                                                     Qt::SkipEmptyParts);
    }
};

TEST_F(TrafficPanelTest, BadChecksumReplyShowsItsText) {
    TMainForm& f = Form();
    // With a single try, the corrupted reply yields exactly one sent line and one received line.
    f.portSettings.repeatCount = 1;
    simulator.AddFault(sim::TFault::CorruptCrc());
    f.RunOperation(OpReadConfig);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2) << f.trafficPanel->TrafficMemo->toPlainText().toStdString();
    // The sent line holds a time stamp with milliseconds, then TX, the frame bytes in hex, and the
    // result code and text after a bar.
    const QRegularExpression sent(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TX 00 03 00 00 00 00 1B 44 \\| 0 OK$"));
    EXPECT_TRUE(sent.match(lines[0]).hasMatch()) << lines[0].toStdString();
    // The received line must end with the error code and a text naming the simulator's device
    // path.
    const QString bad = QStringLiteral("| -106 Packet checksum error from port ") +
                        QString::fromStdString(simulator.DevicePath());
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" RX 00 03 00 00 "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(bad)) << lines[1].toStdString();
}

TEST_F(TrafficPanelTest, ToolBarShowsAndHidesThePanelAndPasswordsAreHidden) {
    TMainForm& f = Form();
    f.show();
    EXPECT_FALSE(f.trafficPanel->isVisible());
    f.TrafficAction->trigger();
    EXPECT_TRUE(f.trafficPanel->isVisible());

    f.RunOperation(OpSetTime);
    ASSERT_EQ(Info(), QStringLiteral("Operation completed"));
    const QString text = f.trafficPanel->TrafficMemo->toPlainText();
    // Bytes at the password position of the frame show as asterisks, and their hex form must not
    // appear anywhere in the panel.
    EXPECT_TRUE(text.contains(QStringLiteral(" TX 00 1F 00 00 ** ** ** ** ** ** ** ** ")));
    EXPECT_FALSE(text.contains(QStringLiteral("35 38 33 32 36 31 34 37")));

    // Saved as shown; cleared.
    const QString path = dir.filePath(QStringLiteral("traffic.txt"));
    ASSERT_TRUE(f.trafficPanel->SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file is the panel text plus one trailing newline, read back as UTF-8.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text + QLatin1Char('\n'));
    f.trafficPanel->ClearBtn->click();
    EXPECT_TRUE(f.trafficPanel->TrafficMemo->toPlainText().isEmpty());

    f.TrafficAction->trigger();
    EXPECT_FALSE(f.trafficPanel->isVisible());
}

TEST_F(TrafficPanelTest, KeepsTheLatestTenThousandLines) {
    TMainForm& f = Form();
    f.portSettings.repeatCount = 1;
    // Fills the panel 20 lines past its limit before the operation appends its own lines.
    for (int i = 0; i < TTrafficPanel::kMaxLines + 20; ++i)
        f.trafficPanel->TrafficMemo->appendPlainText(QStringLiteral("line %1").arg(i));
    f.RunOperation(OpReadConfig);
    const QStringList lines = Lines();
    // The oldest lines have been dropped: the count is back at the limit, and the newest line is
    // the reply.
    ASSERT_EQ(lines.size(), TTrafficPanel::kMaxLines);
    EXPECT_TRUE(lines.last().contains(QStringLiteral(" RX ")));
}

} // namespace
