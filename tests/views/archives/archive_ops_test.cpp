// The Accumulations and Events tabs end to end: the Read and Write actions through the runner,
// the real serial port and the simulated module's archives; the frames sent and the grids shown.

#include "app/window/Report.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/link/PacketLink.h"
#include "sim/ArchiveItems.h"
#include "support/FormFixture.h"
#include "support/FrameBytes.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Request layout used throughout: a zero byte, then f, p, o, t and u, then the CRC. The handler in
// SummaryOfEveryKindWithItsForm tests bytes 2 and 5 by this layout.
Frame Read(uint8_t f, uint8_t p, uint8_t o, uint8_t t, uint8_t u) {
    return WithCrc({0x00, f, p, o, t, u});
}

// Every operation starts with these two requests, and then kSerial.
const Frame kIdentify = Read(3, 0, 0, 0, 0);
const Frame kExpansion = Read(3, 68, 0, 0, 0);
// Only write operations log in and out. Reads go identify, expansion, serial, then the data
// requests, with no login frame.
const Frame kLoginMain = WithCrc({0x00, 31, 0x00, 0x00, '5', '8', '3', '2', '6', '1', '4', '7'});
const Frame kLogout = WithCrc({0x00, 32, 0x00, 0x00});
// The serial number, read once for the operation's record.
const Frame kSerial = Read(3, 18, 0, 0, 0);

// Record i adds i to each counter, pulse count and day of March 2024, and its order number counts
// down from 100. The time fields run seconds, minutes, hours, day, month, year, as the expected
// text 01-03-2024 00:00:00 shows.
sim::TAccRecord AccRecord(int i) {
    sim::TAccRecord r;
    r.counter1 = 100.5 + i;
    r.counter2 = 50.25 + i;
    r.difference = 50.25;
    r.pulses1 = 1000 + i;
    r.pulses2 = 500 + i;
    r.pulseDifference = 500;
    r.time = {0, 0, 0, uint8_t(1 + i), 3, 24};
    r.order = uint16_t(100 - i);
    return r;
}

std::vector<sim::TAccRecord> AccRecords(int n) {
    std::vector<sim::TAccRecord> records;
    for (int i = 0; i < n; ++i)
        records.push_back(AccRecord(i));
    return records;
}

class ArchiveOpsTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        archives = std::make_unique<sim::TArchiveItems>(simulator.Model());
        // This item answers kSerial, and its text 10000001 is the module the report titles name.
        simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
    }

    // The Read action acts on the page in front, so the main tab and then the sub-page are brought
    // forward first. The tests check results as soon as trigger() returns.
    void ReadOn(QWidget* tab, QWidget* sheet, QTabWidget* pages) {
        Form().PageControl->setCurrentWidget(tab);
        pages->setCurrentWidget(sheet);
        Form().ReadAction->trigger();
    }
    // On the clear pages the Write action first opens a question, which a ModalAnswerer alive at
    // the time answers.
    void WriteOn(QWidget* tab, QWidget* sheet, QTabWidget* pages) {
        Form().PageControl->setCurrentWidget(tab);
        pages->setCurrentWidget(sheet);
        Form().WriteAction->trigger();
    }
    void ReadAcc(QWidget* sheet) {
        ReadOn(Form().AccTabSheet, sheet, Form().AccTab()->AccPageControl);
    }
    void ReadEvents(QWidget* sheet) {
        ReadOn(Form().EventsTabSheet, sheet, Form().EventsTab()->EventPageControl);
    }

    static QString Cell(QTableWidget* grid, int row, int column) {
        return CellText(grid, row, column);
    }

    std::unique_ptr<sim::TArchiveItems> archives;
};

