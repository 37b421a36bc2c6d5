// The five pages' Write buttons and a whole read and write, through the real serial port to the
// simulated module: which frames reach the module, and what the pages show afterwards.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalStore.h"
#include "core/session/IdentityCommand.h"
#include "sim/ConfigItems.h"
#include "support/FormFixture.h"
#include "support/ModalAnswer.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of the text, without its terminating zero.
Bytes Text(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

// Each word becomes four bytes, lowest first: 86400 (0x15180) gives 0x80, 0x51, 0x01, 0x00.
Bytes U32s(std::initializer_list<uint32_t> words) {
    Bytes bytes;
    for (uint32_t w : words)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(uint8_t(w >> (8 * b)));
    return bytes;
}

// Sensor timing items k with the values the tests' module holds, in the writing order.
constexpr std::pair<int, uint16_t> kTiming[] = {{1, 400}, {10, 1200}, {2, 6},   {3, 7},  {4, 12},
                                                {11, 7},  {5, 4},     {6, 360}, {7, 15}, {8, 45}};

// Every item that a configuration read asks for.
constexpr std::array<uint8_t, 4> kReadItems[] = {
    {20, 0, 0, 0},  {69, 71, 0, 0},  {69, 72, 0, 0}, {69, 75, 0, 0}, {69, 76, 0, 0}, {69, 77, 0, 0},
    {69, 78, 0, 0}, {69, 73, 0, 0},  {69, 81, 0, 0}, {69, 82, 0, 0}, {69, 80, 0, 0}, {69, 70, 0, 0},
    {0, 0, 0, 0},   {17, 0, 0, 0},   {19, 0, 0, 0},  {18, 0, 0, 0},  {21, 0, 0, 0},  {22, 0, 0, 0},
    {32, 0, 0, 0},  {32, 0, 0, 255}, {69, 11, 0, 0}, {27, 0, 0, 0},  {28, 0, 0, 0},  {1, 0, 0, 7},
    {24, 0, 0, 9},  {24, 0, 0, 0},   {24, 0, 0, 13}, {24, 0, 0, 12}, {24, 0, 0, 1},  {24, 0, 0, 10},
    {24, 0, 0, 2},  {24, 0, 0, 3},   {24, 0, 0, 4},  {24, 0, 0, 11}, {24, 0, 0, 5},  {24, 0, 0, 6},
    {24, 0, 0, 7},  {24, 0, 0, 8},   {33, 0, 0, 0}};

// Helpers that read back what the simulated module was sent and set what it holds.
class PagesSimTest : public FormFixture {
protected:
    // Function 16 frames as (P, O) -> data, in the order sent; a later write of the same item
    // replaces an earlier one.
    std::vector<std::pair<std::pair<int, int>, Bytes>> Writes() const {
        // Keeps frames whose second byte is function code 16. Bytes 2 and 3 name the item, and the
        // data runs from byte 4 to just before the last two bytes. The size check keeps that range
        // from running backwards.
        std::vector<std::pair<std::pair<int, int>, Bytes>> writes;
        for (const auto& frame : simulator.Requests())
            if (frame.size() >= 6 && frame[1] == 16)
                writes.push_back({{frame[2], frame[3]}, Bytes(frame.begin() + 4, frame.end() - 2)});
        return writes;
    }
    // Later entries overwrite earlier ones, so each item maps to the last data written to it, and
    // the order is lost.
    std::map<std::pair<int, int>, Bytes> WriteMap() const {
        std::map<std::pair<int, int>, Bytes> map;
        for (auto& [item, data] : Writes())
            map[item] = data;
        return map;
    }
    // Keeps each frame from its first byte, less the last two, so the expected frames include the
    // leading byte and the command.
    std::vector<Bytes> IdentityFrames() const {
        std::vector<Bytes> frames;
        for (const auto& frame : simulator.Requests())
            if (frame.size() >= 4 && frame[1] == CmdIdentityWrite)
                frames.emplace_back(frame.begin(), frame.end() - 2);
        return frames;
    }

    // A module of the given software version whose page items hold recognisable values.
    void FillModule(const char* version) {
        sim::TModuleModel& m = simulator.Model();
        // The version's items are installed first, and the values below override them.
        sim::InstallConfigItems(m, version);
        Bytes serial = Text("KVT0042");
        // Texts are padded with zeros to sixteen bytes.
        serial.resize(16, 0);
        m.SetItem(18, 0, 0, 0, serial);
        m.SetItem(19, 0, 0, 0, {9, 8, 7, 5, 6, 24});
        m.SetItem(21, 0, 0, 0, {42});
        Bytes user = Text("user-1");
        user.resize(16, 0);
        m.SetItem(22, 0, 0, 0, user);
        // Read back by the time page as a working time of 86400.
        m.SetItem(32, 0, 0, 255, U32s({86400}));
        m.SetItem(69, 11, 0, 0, {1, 0xFE, 30, 0, 0x2C, 0x01});
        m.SetItem(27, 0, 0, 0, {0, 0, 2, 31, 3, 24});
        m.SetItem(28, 0, 0, 0, {0, 0, 3, 27, 10, 24});
        m.SetItem(1, 0, 0, 7, U32s({5, 1000, 995}));
        m.SetItem(24, 0, 0, 9, U32s({999999}));
        m.SetItem(24, 0, 0, 0, U32s({10, 1}));
        m.SetItem(24, 0, 0, 13, U32s({888888}));
        m.SetItem(24, 0, 0, 12, U32s({1, 100}));
        // Each value as two bytes, low first.
        for (auto [k, value] : kTiming)
            m.SetItem(24, 0, 0, uint8_t(k), {uint8_t(value), uint8_t(value >> 8)});
        m.SetItem(33, 0, 0, 0,
                  U32s({1200000, 1100000, 0xFFFFFFF0, 17000000, 16000000, 0xFFFFFF00}));
    }

    // An item the module lacks reads as an empty byte string, so an item that appears or vanishes
    // still shows in the comparison.
    std::map<std::array<uint8_t, 4>, Bytes> ModuleItems() {
        std::map<std::array<uint8_t, 4>, Bytes> items;
        for (const auto& key : kReadItems)
            items[key] = simulator.Model().Item(key[0], key[1], key[2], key[3]).value_or(Bytes{});
        return items;
    }
};

TEST_F(PagesSimTest, TimeWriteToAModuleBelow104SendsNoSynchronisation) {
    // A module of version 1.02, below 1.04, so the time page sends only the clock.
    sim::InstallConfigItems(simulator.Model(), "1.02");
    TTimePage& page = *Form().timePage;
    page.CurrentTimeEdit->setText(QStringLiteral("25-03-2024 14:07:09"));
    page.cbCurrentTime->setChecked(true);
    page.cbTimeSync->setChecked(true);
    page.TimeZoneEdit->setText(QStringLiteral("5"));
    page.LowerLimitEdit->setText(QStringLiteral("10"));
    page.UpperLimitEdit->setText(QStringLiteral("20"));

    // A time long past is written only when the user says so.
    AnswerNextModal<TMessageDlg>([](TMessageDlg* box) { box->done(mrYes); });
    // The date is in 2024, so the question comes, and Yes is given here.
    page.TimeBtn->click();

    // 0 means the operation succeeded.
    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, std::make_pair(32, 0));
    // "25-03-2024 14:07:09" goes as seconds, minutes, hours, day, month and year less 2000: 9, 7,
    // 14, 25, 3, 24.
    EXPECT_EQ(writes[0].second, (Bytes{9, 7, 14, 25, 3, 24}));
    // The module was not sent the synchronisation settings: the page shows the defaults.
    EXPECT_FALSE(page.cbTimeSync->isChecked());
    // The synchronisation controls are reset: the tick is cleared, the zone shows "+3" and both
    // limits 0, though 5, 10 and 20 were typed.
    EXPECT_EQ(page.TimeZoneEdit->text(), QStringLiteral("+3"));
    EXPECT_EQ(page.LowerLimitEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(page.UpperLimitEdit->text(), QStringLiteral("0"));
}

TEST_F(PagesSimTest, ADeviceTimeBehindThePcClockIsWrittenOnlyWhenConfirmed) {
    sim::InstallConfigItems(simulator.Model(), "1.04");
    // The journal goes to a file in the fixture's directory, named in options before the form is
    // used.
    const QString journalPath = dir.filePath(QStringLiteral("journal.sqlite"));
    options.journal = journalPath;
    TTimePage& page = *Form().timePage;
    // Both time boxes explain in their tooltips which time they write.
    EXPECT_TRUE(page.cbCurrentPCTime->toolTip().contains(QStringLiteral("PC's time")));
    EXPECT_TRUE(page.cbCurrentTime->toolTip().contains(QStringLiteral("device time field")));
    page.cbCurrentTime->setChecked(true);
    const QString format = QStringLiteral("dd-MM-yyyy HH:mm:ss");
    struct Case {
        qint64 secondsFromNow;
        bool asked;
        int answer;
        bool written;
    };
    // Times an hour and 400 days behind both bring the question, and only Yes writes. An hour
    // ahead brings no question.
    const Case cases[] = {
        {-3600, true, mrNo, false},
        {-3600, true, mrYes, true},
        {-86400 * 400, true, mrNo, false},
        // Ahead of the clock (or within a minute of it) is written without a question.
        {3600, false, 0, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that Writes sees only this click's frames.
        simulator.ClearRequests();
        // Relative to now, so each case holds whenever the test runs.
        page.CurrentTimeEdit->setText(
            QDateTime::currentDateTime().addSecs(c.secondsFromNow).toString(format));
        QString question;
        // The watcher answers every message box with the case's answer, counts the boxes, and
        // copies the text of the box's first label.
        TModalWatcher<TMessageDlg> watcher([&](TMessageDlg* box) {
            question = box->findChild<QLabel*>() ? box->findChild<QLabel*>()->text() : QString();
            box->done(c.answer);
        });
        page.TimeBtn->click();
        EXPECT_EQ(watcher.count, c.asked ? 1 : 0) << c.secondsFromNow;
        if (c.asked) {
            EXPECT_TRUE(question.contains(QStringLiteral("more than a minute behind")))
                << question.toStdString();
        }
        const auto writes = Writes();
        // Only item (32, 0) counts as the clock.
        const bool clockWritten = std::any_of(writes.begin(), writes.end(), [](const auto& w) {
            return w.first == std::make_pair(32, 0);
        });
        EXPECT_EQ(clockWritten, c.written) << c.secondsFromNow;
        // A refusal is said, as a refused clear is.
        if (!c.written) {
            EXPECT_EQ(Info(), QStringLiteral("Cancelled"));
        }
    }

    // Each write is in the journal, the two refused as cancelled.
    form.reset();
    // The form was reset just before, so the journal file is opened for reading only after the
    // form is gone.
    TJournalStore store;
    const TJournalLocationParse parse = ParseJournalLocation(journalPath);
    ASSERT_TRUE(parse.ok) << parse.error.toStdString();
    ASSERT_TRUE(store.OpenForReading(parse.location)) << store.Error().toStdString();
    // An empty filter returns every record, and each must be a time set, one for each click.
    const auto records = store.Find(TJournalFilter());
    ASSERT_TRUE(records.has_value());
    std::vector<int> results;
    for (const TJournalRecord& record : *records) {
        EXPECT_EQ(record.operation, OpSetTime);
        results.push_back(record.resultCode);
    }
    // Sorting removes any dependence on the order in which Find returns the records.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{Cancelled, Cancelled, 0, 0}));
}

// The whole configuration write sets the device time as well and asks the same question.
TEST_F(PagesSimTest, AWholeWriteOfATimeBehindThePcClockAsksFirst) {
    sim::InstallConfigItems(simulator.Model(), "1.04");
    TTimePage& page = *Form().timePage;
    page.cbCurrentTime->setChecked(true);
    page.CurrentTimeEdit->setText(QDateTime::currentDateTime().addSecs(-3600).toString(
        QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    // No first, then Yes, with the same time an hour behind.
    for (const int answer : {int(mrNo), int(mrYes)}) {
        simulator.ClearRequests();
        TModalWatcher<TMessageDlg> watcher([&](TMessageDlg* box) { box->done(answer); });
        // The configuration tab is made current before Write is triggered.
        Form().PageControl->setCurrentWidget(Form().ConfigTabSheet);
        Form().WriteAction->trigger();
        EXPECT_EQ(watcher.count, 1) << answer;
        if (answer == mrNo) {
            // On No nothing at all is sent, not only the clock.
            EXPECT_EQ(simulator.RequestCount(), 0u);
            EXPECT_EQ(Info(), QStringLiteral("Cancelled"));
            EXPECT_EQ(Form().LastResult(), Cancelled);
        } else {
            // On Yes the write succeeds and the clock item is among the frames.
            ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
            const auto writes = Writes();
            EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const auto& w) {
                return w.first == std::make_pair(32, 0);
            }));
        }
    }
}

// A counter typed anew shows the difference the module keeps with it, the one a read of the
// written counters gives back; while a counter is not a number, none.
TEST_F(PagesSimTest, TheDifferenceFollowsTypedCountersAsTheModuleKeepsIt) {
    sim::InstallConfigItems(simulator.Model(), "1.04");
    TMainForm& f = Form();
    TCountersPage& page = *f.countersPage;
    // Types key by key, as Typed does in the field edit tests, so the difference is recomputed as
    // a user types.
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->clear();
        edit->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    };
    type(page.Counter1Edit, QStringLiteral("1000"));
    type(page.Counter2Edit, QStringLiteral("2000"));
    // Kept to compare with what a read of the module gives back after the write.
    const QString typed = page.DifferenceEdit->text();
    EXPECT_EQ(typed, QStringLiteral("4294966296")); // 1000 - 2000 in 32 bits
    page.cbCounters->setChecked(true);
    page.CountersBtn->click();
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    // Emptied so that the value seen after the read can only come from the read.
    page.DifferenceEdit->clear();
    f.RunOperation(OpReadConfig);
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    EXPECT_EQ(page.DifferenceEdit->text(), typed);

    // Selecting everything and erasing empties counter two through the keyboard, not through
    // setText.
    page.Counter2Edit->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(page.Counter2Edit, &erase);
    ASSERT_EQ(page.Counter2Edit->text(), QString());
    EXPECT_EQ(page.DifferenceEdit->text(), QString());
    type(page.Counter2Edit, QStringLiteral("250"));
    // 1000 - 250 = 750, once counter two is a number again.
    EXPECT_EQ(page.DifferenceEdit->text(), QStringLiteral("750"));
}

