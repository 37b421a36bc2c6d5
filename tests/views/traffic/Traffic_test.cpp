// The traffic panel of the main window: frames of a real operation as the user reads them.

#include "core/session/TrafficText.h"
#include "core/text/TextDef.h"
#include "sim/ArchiveItems.h"
#include "sim/ConfigItems.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/traffic/TrafficPanel.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <optional>

namespace {

// Adds to the form fixture a reading of the traffic panel as a list of lines, which each panel
// test here checks.
class TrafficPanelTest : public FormFixture {
protected:
    // Splits the memo's text at newlines and drops empty pieces, so blank lines and a trailing
    // newline never count towards a size check.
    QStringList Lines() {
        return Form().trafficPanel->Memo()->toPlainText().split(QLatin1Char('\n'),
                                                                Qt::SkipEmptyParts);
    }
};

TEST_F(TrafficPanelTest, BadChecksumReplyShowsItsText) {
    TMainForm& f = Form();
    // One attempt only, so the failed read leaves just its request and the one bad reply: the two
    // lines checked below.
    f.portSettings.repeatCount = 1;
    simulator.AddFault(sim::TFault::CorruptCrc());
    f.RunOperation(OpReadConfig);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2) << f.trafficPanel->Memo()->toPlainText().toStdString();
    // A sent line is a time of day with milliseconds, the direction, the frame's bytes in hex,
    // then a bar with the result code and its text.
    const QRegularExpression sent(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TX 00 03 00 00 00 00 1B 44 \\| 0 OK$"));
    EXPECT_TRUE(sent.match(lines[0]).hasMatch()) << lines[0].toStdString();
    // The error text ends with the port it came from, so the expected tail is built from the
    // simulator's device path at run time.
    const QString bad = QStringLiteral("| -106 Packet checksum error from port ") +
                        QString::fromStdString(simulator.DevicePath());
    // The reply with the bad checksum is still listed with its bytes; only its leading bytes are
    // checked here.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" RX 00 03 00 00 "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(bad)) << lines[1].toStdString();
}

TEST_F(TrafficPanelTest, ToolBarShowsAndHidesThePanelAndPasswordsAreHidden) {
    TMainForm& f = Form();
    f.show();
    // The panel starts hidden once the window shows; each trigger of the tool bar action flips it.
    EXPECT_FALSE(f.trafficPanel->isVisible());
    f.TrafficAction->trigger();
    EXPECT_TRUE(f.trafficPanel->isVisible());

    sim::InstallConfigItems(simulator.Model());
    f.RunOperation(OpSetTime);
    ASSERT_EQ(Info(), QStringLiteral("Operation completed"));
    const QString text = f.trafficPanel->Memo()->toPlainText();
    // The login frame's password bytes show as asterisk pairs, and their plain hex form must
    // appear nowhere in the text.
    EXPECT_TRUE(text.contains(QStringLiteral(" TX 00 1F 00 00 ** ** ** ** ** ** ** ** ")));
    EXPECT_FALSE(text.contains(QStringLiteral("35 38 33 32 36 31 34 37")));
    // The login's CRC would narrow its password down: hidden with it.
    const QRegularExpression login(QStringLiteral(" TX 00 1F 00 00( \\*\\*){10} \\| 0 OK$"),
                                   QRegularExpression::MultilineOption);
    // Ten masked pairs, eight for the password and two for the CRC, then the reply's result; the
    // multiline option lets $ match at the end of that line within the whole memo.
    EXPECT_TRUE(login.match(text).hasMatch()) << text.toStdString();

    // Saved as shown; cleared.
    const QString path = dir.filePath(QStringLiteral("traffic.txt"));
    ASSERT_TRUE(f.trafficPanel->SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the panel's text as shown, with one newline after the last line.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text + QLatin1Char('\n'));
    f.trafficPanel->ClearBtn->click();
    EXPECT_TRUE(f.trafficPanel->Memo()->toPlainText().isEmpty());

    f.TrafficAction->trigger();
    EXPECT_FALSE(f.trafficPanel->isVisible());
}

// Builds a distinct accumulated record from its index; for i = 2 the counter is 12.5, the pulse
// count 102 and the order field 8, so the order falls as the index grows.
sim::TAccRecord AccRecord(int i) {
    sim::TAccRecord r;
    r.counter1 = 10.5 + i;
    r.pulses1 = 100 + uint32_t(i);
    r.time = {0, 0, 0, uint8_t(1 + i), 3, 24};
    r.order = uint16_t(10 - i);
    return r;
}

TEST_F(TrafficPanelTest, AnArchiveReadThatMeetsTheArchivesEndSaysSo) {
    sim::TArchiveItems archives(simulator.Model());
    simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
    // Three daily records and two events: the counts that the full reads in the cases below
    // report.
    archives.SetAccArchive(sim::kDailyArchive, {AccRecord(0), AccRecord(1), AccRecord(2)});
    archives.SetEventArchive({{7, false, {}, 2}, {5, false, {}, 1}});
    const QRegularExpression mark(QStringLiteral(
        "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} ==== End of archive, records read: (\\d+) ====$"));
    // Each case reads one archive and says whether the panel must end with an end-of-archive mark,
    // and with how many records.
    const struct {
        const char* what;
        int selector, operation;
        std::optional<sim::TFault> fault; // from the second record on
        const char* endStatus;            // the status the last reply shows
        int records;                      // -1: no mark
    } cases[] = {
        {"daily, status 3", 1, OpReadAcc, std::nullopt,
         "| 3 Exchange error: 'Argument not available'", 3},
        {"event archive, status 3", 2, OpReadEvents, std::nullopt,
         "| 3 Exchange error: 'Argument not available'", 2},
        {"daily, status 5", 1, OpReadAcc, sim::TFault::WithStatus(5), "| 5 ", 1},
        {"daily, no answer", 1, OpReadAcc, sim::TFault::NoAnswer(), "", -1},
        {"event summary", 1, OpReadEvents, std::nullopt, "", -1},
    };
    TMainForm& f = Form();
    f.trafficPanel->show(); // its buttons come with its first show
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.trafficPanel->ClearBtn->click();
        int answered = 0;
        // Identification takes two answers, the serial number one, the first record one.
        simulator.SetObserver([&](const auto&, const auto&) {
            // The observer runs once per answer; queueing the fault at the fourth one spoils every
            // answer after the first record, which is why the status 5 case reports one record
            // read.
            if (++answered == 4 && c.fault) simulator.AddFault(*c.fault);
        });
        f.archiveSelector = c.selector;
        f.RunOperation(c.operation);
        // Cleared within the iteration: the observer holds references to this iteration's counter
        // and case, and a fault left queued would reach the next case.
        simulator.SetObserver({});
        simulator.ClearFaults();
        const QStringList lines = Lines();
        ASSERT_GE(lines.size(), 2);
        const QStringList marks = lines.filter(QStringLiteral("End of archive"));
        // A read that gets no answer, and the event summary, must leave no mark at all.
        if (c.records < 0) {
            EXPECT_TRUE(marks.isEmpty()) << marks.join(u'\n').toStdString();
            continue;
        }
        // One mark, last, after the reply whose status ended the read.
        ASSERT_EQ(marks.size(), 1);
        const QRegularExpressionMatch match = mark.match(lines.last());
        ASSERT_TRUE(match.hasMatch()) << lines.last().toStdString();
        EXPECT_EQ(match.captured(1).toInt(), c.records);
        // The line just above the mark is the received reply whose status stopped the read; for
        // status 5 only the code after the bar is checked.
        const QString& reply = lines[lines.size() - 2];
        EXPECT_TRUE(reply.contains(QStringLiteral(" RX "))) << reply.toStdString();
        EXPECT_TRUE(reply.contains(QLatin1String(c.endStatus))) << reply.toStdString();
    }
}

TEST(TrafficLineTest, TheArchivesEndGoesThroughTheLanguage) {
    TTrafficRecord record;
    record.timeMs = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7, 120)).toMSecsSinceEpoch();
    record.kind = TrafficKind::ArchiveEnd;
    record.result = 3;
    record.records = 12;
    // The lookup answers the archive-end key with a translated pattern whose %1 takes the record
    // count, and passes every other key's default text through.
    SetTextLookup([](const QString& key, const QString& text) {
        return key == QLatin1String("Traffic/ArchiveEndText")
                   ? QStringLiteral("Конец архива, прочитано записей: %1")
                   : text;
    });
    const QString line = TrafficLine(record, QString());
    // Reset right after the call so later tests format with the default texts even if the check
    // fails.
    SetTextLookup({});
    EXPECT_EQ(line, QStringLiteral("13:45:07.120 ==== Конец архива, прочитано записей: 12 ===="));
}