// A clear the module took empties the grids at once: the records shown before are gone from it.
TEST_F(ArchiveOpsTest, AClearEmptiesTheGridsOfWhatWasCleared) {
    archives->SetAccArchive(sim::kDailyArchive, AccRecords(3));
    archives->SetEventArchive({{7, false, {}, 1}, {8, false, {}, 2}});
    TAccumulationsTab& acc = *Form().AccTab();
    ReadAcc(acc.AccDayTabSheet);
    // The row count is the heading row plus one row per record: 3 records give 4 rows, and 2
    // events give 3.
    ASSERT_EQ(acc.sgAccDay->rowCount(), 4);
    TEventsTab& events = *Form().EventsTab();
    ReadEvents(events.EventArcTabSheet);
    ASSERT_EQ(events.sgEventArc->rowCount(), 3);

    // Result 6 is what these tests answer for Yes, and 7, in
    // NoToEitherQuestionSendsNothingAndEndsCancelled, for No.
    ModalAnswerer answerer([](QWidget* d) { static_cast<QDialog*>(d)->done(6); });
    WriteOn(Form().AccTabSheet, acc.AccDayTabSheet, acc.AccPageControl);
    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    // Only the heading and one empty row remain, the same shape an empty read leaves.
    EXPECT_EQ(acc.sgAccDay->rowCount(), 2);
    EXPECT_EQ(Cell(acc.sgAccDay, 1, 0), "");
    EXPECT_EQ(Cell(acc.sgAccDay, 1, 1), "");
    // The event archive stays until its own clear.
    EXPECT_EQ(events.sgEventArc->rowCount(), 3);

    WriteOn(Form().EventsTabSheet, events.EventArcTabSheet, events.EventPageControl);
    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    EXPECT_EQ(events.sgEventArc->rowCount(), 2);
    EXPECT_EQ(Cell(events.sgEventArc, 1, 1), "");
}

TEST_F(ArchiveOpsTest, DailyReadStopsAtStatus3AndTheWeightFlagPicksFunctionAndFormat) {
    archives->SetAccArchive(sim::kDailyArchive, AccRecords(5));
    TAccumulationsTab& tab = *Form().AccTab();
    tab.cbDailyWithWeight->setChecked(false);
    ReadAcc(tab.AccDayTabSheet);
    EXPECT_EQ(Info(), "Operation completed: 5 records read");

    // Five records, then the read beyond the last one, which the exchange repeats (3 tries).
    const auto requests = simulator.Requests();
    // The count is 3 opening requests and 5 record reads, then the read of a sixth record that is
    // not there, sent 3 times because FormFixture sets repeatCount to 3. In the loop, i = 0 to 4
    // gives o = 0xFF to 0xFB, and i = 5, 6 and 7 all give 0xFA.
    ASSERT_EQ(requests.size(), 3u + 5u + 3u);
    EXPECT_EQ(requests[0], kIdentify);
    EXPECT_EQ(requests[1], kExpansion);
    EXPECT_EQ(requests[2], kSerial);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(requests[3 + i], Read(3, 42, uint8_t(0xFF - std::min(i, 5)), 0, 7)) << i;
    QTableWidget* grid = tab.sgAccDay;
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(Cell(grid, 0, 1), "Counter 1");
    // Without weight, column 0 is the order number, column 1 is pulses1 (1000 + i), columns 2 and
    // 3 are pulses2 and the pulse difference. Row 5 is record 4, with order 96 and pulses 1004.
    EXPECT_EQ(Cell(grid, 1, 0), "100");
    EXPECT_EQ(Cell(grid, 1, 1), "1000");
    EXPECT_EQ(Cell(grid, 1, 2), "500");
    EXPECT_EQ(Cell(grid, 1, 3), "500");
    EXPECT_EQ(Cell(grid, 1, 4), "01-03-2024 00:00:00");
    EXPECT_EQ(Cell(grid, 5, 0), "96");
    EXPECT_EQ(Cell(grid, 5, 1), "1004");

    // Ticked again: doubles with function 4, and the grid starts afresh.
    simulator.ClearRequests();
    archives->SetAccArchive(sim::kDailyArchive, AccRecords(2));
    tab.cbDailyWithWeight->setChecked(true);
    ReadAcc(tab.AccDayTabSheet);
    const auto again = simulator.Requests();
    // Two records this time, so the third record read (o = 0xFD, again[5]) is the first of the
    // three tries.
    ASSERT_EQ(again.size(), 3u + 2u + 3u);
    EXPECT_EQ(again[3], Read(4, 42, 0xFF, 0, 7));
    EXPECT_EQ(again[5], Read(4, 42, 0xFD, 0, 7));
    ASSERT_EQ(grid->rowCount(), 3);
    // Weighted values appear with three decimals: counter1 100.5 as 100.500, record 1's counter2
    // 51.25 as 51.250, and the difference 50.25 as 50.250.
    EXPECT_EQ(Cell(grid, 1, 1), "100.500");
    EXPECT_EQ(Cell(grid, 2, 2), "51.250");
    EXPECT_EQ(Cell(grid, 2, 3), "50.250");
}