TEST_F(PagesSimTest, CountersWriteBelow103WritesCounterOneAndMirrorsIt) {
    // Below 1.03 the module takes only counter one's maximum and pulse weight.
    sim::InstallConfigItems(simulator.Model(), "1.02");
    TCountersPage& page = *Form().countersPage;
    page.Counter1Edit->setText(QStringLiteral("1000"));
    page.Counter2Edit->setText(QStringLiteral("2000"));
    page.MaxCounter1Edit->setText(QStringLiteral("99999"));
    page.MaxCounter2Edit->setText(QStringLiteral("5"));
    page.Pulse1WeightMulEdit->setText(QStringLiteral("10"));
    page.Pulse1WeightDivEdit->setText(QStringLiteral("3"));
    page.cbCounters->setChecked(true);

    page.CountersBtn->click();

    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    const auto writes = Writes();
    // Three writes in order. Both counters go together in item (1, 3), then counter one's maximum
    // in (24, 9), then its pulse weight, multiplier then divisor, in (24, 0).
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].first, std::make_pair(1, 3));
    EXPECT_EQ(writes[0].second, U32s({1000, 2000}));
    EXPECT_EQ(writes[1].first, std::make_pair(24, 9));
    EXPECT_EQ(writes[1].second, U32s({99999}));
    EXPECT_EQ(writes[2].first, std::make_pair(24, 0));
    EXPECT_EQ(writes[2].second, U32s({10, 3}));
    // Counter two's edits are overwritten with counter one's values and disabled; the 5 typed for
    // its maximum is gone.
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("99999"));
    EXPECT_EQ(page.Pulse2WeightMulEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(page.Pulse2WeightDivEdit->text(), QStringLiteral("3"));
    EXPECT_FALSE(page.MaxCounter2Edit->isEnabled());
    EXPECT_FALSE(page.Pulse2WeightMulEdit->isEnabled());
    EXPECT_FALSE(page.Pulse2WeightDivEdit->isEnabled());
}

