// The demo module while it runs: ticks keep its pages, status and archives together, and what
// the program writes (clock, counters, batteries, pulse weights, clears, the transmit command)
// is taken up at the next tick as a module would. The module is frozen at a leap day in UTC and
// driven tick by tick.

#include "DemoView.h"
#include "core/link/PacketLink.h"
#include "core/link/ReplyFrame.h"
#include "sim/DemoModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

using namespace demo_view;

namespace {

// 13:45:07 on 29 February 2024. SetUp reads it in UTC, and the clock writes below start from here.
const TTime kFrozen = {7, 45, 13, 29, 2, 2024};
constexpr uint8_t kIdle = 0x55; // waiting for the transfer period alarm

class DemoLive : public ::testing::Test {
protected:
    // TZ must be set before Moment(kFrozen) is called and the module is built, so that the start
    // moment and every later Read are taken in UTC.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        demo = std::make_unique<sim::TDemoModule>(model, Moment(kFrozen));
    }
    // This is the reverse of SetUp: the module goes first, then the zone is restored for the tests
    // that follow.
    void TearDown() override {
        demo.reset();
        unsetenv("TZ");
        tzset();
    }

    // Sends one request as the program frames it; the reply's status byte.
    uint8_t Send(Bytes body) {
        // The CRC goes after the body, as the program frames requests. A reply of three bytes or
        // fewer yields 0xFF, which no assertion here accepts.
        const auto crc = Crc16(body.data(), static_cast<int>(body.size()));
        body.insert(body.end(), crc.begin(), crc.end());
        const Bytes reply = model.Answer(body);
        return reply.size() > 3 ? reply[3] : 0xFF;
    }
    uint8_t Write(uint8_t p, uint8_t o, Bytes data) {
        // The write request is 0, 16, page p, index o, and then the data bytes.
        Bytes body{0, 16, p, o};
        body.insert(body.end(), data.begin(), data.end());
        return Send(body);
    }
    // The Time page takes the same six-byte layout that TimeAt decodes, so 2024 is sent as 24.
    uint8_t WriteClock(const TTime& t) {
        return Write(32, 0,
                     {uint8_t(t.second), uint8_t(t.minute), uint8_t(t.hour), uint8_t(t.day),
                      uint8_t(t.month), uint8_t(t.year - 2000)});
    }
    // Each value becomes four little-endian bytes, matching U32. For example, {1, 1000} gives 01
    // 00 00 00 E8 03 00 00.
    static Bytes Numbers(std::initializer_list<uint32_t> numbers) {
        Bytes bytes;
        for (const uint32_t n : numbers)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(n >> (8 * i)));
        return bytes;
    }
    // The module takes up writes at its next tick, so tests tick once before reading.
    TView TickAndRead() {
        demo->Tick();
        return Read(model);
    }
    // Ticks until the status shows the idle state again; the states shown on the way.
    std::vector<uint8_t> StatesUntilIdle(TView& last) {
        // The loop is capped at 100 ticks. If idle never comes back, the last state is not kIdle,
        // and callers check for that.
        std::vector<uint8_t> states;
        for (int i = 0; i < 100; ++i) {
            last = TickAndRead();
            states.push_back(last.state);
            if (last.state == kIdle) break;
        }
        return states;
    }

    sim::TModuleModel model;
    std::unique_ptr<sim::TDemoModule> demo;
};

// For 150 ticks, the pages and the status must match, the counters must never fall, and the newest
// daily record must never exceed the status reading.
TEST_F(DemoLive, TicksKeepPagesStatusAndArchivesTogether) {
    TView before = Read(model);
    bool advanced = false;
    for (int tick = 0; tick < 150; ++tick) {
        const TView v = TickAndRead();
        ASSERT_EQ(v.configClock, v.now) << "tick " << tick;
        ASSERT_EQ(v.configCounters.counter1, v.statusPulses.counter1) << "tick " << tick;
        ASSERT_EQ(v.configCounters.counter2, v.statusPulses.counter2) << "tick " << tick;
        ASSERT_GE(v.statusPulses.counter1, before.statusPulses.counter1) << "tick " << tick;
        ASSERT_GE(v.statusPulses.counter2, before.statusPulses.counter2) << "tick " << tick;
        // front() requires the daily archive to have at least one record at every tick.
        ASSERT_LE(v.archives.at(kDaily).front().pulses.counter1, v.statusPulses.counter1);
        // At least one tick has to raise counter 1, or the counter checks above would pass without
        // anything being measured.
        advanced |= v.statusPulses.counter1 > before.statusPulses.counter1;
        before = v;
    }
    EXPECT_TRUE(advanced) << "no water ran while the demo was watched";
}

struct TClockCase {
    const char* name;
    TTime written;
};

void PrintTo(const TClockCase& c, std::ostream* out) {
    *out << c.name;
}

class DemoClockWrite : public DemoLive, public ::testing::WithParamInterface<TClockCase> {};