TEST_F(ArchiveOpsTest, AGridAndItsReportKeepTheFormTheRecordsWereReadIn) {
    archives->SetAccArchive(sim::kDailyArchive, AccRecords(3));
    TAccumulationsTab& tab = *Form().AccTab();
    QTableWidget* grid = tab.sgAccDay;
    // The daily grid's note stays hidden while the box matches the form in which the shown records
    // were read.
    QLabel* note = tab.WeightNote(1);
    ASSERT_NE(note, nullptr);
    // The title names the module read (the simulator's serial number) and the counters' unit.
    const auto title = [this] {
        TReportTable table;
        // This is the title of the report table for the page in front.
        EXPECT_TRUE(ReportTableInFront(Form(), &table));
        return table.title;
    };
    ReadAcc(tab.AccDayTabSheet);
    // Nothing ticks the box before this read, yet it is weighted: the box starts ticked.
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(title(), "Accumulations - Daily ([v] With pulse weight) - module 10000001, counters "
                       "in pulses × pulse weight");

    // Clearing the box reads nothing: the weighted values stay, and say so.
    tab.cbDailyWithWeight->setChecked(false);
    EXPECT_EQ(Cell(grid, 1, 1), "100.500");
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "Values read with pulse weight; read again to change");
    EXPECT_EQ(title(), "Accumulations - Daily ([v] With pulse weight) - module 10000001, counters "
                       "in pulses × pulse weight");
    // Each archive has its own records and note.
    EXPECT_TRUE(tab.WeightNote(2)->isHidden());

    // The next read takes the box: raw pulses, no note.
    ReadAcc(tab.AccDayTabSheet);
    EXPECT_EQ(Cell(grid, 1, 1), "1000");
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(
        title(),
        "Accumulations - Daily ([ ] With pulse weight) - module 10000001, counters in pulses");

    tab.cbDailyWithWeight->setChecked(true);
    // The box now differs from the raw read shown, so the other note appears; unticking it to
    // match again hides the note.
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "Raw pulses, read without pulse weight; read again to change");
    EXPECT_EQ(
        title(),
        "Accumulations - Daily ([ ] With pulse weight) - module 10000001, counters in pulses");
    tab.cbDailyWithWeight->setChecked(false);
    EXPECT_TRUE(note->isHidden());
}

TEST_F(ArchiveOpsTest, ABoxChangedDuringAReadLeavesTheReadInOneForm) {
    archives->SetAccArchive(sim::kMonthlyArchive, AccRecords(4));
    int answered = 0;
    // The box's click stores this flag: cleared once two records are in.
    simulator.SetObserver([this, &answered](const Frame&, const Frame&) {
        // After the 3 opening answers and 2 record answers, the flag is cleared from the
        // simulator's callback while the read goes on.
        if (++answered == 3 + 2)
            Form().session.accWithWeight[1].store(false, std::memory_order_release);
    });
    ReadAcc(Form().AccTab()->AccMonthTabSheet);
    // The callback holds a reference to the local counter, so it is removed once the read is done.
    simulator.SetObserver({});
    EXPECT_EQ(Info(), "Operation completed: 4 records read");
    const auto requests = simulator.Requests();
    ASSERT_EQ(requests.size(), 3u + 4u + 3u);
    // Every request after the opening three, including the three tries past the end, still uses
    // function 4: the flag changed mid-read does not reach this read.
    for (size_t i = 3; i < requests.size(); ++i)
        EXPECT_EQ(requests[i][1], 4) << "request " << i;
    QTableWidget* grid = Form().AccTab()->sgAccMonth;
    ASSERT_EQ(grid->rowCount(), 5);
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(Cell(grid, row, 1).endsWith(".500")) << Cell(grid, row, 1).toStdString();
    TReportTable table;
    ASSERT_TRUE(ReportTableInFront(Form(), &table));
    EXPECT_EQ(table.title, "Accumulations - Monthly ([v] With pulse weight) - module 10000001, "
                           "counters in pulses × pulse weight");
}