// The module on the line decides, not the last read: here nothing was read since start-up,
// and the pages might as well come from a file or from a module of older firmware.
TEST_F(PagesSimTest, DeviceWriteAt104UsesTheGuardedIdentityCommands) {
    sim::InstallConfigItems(simulator.Model(), "1.04");
    // The serial number the module holds differs from the one about to be written.
    simulator.Model().SetItem(18, 0, 0, 0, Text("OLD123"));
    // The form's version is set older, yet the 1.04 identity commands are used, because the
    // module's own version decides.
    Form().config.firmwareVersion = 102;
    TDevicePage& page = *Form().devicePage;
    page.DeviceAssemblyDataEdit->setText(QStringLiteral("05-06-2024"));
    page.DeviceSerialNumberEdit->setText(QStringLiteral("NEW4567"));
    page.DeviceNetAdrEdit->setText(QStringLiteral("204"));
    page.DeviceUserIDEdit->setText(QStringLiteral("me"));
    page.cbSetDevice->setChecked(true);
    // The module's own serial number is another: the write asks, and Yes lets it go on.
    int asked = 0;
    // The question hook counts each question and answers Yes.
    Form().messageAnswer = [&asked](const QString&, const QString&, int) {
        ++asked;
        return int(mrYes);
    };

    page.DeviceBtn->click();

    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    EXPECT_EQ(asked, 1);
    const Bytes old = Text("OLD123");
    // The guard is computed from the serial number the module holds, OLD123, not from the new one.
    const uint8_t guard = IdentityGuard(old.data(), int(old.size()));
    const auto identity = IdentityFrames();
    ASSERT_EQ(identity.size(), 2u);
    // Each identity frame is a leading 0, the command, the item, the guard, then the data. The
    // date 05-06-2024 goes as 0, 0, 0, 5, 6, 24.
    EXPECT_EQ(identity[0],
              (Bytes{0, CmdIdentityWrite, kIdentityItemManufactureDate, guard, 0, 0, 0, 5, 6, 24}));
    // The new serial number follows as its raw characters, with no padding.
    Bytes serial{0, CmdIdentityWrite, kIdentityItemSerialNumber, guard};
    for (char c : std::string("NEW4567"))
        serial.push_back(uint8_t(c));
    EXPECT_EQ(identity[1], serial);

    const auto writes = Writes();
    // Only the net address (21, 0) and the user ID (22, 0) go as function 16 writes. The date and
    // serial number went only as identity frames.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, std::make_pair(21, 0));
    EXPECT_EQ(writes[0].second, Bytes{204}); // the module keeps its address in one byte
    EXPECT_EQ(writes[1].first, std::make_pair(22, 0));
    EXPECT_EQ(writes[1].second, Text("me"));
    EXPECT_EQ(page.DeviceNetAdrEdit->text(), QStringLiteral("204"));
}