// One tick after a clock write, the Time page, the status clock and every pulse time stamp must
// show the written moment, and the next transmission alarm must come after it.
TEST_P(DemoClockWrite, SetsTheTimePageClockAndTheStatusClockAlike) {
    const TTime written = GetParam().written;
    ASSERT_EQ(WriteClock(written), 0);
    const TView v = TickAndRead();
    EXPECT_EQ(v.configClock, written) << v.configClock.Text();
    EXPECT_EQ(v.now, written) << v.now.Text();
    for (const TTime& stamp : v.pulseTimes)
        EXPECT_EQ(stamp, written) << stamp.Text();
    EXPECT_GT(Moment(v.alarm), Moment(written)) << v.alarm.Text();
    // The module's working time does not jump with its clock.
    EXPECT_EQ(v.workingTime, Read(model).workingTime);
}

// The lambda turns each case's name into the instance name, for example
// Moments/DemoClockWrite.TheLastSecondOfTheDay/2.
INSTANTIATE_TEST_SUITE_P(Moments, DemoClockWrite,
                         ::testing::Values(TClockCase{"LaterTheSameDay", {0, 0, 20, 29, 2, 2024}},
                                           TClockCase{"AYearBack", {0, 30, 10, 1, 6, 2023}},
                                           TClockCase{"TheLastSecondOfTheDay",
                                                      {59, 59, 23, 29, 2, 2024}}),
                         [](const auto& info) { return std::string(info.param.name); });

// mktime would quietly normalise these three (31 April, day and month 0, minute 60), so the module
// has to refuse them itself. The test also requires that a tick leaves both clocks at their
// earlier reading.
TEST_F(DemoLive, AClockThatNamesNoMomentIsRefused) {
    const TView before = Read(model);
    for (const TTime& bad : {TTime{0, 0, 12, 31, 4, 2024}, TTime{0, 0, 12, 0, 0, 2000},
                             TTime{0, 60, 12, 1, 3, 2024}}) {
        EXPECT_EQ(WriteClock(bad), sim::TModuleModel::kArgumentNotAvailable) << bad.Text();
        const TView v = TickAndRead();
        EXPECT_EQ(v.configClock, before.now) << bad.Text();
        EXPECT_EQ(v.now, before.now) << bad.Text();
    }
}

// Jumping to 00:00:05 on 1 March passes the start of a day and of a month, but not of a year. So
// the daily and monthly archives each gain a record stamped at midnight with the next order
// number, holding the status reading.
TEST_F(DemoLive, PassingThePeriodStartsAddsRecordsOfTheCurrentReading) {
    const TView before = Read(model);
    ASSERT_EQ(WriteClock({5, 0, 0, 1, 3, 2024}), 0);
    const TView march = TickAndRead();
    for (const uint8_t p : {kDaily, kMonthly}) {
        const TAccRecord& added = march.archives.at(p).front();
        EXPECT_EQ(added.time, (TTime{0, 0, 0, 1, 3, 2024})) << int(p);
        EXPECT_EQ(added.order, before.archives.at(p).front().order + 1) << int(p);
        EXPECT_EQ(added.pulses.counter1, march.statusPulses.counter1) << int(p);
        EXPECT_GE(added.pulses.counter1, before.archives.at(p).front().pulses.counter1) << int(p);
        EXPECT_NEAR(added.weighted.counter1, march.statusWeighted.counter1, 1e-9) << int(p);
    }
    // The daily archive is already full, so a new record pushes the oldest one out and the count
    // stays the same.
    EXPECT_EQ(march.archives.at(kDaily).size(), before.archives.at(kDaily).size())
        << "a full archive";
    EXPECT_EQ(march.archives.at(kYearly).size(), before.archives.at(kYearly).size());

    // Crossing into 2025 adds the first yearly record, stamped at midnight on 1 January.
    ASSERT_EQ(WriteClock({3, 0, 0, 1, 1, 2025}), 0);
    const TView year = TickAndRead();
    EXPECT_EQ(year.archives.at(kYearly).front().time, (TTime{0, 0, 0, 1, 1, 2025}));
    EXPECT_EQ(year.archives.at(kYearly).size(), before.archives.at(kYearly).size() + 1);

    // Back to a day already recorded: nothing is recorded twice.
    ASSERT_EQ(WriteClock({0, 0, 9, 1, 3, 2024}), 0);
    EXPECT_EQ(TickAndRead().archives.at(kDaily).front().time, (TTime{0, 0, 0, 1, 1, 2025}));
}

// Index 3 of the Counters page takes counter 1 and counter 2. One tick may add fewer than ten
// pulses to counter 1, and the difference must follow as counter1 - 12.
TEST_F(DemoLive, WrittenCountersAreCountedOn) {
    ASSERT_EQ(Write(1, 3, Numbers({5000000, 12})), 0);
    const TView v = TickAndRead();
    EXPECT_GE(v.statusPulses.counter1, 5000000u);
    EXPECT_LT(v.statusPulses.counter1, 5000010u);
    EXPECT_EQ(v.statusPulses.counter2, 12u);
    EXPECT_EQ(v.statusPulses.difference, v.statusPulses.counter1 - 12);
    EXPECT_EQ(v.configCounters.counter1, v.statusPulses.counter1);
    EXPECT_EQ(v.configCounters.difference, v.statusPulses.difference);
}