TEST_F(ArchiveOpsTest, LinkErrorAfterTenRecordsKeepsThoseRows) {
    archives->SetAccArchive(sim::kMonthlyArchive, AccRecords(20));
    int answered = 0;
    simulator.SetObserver([this, &answered](const Frame&, const Frame&) {
        // After the 3 opening answers and 10 record answers the simulator stops answering, so the
        // eleventh record read times out.
        if (++answered == 3 + 10) simulator.AddFault(sim::TFault::NoAnswer());
    });
    ReadAcc(Form().AccTab()->AccMonthTabSheet);
    simulator.SetObserver({});
    EXPECT_TRUE(Info().startsWith("Timeout for waiting a reply from port")) << Info().toStdString();
    QTableWidget* grid = Form().AccTab()->sgAccMonth;
    // The heading plus the 10 records read before the timeout. Row 10 is record 9, with order 100
    // - 9 = 91 and weighted counter1 100.5 + 9 = 109.500.
    ASSERT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(Cell(grid, 10, 0), "91");
    EXPECT_EQ(Cell(grid, 10, 1), "109.500");
}

TEST_F(ArchiveOpsTest, ShortRecordEndsWithLengthError) {
    // A reply of 31 zero bytes where the yearly read asks first (o = 0xFF). The read ends with a
    // length error, and the grid keeps only the heading and one empty row.
    simulator.Model().SetItem(sim::kYearlyArchive, 0xFF, 0, 7, Frame(31, 0), 4);
    ReadAcc(Form().AccTab()->AccYearTabSheet);
    EXPECT_TRUE(Info().startsWith("Packet length error from port")) << Info().toStdString();
    EXPECT_EQ(Form().AccTab()->sgAccYear->rowCount(), 2);
}

// No clears nothing, and neither the information line nor the journal calls that done.
TEST_F(ArchiveOpsTest, NoToEitherQuestionSendsNothingAndEndsCancelled) {
    // This must be set before the first Form() call, because the window is built lazily from
    // options.
    options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    ModalAnswerer answerer([](QWidget* d) { static_cast<QDialog*>(d)->done(7); });
    WriteOn(Form().AccTabSheet, Form().AccTab()->AccDayTabSheet, Form().AccTab()->AccPageControl);
    EXPECT_EQ(Info(), "Cancelled");
    // A cancelled operation shows its text on a yellow background.
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0xFF, 0));
    WriteOn(Form().EventsTabSheet, Form().EventsTab()->EventArcTabSheet,
            Form().EventsTab()->EventPageControl);
    EXPECT_EQ(Info(), "Cancelled");
    EXPECT_EQ(answerer.Count(), 2);
    // Neither answer of No sent any frame, not even identify.
    EXPECT_EQ(simulator.RequestCount(), 0u);

    ASSERT_NE(Form().Journal(), nullptr);
    // WaitIdle lets both records reach the journal before the store is opened.
    ASSERT_TRUE(Form().Journal()->WaitIdle(30000));
    TJournalStore store;
    ASSERT_TRUE(store.Open(Form().JournalLocation()));
    const auto records = store.Find({});
    ASSERT_TRUE(records.has_value());
    // There is one record for each question answered No, each with the Cancelled result and
    // caption.
    ASSERT_EQ(records->size(), 2);
    for (const TJournalRecord& record : *records) {
        EXPECT_EQ(record.resultCode, Cancelled);
        EXPECT_EQ(ShownResultText(record), QStringLiteral("Cancelled"));
    }
}