TEST_F(PagesSimTest, UnchangedTimeoutsWriteSendsBackWhatWasRead) {
    FillModule("1.04");
    Form().RunOperation(OpReadConfig);
    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    TTimeoutsPage& page = *Form().timeoutsPage;
    // 12 and 7 are the values of items 4 and 11 in kTiming.
    EXPECT_EQ(page.DelayBetweenEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(page.NoiseFilterEdit->text(), QStringLiteral("7"));

    simulator.ClearRequests();
    page.TimeoutsBtn->click();
    ASSERT_EQ(Form().LastResult(), 0) << Info().toStdString();
    const auto writes = Writes();
    // Ten writes, item by item in kTiming's order, each carrying the value that was read.
    ASSERT_EQ(writes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto [k, value] = kTiming[i];
        EXPECT_EQ(writes[i].first, std::make_pair(24, k));
        EXPECT_EQ(writes[i].second, (Bytes{uint8_t(value), uint8_t(value >> 8)})) << "item " << k;
    }
    // Items 4 and 11 sit at positions 4 and 5 of that order.
    EXPECT_EQ(writes[4].second, (Bytes{12, 0}));
    EXPECT_EQ(writes[5].second, (Bytes{7, 0}));
}

TEST_F(PagesSimTest, ReadThenWriteGivesTheModuleBackItsConfiguration) {
    FillModule("1.04");
    TMainForm& form = Form();
    // A snapshot of every read item before the read, to compare with the items after the write.
    const auto before = ModuleItems();
    form.RunOperation(OpReadConfig);
    ASSERT_EQ(form.LastResult(), 0) << Info().toStdString();
    EXPECT_EQ(form.devicePage->DeviceIDEdit->text(), QStringLiteral("0505"));
    EXPECT_EQ(form.devicePage->DeviceSoftVerEdit->text(), QStringLiteral("1.04"));
    EXPECT_EQ(form.devicePage->DeviceNetAdrEdit->text(), QStringLiteral("42"));
    EXPECT_EQ(form.timePage->WorkingTimeEdit->text(), QStringLiteral("86400"));
    EXPECT_EQ(form.timePage->TimeZoneEdit->text(), QStringLiteral("-2"));
    EXPECT_EQ(form.countersPage->DifferenceEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(form.countersPage->MaxCounter2Edit->text(), QStringLiteral("888888"));
    // At 1.04 counter two's maximum stays enabled, unlike after the 1.02 counters write.
    EXPECT_TRUE(form.countersPage->MaxCounter2Edit->isEnabled());

    // A read arms nothing; ask for every block that the pages can write.
    for (QCheckBox* box : {form.devicePage->cbSetDevice, form.timePage->cbSetDS,
                           form.batteryPage->cbBattery, form.countersPage->cbCounters})
        box->setChecked(true);
    simulator.ClearRequests();
    form.RunOperation(OpWriteConfig);
    ASSERT_EQ(form.LastResult(), 0) << Info().toStdString();
    // Both identity frames, date and serial number, are sent by the whole write.
    EXPECT_EQ(IdentityFrames().size(), 2u);
    EXPECT_EQ(WriteMap().count({32, 0}), 0u); // the clock is set only on request

    // What a read does not carry: the time of day of the manufacture date (the page shows the
    // date alone) and the hourly discharge words (written as 0).
    auto expected = before;
    expected[{19, 0, 0, 0}] = {0, 0, 0, 5, 6, 24};
    expected[{33, 0, 0, 0}] = U32s({1200000, 1100000, 0, 17000000, 16000000, 0});
    // The parameter list travels without the zero padding after its last record.
    auto after = ModuleItems();
    // Trailing zeros are stripped from both sides before comparing.
    for (auto* items : {&after, &expected}) {
        Bytes& list = (*items)[{69, 70, 0, 0}];
        while (!list.empty() && list.back() == 0)
            list.pop_back();
    }
    // Every item the read asks for must come back as it was, apart from the expected changes. The
    // item's four numbers are printed on failure.
    for (const auto& key : kReadItems)
        EXPECT_EQ(after.at(key), expected.at(key))
            << int(key[0]) << "," << int(key[1]) << "," << int(key[2]) << "," << int(key[3]);
}

} // namespace