// The six words are maximum, current and hourly discharge, for each of the two batteries. The
// int32_t casts make a wrapped hourly value fail as a negative number.
TEST_F(DemoLive, NewBatteriesAreTakenUp) {
    ASSERT_EQ(Write(33, 0, Numbers({6000000, 6000000, 0, 19000000, 19000000, 0})), 0);
    const TView v = TickAndRead();
    EXPECT_EQ(v.battery[0], 6000000u);
    EXPECT_EQ(v.battery[1], 6000000u);
    EXPECT_EQ(v.battery[3], 19000000u);
    EXPECT_EQ(v.battery[4], 19000000u);
    // The module goes on measuring its own discharge; the write's zero words are no measure.
    EXPECT_GT(int32_t(v.battery[2]), 0);
    EXPECT_GT(int32_t(v.battery[5]), 0);
}

// Multiplier 1 and divider 1000 give counter 1 a weight of 0.001. Every archive record is
// reweighed, not only the status. Counter 2 is expected to keep its demo weight of 1/10000.
TEST_F(DemoLive, APulseWeightWriteReweighsTheStatusAndTheArchives) {
    ASSERT_EQ(Write(24, 0, Numbers({1, 1000})), 0);
    const TView v = TickAndRead();
    EXPECT_DOUBLE_EQ(v.statusWeighted.counter1, v.statusPulses.counter1 / 1000.0);
    for (const auto& [p, records] : v.archives)
        for (const TAccRecord& r : records)
            ASSERT_DOUBLE_EQ(r.weighted.counter1, r.pulses.counter1 / 1000.0) << int(p);
    // Counter 2 keeps its own weight.
    EXPECT_DOUBLE_EQ(v.statusWeighted.counter2, v.statusPulses.counter2 / 10000.0);
}

// Every archive is cleared through CmdClearArchive. Moving to 00:00:01 on 1 March then passes a
// day and month start but no year start, so only the daily and monthly archives gain one record
// each.
TEST_F(DemoLive, ClearedArchivesStayClearedUntilTheirNextPeriod) {
    for (const uint8_t p : {kDaily, kMonthly, kYearly})
        ASSERT_EQ(Send({0, CmdClearArchive, p}), 0);
    ASSERT_EQ(Write(24, 0, Numbers({1, 1000})), 0); // makes the module publish its archives again
    TView v = TickAndRead();
    for (const uint8_t p : {kDaily, kMonthly, kYearly})
        EXPECT_TRUE(v.archives.at(p).empty()) << int(p);

    ASSERT_EQ(WriteClock({1, 0, 0, 1, 3, 2024}), 0);
    v = TickAndRead();
    ASSERT_EQ(v.archives.at(kDaily).size(), 1u);
    EXPECT_EQ(v.archives.at(kDaily).front().time, (TTime{0, 0, 0, 1, 3, 2024}));
    EXPECT_EQ(v.archives.at(kMonthly).size(), 1u);
    EXPECT_TRUE(v.archives.at(kYearly).empty());
}

// The transmit command (page 69, index 255, no data) is sent after logging in with the factory
// password. The session has to take more than five ticks, pass through state 0x50, and end with
// one more success stamped at the status clock.
TEST_F(DemoLive, TheTransmitCommandRunsOneSession) {
    const TView before = Read(model);
    ASSERT_EQ(before.state, kIdle);
    const std::string password(sim::TModuleModel::kFactoryPassword);
    Bytes login{0, CmdLogin, 0, 0};
    login.insert(login.end(), password.begin(), password.end());
    ASSERT_EQ(Send(login), 0);
    ASSERT_EQ(Write(69, 255, {}), 0);

    TView last;
    const auto states = StatesUntilIdle(last);
    ASSERT_EQ(states.back(), kIdle) << "the session never ended";
    EXPECT_GT(states.size(), 5u);
    EXPECT_NE(std::find(states.begin(), states.end(), 0x50), states.end());
    EXPECT_EQ(last.successCount, before.successCount + 1);
    EXPECT_EQ(last.successTime, last.now);
    EXPECT_EQ(last.failCount, before.failCount);
}

// Writing midnight hits the daily schedule at once. The first tick must show state 0x01, and after
// the session the alarm moves to the next midnight.
TEST_F(DemoLive, TheScheduledTimeRunsOneSession) {
    const TView before = Read(model);
    ASSERT_EQ(before.scheduleCode, 18); // once a day, at midnight
    ASSERT_EQ(WriteClock({0, 0, 0, 1, 3, 2024}), 0);
    TView last;
    const auto states = StatesUntilIdle(last);
    EXPECT_EQ(states.front(), 0x01);
    EXPECT_EQ(last.successCount, before.successCount + 1);
    EXPECT_EQ(last.alarm, (TTime{0, 0, 0, 2, 3, 2024}));
}

} // namespace