// Enter alone answers No; the question names what goes and says it cannot be undone.
TEST_F(ArchiveOpsTest, EnterOnTheClearQuestionsAnswersNo) {
    struct Case {
        QWidget* tab;
        QWidget* sheet;
        QTabWidget* pages;
        const char* text;
    };
    TMainForm& f = Form();
    const Case cases[] = {
        {f.AccTabSheet, f.AccTab()->AccYearTabSheet, f.AccTab()->AccPageControl,
         "Clear accumulated values archive?\nThe daily, monthly and yearly archives are erased "
         "in the module.\nThis cannot be undone."},
        {f.EventsTabSheet, f.EventsTab()->EventStateTabSheet, f.EventsTab()->EventPageControl,
         "Clear events archive?\nThe event status and the event archive are erased in the "
         "module.\nThis cannot be undone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString asked;
        ModalAnswerer answerer([&asked](QWidget* d) {
            if (auto* label = d->findChild<QLabel*>(QStringLiteral("Label"))) asked = label->text();
            // Where Enter goes: the button with the focus, else the dialog's default button.
            QWidget* focus = d->focusWidget();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Return goes where a user's Enter would; no button is clicked, so the answer is
            // whatever Enter triggers.
            QApplication::sendEvent(focus != nullptr ? focus : d, &enter);
        });
        WriteOn(c.tab, c.sheet, c.pages);
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_EQ(asked, QString::fromUtf8(c.text));
        EXPECT_EQ(Info(), "Cancelled");
    }
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// The tool bar's write button says what it does on the tab in front.
TEST_F(ArchiveOpsTest, WriteButtonIsCaptionedAsWhatItDoesThere) {
    struct Case {
        QWidget* tab;
        QWidget* sheet;
        QTabWidget* pages;
        const char* caption;
        const char* hint;
    };
    TMainForm& f = Form();
    const Case cases[] = {
        {f.ConfigTabSheet, nullptr, nullptr, "Write device settings", "Write device settings"},
        {f.AccTabSheet, f.AccTab()->AccDayTabSheet, f.AccTab()->AccPageControl, "Clear archive…",
         "Clear the daily, monthly and yearly archives in the module"},
        {f.EventsTabSheet, f.EventsTab()->EventArcTabSheet, f.EventsTab()->EventPageControl,
         "Clear archive…", "Clear the event status and the event archive in the module"},
        {f.EventsTabSheet, f.EventsTab()->EventMaskTabSheet, f.EventsTab()->EventPageControl,
         "Write events mask", "Write the event mask into the module"},
        {f.EventsTabSheet, f.EventsTab()->EventStateTabSheet, f.EventsTab()->EventPageControl,
         "Clear archive…", "Clear the event status and the event archive in the module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        f.PageControl->setCurrentWidget(c.tab);
        // The configuration tab has no sub-pages, hence the null pages in its case.
        if (c.pages != nullptr) c.pages->setCurrentWidget(c.sheet);
        EXPECT_EQ(f.WriteAction->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.WriteAction->toolTip(),
                  QString::fromUtf8(c.hint) + QStringLiteral(" (Ctrl+Return)"));
        auto* button = qobject_cast<QToolButton*>(f.ToolPanel->widgetForAction(f.WriteAction));
        ASSERT_NE(button, nullptr);
        // Only the archive and event tabs show the caption beside the icon.
        EXPECT_EQ(button->toolButtonStyle(), c.tab == f.ConfigTabSheet
                                                 ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
    }
}

TEST_F(ArchiveOpsTest, YesClearsTheArchivesWithTheirCommands) {
    archives->SetAccArchive(sim::kDailyArchive, AccRecords(3));
    archives->SetEventArchive({{7, false, {}, 1}});
    ModalAnswerer answerer([](QWidget* d) { static_cast<QDialog*>(d)->done(6); });
    WriteOn(Form().AccTabSheet, Form().AccTab()->AccMonthTabSheet, Form().AccTab()->AccPageControl);
    EXPECT_EQ(Info(), "Operation completed: the daily, monthly and yearly archives are cleared");
    // A clear logs in, reads the serial for the record, sends three requests of function 0x1E,
    // then logs out; the event clear below sends two.
    const std::vector<Frame> accFrames = {kIdentify,
                                          kExpansion,
                                          kLoginMain,
                                          kSerial,
                                          WithCrc({0x00, 0x1E, 0x2A}),
                                          WithCrc({0x00, 0x1E, 0x2B}),
                                          WithCrc({0x00, 0x1E, 0x2C}),
                                          kLogout};
    EXPECT_EQ(simulator.Requests(), accFrames);

    simulator.ClearRequests();
    WriteOn(Form().EventsTabSheet, Form().EventsTab()->EventStateTabSheet,
            Form().EventsTab()->EventPageControl);
    const std::vector<Frame> eventFrames = {kIdentify,
                                            kExpansion,
                                            kLoginMain,
                                            kSerial,
                                            WithCrc({0x00, 0x1E, 0x31}),
                                            WithCrc({0x00, 0x1E, 0x0F}),
                                            kLogout};
    EXPECT_EQ(simulator.Requests(), eventFrames);

    // The module's daily archive is empty now: the grid keeps its heading and one empty row.
    ReadAcc(Form().AccTab()->AccDayTabSheet);
    EXPECT_EQ(Info(), "Operation completed: 0 records read");
    // A read of an empty archive still leaves the heading and one empty row.
    EXPECT_EQ(Form().AccTab()->sgAccDay->rowCount(), 2);
    EXPECT_EQ(Cell(Form().AccTab()->sgAccDay, 1, 0), "");
}

TEST_F(ArchiveOpsTest, SummaryOfEveryKindWithItsForm) {
    // Kind 4 gets form 1, which fills only the count and the first and last times. Kind 5 copies
    // it with form 3, which also shows the on flag, the two durations and the two counters.
    sim::TEventSummary magnet;
    magnet.form = 1;
    magnet.count = 3;
    magnet.first = {1, 2, 3, 4, 5, 24};
    magnet.last = {6, 7, 8, 9, 10, 24};
    archives->SetEventSummary(4, magnet);
    sim::TEventSummary opto = magnet;
    opto.form = 3;
    opto.on = true;
    opto.totalSeconds = 3600;
    opto.lastSeconds = 60;
    opto.counter1 = 11;
    opto.counter2 = 22;
    archives->SetEventSummary(5, opto);
    archives->SetEventSummaryBytes(6, {0x05, 1, 0});

    ReadEvents(Form().EventsTab()->EventStateTabSheet);
    EXPECT_EQ(Info(), "Operation completed: state of 28 event kinds read");
    const auto requests = simulator.Requests();
    // One request per event kind, with the kind in byte u, after the 3 opening requests:
    // requests[3] asks for kind 1 and requests[30] for kind 28.
    ASSERT_EQ(requests.size(), 3u + 28u);
    EXPECT_EQ(requests[3], Read(3, 49, 0, 0, 1));
    EXPECT_EQ(requests[30], Read(3, 49, 0, 0, 28));

    QTableWidget* grid = Form().EventsTab()->sgEventState;
    // Row n holds kind n. Row 1, for a kind given no summary, stays empty after its name.
    ASSERT_EQ(grid->rowCount(), 29);
    EXPECT_EQ(Cell(grid, 4, 0), "Magnetic field");
    EXPECT_EQ(Cell(grid, 4, 1), "");
    EXPECT_EQ(Cell(grid, 4, 2), "3");
    EXPECT_EQ(Cell(grid, 4, 3), "04-05-2024 03:02:01");
    EXPECT_EQ(Cell(grid, 4, 4), "09-10-2024 08:07:06");
    for (int column = 5; column <= 8; ++column)
        EXPECT_EQ(Cell(grid, 4, column), "") << column;
    const QStringList optoRow = {
        "Opto", "true", "3", "04-05-2024 03:02:01", "09-10-2024 08:07:06", "3600",
        "60",   "11",   "22"};
    for (int column = 0; column <= 8; ++column)
        EXPECT_EQ(Cell(grid, 5, column), optoRow[column]) << column;
    for (int column = 1; column <= 8; ++column) {
        EXPECT_EQ(Cell(grid, 6, column), "???") << column;
        EXPECT_EQ(Cell(grid, 1, column), "") << column;
    }

    // A failed summary request ends the read; the rows before it stay.
    simulator.ClearRequests();
    simulator.Model().SetHandler(3, [previous = simulator.Model().Handler(3)](
                                        sim::TModuleModel& m, std::span<const uint8_t> r) {
        // Only the summary request for kind 5 gets this failing answer; every other request goes
        // to the model's previous function-3 handler.
        if (r.size() == 6 && r[2] == 49 && r[5] == 5) return sim::TAnswer{7, {}, false};
        return previous(m, r);
    });
    ReadEvents(Form().EventsTab()->EventStateTabSheet);
    EXPECT_EQ(Info(), "Exchange error: 'Device is busy'");
    // The new read refilled rows 1 to 4 before it failed, while kind 5's row, filled before, is
    // now empty.
    EXPECT_EQ(Cell(grid, 4, 2), "3");
    EXPECT_EQ(Cell(grid, 5, 1), "");
}

TEST_F(ArchiveOpsTest, ArchiveRecordsWithRestartCauseMarkerAndUnknownCode) {
    // Each entry gives the event code, a flag, the time and the record number, which the grid
    // shows in columns 3, 2, 1 and 0.
    archives->SetEventArchive({
        {1, false, sim::WithRestartCause({30, 20, 10, 15, 3, 24}, 0x0A), 12},
        {40, true, {0, 0, 0, 1, 1, 24}, 11},
        {5, false, {0, 0, 0, 2, 1, 24}, 10},
    });
    ReadEvents(Form().EventsTab()->EventArcTabSheet);
    EXPECT_EQ(Info(), "Operation completed: 3 records read");
    const auto requests = simulator.Requests();
    // Three records at o = 0xFF, 0xFE and 0xFD, then 0xFC, past the end, sent 3 times.
    ASSERT_EQ(requests.size(), 3u + 3u + 3u);
    EXPECT_EQ(requests[3], Read(3, 15, 0xFF, 0, 0));
    EXPECT_EQ(requests[5], Read(3, 15, 0xFD, 0, 0));
    EXPECT_EQ(requests[6], Read(3, 15, 0xFC, 0, 0));
    // The month byte of the first record went out as 0x53.
    EXPECT_EQ(sim::WithRestartCause({30, 20, 10, 15, 3, 24}, 0x0A)[4], 0x53);

    QTableWidget* grid = Form().EventsTab()->sgEventArc;
    ASSERT_EQ(grid->rowCount(), 4);
    // The dot marks records whose flag is false, and the heading row shows the same dot.
    const QString dot = QString::fromUtf16(u"\u25CF");
    EXPECT_EQ(Cell(grid, 0, 2), dot);
    const QStringList first = {"12", "15-03-2024 10:20:30", dot, "1", "Restart (0A)"};
    const QStringList second = {"11", "01-01-2024 00:00:00", "", "40", "???"};
    const QStringList third = {"10", "02-01-2024 00:00:00", dot, "5", "Opto"};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Cell(grid, 1, column), first[column]) << column;
        EXPECT_EQ(Cell(grid, 2, column), second[column]) << column;
        EXPECT_EQ(Cell(grid, 3, column), third[column]) << column;
    }
}

TEST_F(ArchiveOpsTest, MaskReadTicksTheListAndTheOpeningMaskIsWrittenAsIs) {
    TEventsTab& tab = *Form().EventsTab();
    // The opening mask: every kind but Send, Success send, Ack recv and Command recv.
    ASSERT_EQ(tab.lbEventMask->count(), 28);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(tab.lbEventMask->item(i)->checkState() == Qt::Checked,
                  !(i == 6 || i == 7 || i == 9 || i == 10))
            << i;
    EXPECT_EQ(tab.lbEventMask->item(6)->text(), "Send");

    // Writing the mask asks no question, so no answerer is needed here.
    WriteOn(Form().EventsTabSheet, tab.EventMaskTabSheet, tab.EventPageControl);
    EXPECT_EQ(Info(), "Operation completed: the event mask is written");
    const std::vector<Frame> frames = {
        kIdentify,
        kExpansion,
        kLoginMain,
        kSerial,
        WithCrc({0x00, 0x10, 0x0F, 0x01, 0x3F, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        kLogout};
    EXPECT_EQ(simulator.Requests(), frames);

    // A read ticks exactly the bits of the module's first word; unticking one and writing
    // changes that bit only.
    archives->SetEventMask({0x05, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00, 0x00});
    simulator.ClearRequests();
    ReadEvents(tab.EventMaskTabSheet);
    // After the read, exactly three kinds are ticked.
    EXPECT_EQ(Info(), "Operation completed: event mask read: 3 kinds set");
    ASSERT_GT(simulator.RequestCount(), 0u);
    // The mask read is the last request sent.
    EXPECT_EQ(simulator.Requests().back(), Read(3, 15, 0, 0, 1));
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(tab.lbEventMask->item(i)->checkState() == Qt::Checked,
                  i == 0 || i == 2 || i == 27)
            << i;
    tab.lbEventMask->item(2)->setCheckState(Qt::Unchecked);
    WriteOn(Form().EventsTabSheet, tab.EventMaskTabSheet, tab.EventPageControl);
    // EventMask() is what the module holds after the write.
    EXPECT_EQ(archives->EventMask(), (Frame{0x01, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF}));

    // A mask reply shorter than 8 bytes.
    simulator.Model().SetItem(15, 0, 0, 1, {0xFF, 0xFF});
    ReadEvents(tab.EventMaskTabSheet);
    EXPECT_TRUE(Info().startsWith("Packet length error from port"));
    // The failed read leaves item 0 unticked, although the read before had ticked it.
    EXPECT_EQ(tab.lbEventMask->item(0)->checkState(), Qt::Unchecked);
}

} // namespace