TEST_F(TrafficPanelTest, SavedUnderATextFileNameInTheDialog) {
    // Gives the simulated device a module to read, so the read operation fills in the serial
    // number that the file name uses.
    sim::TDemoModule demo(simulator.Model());
    TMainForm& f = Form();
    f.RunOperation(OpReadConfig);
    ASSERT_EQ(Info(), QStringLiteral("Reading complete"));
    const QString typed = dir.filePath(QStringLiteral("traffic"));
    QString proposed;
    // Answers the first modal window: anything that is not a file dialog with a name field is
    // rejected; otherwise the proposed name is kept, replaced by a name without extension, and the
    // dialog accepted.
    ModalAnswerer answerer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (name == nullptr) {
            static_cast<QDialog*>(w)->reject();
            return;
        }
        proposed = name->text();
        // Typed without an extension, as a user does.
        name->setText(typed);
        static_cast<QDialog*>(dialog)->accept(); // its Save button
    });
    f.trafficPanel->SaveBtn->click();
    EXPECT_EQ(answerer.Count(), 1);
    // The module just read names the file.
    EXPECT_EQ(proposed, QStringLiteral("SN") + f.session.pages.device.serialNumber +
                            QStringLiteral("_traffic_") +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".txt"));
    // The panel adds the .txt extension itself: nothing is written under the typed name, and the
    // file appears with the extension.
    EXPECT_FALSE(QFile::exists(typed));
    QFile file(typed + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              f.trafficPanel->Memo()->toPlainText() + QLatin1Char('\n'));
}

TEST_F(TrafficPanelTest, KeepsTheLatestTenThousandLines) {
    TMainForm& f = Form();
    f.portSettings.repeatCount = 1;
    // Fills the memo past its limit before the run, so the run's lines push the total further
    // over.
    for (int i = 0; i < TTrafficPanel::kMaxLines + 20; ++i)
        f.trafficPanel->Memo()->appendPlainText(QStringLiteral("line %1").arg(i));
    f.RunOperation(OpReadConfig);
    const QStringList lines = Lines();
    // The count stays at the limit and the newest reply is the last line, so the oldest lines were
    // the ones dropped.
    ASSERT_EQ(lines.size(), TTrafficPanel::kMaxLines);
    EXPECT_TRUE(lines.last().contains(QStringLiteral(" RX ")));
}

} // namespace
