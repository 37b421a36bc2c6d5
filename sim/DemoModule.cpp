/*
 * Runs the demo module over a TModuleModel. The constructor installs the configuration items and
 * fills the archives and events from a TDemoHistory. Unless the clock is frozen, it also starts a
 * thread that calls Tick once a second. The write handlers only park what was written in a shared
 * inbox under its own mutex. Each Tick empties the inbox, advances the water flow, adds archive
 * records at new period starts, steps the transmission session, and republishes the clock, status,
 * counters and batteries into the model.
 */
#include "sim/DemoModule.h"

#include "sim/AnswerBytes.h"
#include "sim/ConfigItems.h"
#include "sim/DemoEvents.h"
#include "sim/ModuleClock.h"
#include "sim/TransferSchedule.h"

#include "core/link/PacketLink.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace sim {

// Each empty optional means nothing of that kind was written since the last tick. cleared lists
// archive numbers in the order they were cleared.
struct TDemoModule::TInbox {
    std::mutex mutex;
    std::optional<std::time_t> clockOffset;
    std::optional<TReading> counters;
    std::optional<std::array<uint32_t, 4>> batteries; // maximum 1, current 1, maximum 2, current 2
    std::vector<uint8_t> cleared;
};

namespace {

using Bytes = std::vector<uint8_t>;

// Batteries fitted new with the module; what each draws an hour, in uAh.
constexpr uint32_t kBattery1 = 1200000, kBattery1Hourly = 11;
constexpr uint32_t kBattery2 = 17000000, kBattery2Hourly = 150;
// Pulse weight of both counters: 0.1 litre, shown in m3.
constexpr uint32_t kWeightDivider = 10000;

// A session from waking the modem to sending it back to sleep; each state shows for two ticks.
constexpr uint8_t kSessionStates[] = {0x01, 0x08, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x10, 0x06,
                                      0x02, 0x04, 0x05, 0x11, 0x13, 0x14, 0x50, 0xBB};
// With 17 states, a session lasts 34 ticks.
constexpr int kTicksPerState = 2;
constexpr uint8_t kIdleState = 0x55;   // waiting for the transfer period alarm
constexpr uint8_t kSessionDone = 0x50; // packet transfer complete
constexpr uint8_t kFailState = 0x10;   // waiting for GPRS activation: the network was away
constexpr uint8_t kCsq = 19;

constexpr uint8_t kArchives[] = {kDailyArchive, kMonthlyArchive, kYearlyArchive};

// Little-endian; the caller must ensure that four bytes from offset are in range.
uint32_t NumberAt(std::span<const uint8_t> data, size_t offset) {
    return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
           uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
}

Bytes Numbers(std::initializer_list<uint32_t> numbers) {
    Bytes bytes;
    for (const uint32_t n : numbers)
        Put32(bytes, n);
    return bytes;
}

// A zero divider gives 0 instead of dividing. For example, 1234567 pulses at 1/10000 gives
// 123.4567.
double Weighted(uint32_t pulses, uint32_t mul, uint32_t div) {
    return div ? pulses * (double(mul) / div) : 0.0;
}

// An absent moment and 0 (the none-yet value of TTransfers) both give an empty time.
TDateTime TimeOrNone(std::optional<std::time_t> moment) {
    return moment && *moment ? ModuleTime(*moment) : TDateTime{};
}

// Only whole hours count, and the charge never goes below 0. For example, 1200000 at 11 an hour
// over 7199 s loses one hour's 11 and leaves 1199989.
uint32_t Discharged(uint32_t charge, uint32_t hourly, uint32_t seconds) {
    return uint32_t(std::max<int64_t>(0, int64_t(charge) - int64_t(hourly) * (seconds / 3600)));
}

} // namespace

// Order matters here. The configuration items must exist before the schedule and the story
// configuration read or change them. The weights must be read before the first PublishArchives
// scales the records. InstallWriteHandlers must come after InstallConfigItems so that its function
// 16 handler can chain onto theirs.
TDemoModule::TDemoModule(TModuleModel& model, std::optional<std::time_t> frozenAt)
    : model(model), frozenAt(frozenAt), startedAt(Now()), inbox(std::make_shared<TInbox>()) {
    InstallConfigItems(model, "1.04");
    archives = std::make_unique<TArchiveItems>(model);
    status = std::make_unique<TStatusItems>(model);
    const TTransferSchedule schedule = TTransferSchedule::FromConfig(model);
    history = std::make_unique<TDemoHistory>(startedAt, schedule);
    SetStoryConfiguration();

    reading = history->ReadingAt(startedAt);
    for (const uint8_t p : kArchives) {
        records[p] = history->Archive(p);
        periodStarts[p] = ArchivePeriodStart(p, startedAt);
        // New records continue the order count from the newest record the history left.
        nextOrders[p] = uint16_t(records[p].empty() ? 1 : records[p].front().order + 1);
    }
    weights = Weights();
    PublishArchives();
    PublishEvents();
    transfers = history->Transfers();
    pendingSession = schedule.Next(startedAt);
    // A since of 0 makes the drain count over the whole working time from the fitting.
    batteries = {kBattery1, kBattery1, kBattery2, kBattery2, 0};
    status->SetProgress({0x03, 0x01});
    // The debug block: the OFF value and 256 records of the BUF trace.
    model.SetItem(127, 0, 0, 1, {0x02, 0x04});
    for (int i = 0; i < 256; ++i)
        model.SetItem(127, uint8_t(i), 0, 0, {uint8_t(i), uint8_t(0xA0 + i % 16), 0x00, 0x01});
    InstallWriteHandlers();
    Publish(startedAt);
    // A frozen module never ticks on its own, so every run publishes the same state.
    if (!frozenAt) thread = std::thread([this] { Run(); });
}

TDemoModule::~TDemoModule() {
    {
        // Set under the mutex so the wait in Run cannot miss it between its check and its sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void TDemoModule::Run() {
    std::unique_lock lock(mutex);
    // Waits up to a second, returning true only once stopping is set. The lock is dropped around
    // Tick, so the destructor never waits for the mutex while a tick is running.
    while (!wake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) {
        lock.unlock();
        Tick();
        lock.lock();
    }
}

// What the story sets apart from a new module's configuration.
void TDemoModule::SetStoryConfiguration() {
    const TDateTime made = ModuleTime(history->Manufactured());
    model.SetItem(19, 0, 0, 0, Bytes(made.begin(), made.end()));
    model.SetItem(24, 0, 0, 0, Numbers({1, kWeightDivider}));
    model.SetItem(24, 0, 0, 12, Numbers({1, kWeightDivider}));
    // The clock keeps the PC's local time, so its zone is the PC's.
    Bytes sync = model.Item(69, 11, 0, 0).value_or(Bytes(6, 0));
    sync[1] = uint8_t(int8_t(StandardZoneHours(startedAt)));
    model.SetItem(69, 11, 0, 0, sync);
}

void TDemoModule::InstallWriteHandlers() {
    const std::optional<std::time_t> frozen = frozenAt;
    // Captures a copy of the inbox pointer and the frozen time, not this, so the handler stays
    // usable after the module is gone.
    model.SetHandler(16, [inbox = inbox, frozen, next = model.Handler(16)](
                             TModuleModel& m, std::span<const uint8_t> request) {
        if (!next) return Status(TModuleModel::kFunctionNotAvailable);
        // 00 10 P O data...
        const bool clock = request.size() == 10 && request[2] == 32 && request[3] == 0;
        std::optional<std::time_t> moment;
        if (clock) {
            TDateTime time;
            std::copy_n(request.begin() + 4, time.size(), time.begin());
            moment = MomentOf(time);
            // An invalid time is refused before the next handler sees it, so nothing is stored.
            if (!moment) return Status(TModuleModel::kArgumentNotAvailable);
        }
        // Only writes the next handler accepted with an OK, non-silent answer reach the inbox.
        TAnswer answer = next(m, request);
        if (answer.status != TModuleModel::kStatusOk || answer.silent || request.size() < 4)
            return answer;
        const auto data = request.subspan(4);
        std::lock_guard lock(inbox->mutex);
        // The offset is the written time minus the real time (or the frozen time), so ModuleNow
        // continues from the written time.
        if (clock)
            inbox->clockOffset = *moment - (frozen ? *frozen : std::time(nullptr));
        else if (request[2] == 1 && request[3] == 3 && data.size() == 8)
            inbox->counters = TReading{NumberAt(data, 0), NumberAt(data, 4)};
        else if (request[2] == 33 && request[3] == 0 && data.size() == 24)
            inbox->batteries = {NumberAt(data, 0), NumberAt(data, 4), NumberAt(data, 12),
                                NumberAt(data, 16)};
        return answer;
    });
    model.SetHandler(CmdClearArchive, [inbox = inbox, next = model.Handler(CmdClearArchive)](
                                          TModuleModel& m, std::span<const uint8_t> request) {
        // Without an earlier handler, the clear is answered OK here.
        TAnswer answer = next ? next(m, request) : Status(TModuleModel::kStatusOk);
        if (answer.status == TModuleModel::kStatusOk && request.size() == 3) {
            std::lock_guard lock(inbox->mutex);
            inbox->cleared.push_back(request[2]);
        }
        return answer;
    });
}

void TDemoModule::PublishEvents() {
    const std::vector<TDemoEvent> events = DemoEvents(*history);
    archives->SetEventArchive(DemoEventRecords(events, *history));
    for (int kind = 1; kind <= 28; ++kind) {
        const TEventSummary summary = DemoEventSummary(kind, events, *history);
        // Kinds that never occurred get no summary written.
        if (summary.count > 0) archives->SetEventSummary(kind, summary);
    }
    archives->SetEventMask(kDemoEventMask);
}

void TDemoModule::Tick() {
    // Serialises the background thread with any other caller of Tick.
    std::lock_guard lock(tickMutex);
    // The inbox is taken first, so a write is applied in the tick right after it. clock is read
    // after that, so a new clock offset counts at once.
    TakeInbox();
    ++ticks;
    // Flow runs before RecordPeriodStarts, so a record made this tick includes this tick's water.
    Flow();
    const std::time_t clock = ModuleNow();
    RecordPeriodStarts(clock);
    RunTransfers(clock);
    Publish(clock);
}

void TDemoModule::TakeInbox() {
    std::optional<std::time_t> offset;
    std::optional<TReading> counters;
    std::optional<std::array<uint32_t, 4>> charges;
    std::vector<uint8_t> cleared;
    {
        // Swapped out under the inbox mutex and applied after it is released, so handlers wait
        // only for the swap.
        std::lock_guard lock(inbox->mutex);
        offset = std::exchange(inbox->clockOffset, std::nullopt);
        counters = std::exchange(inbox->counters, std::nullopt);
        charges = std::exchange(inbox->batteries, std::nullopt);
        cleared = std::exchange(inbox->cleared, {});
    }
    if (offset) {
        // A clock set onto a session's time runs that session.
        clockOffset = *offset;
        // Searching from one second before lets a session set exactly at the new time still meet
        // the >= test in RunTransfers.
        pendingSession = TTransferSchedule::FromConfig(model).Next(ModuleNow() - 1);
    }
    if (counters) reading = *counters;
    if (charges) {
        const auto [maximum1, current1, maximum2, current2] = *charges;
        // since restarts at the current working time, so the drain counts from the written
        // charges.
        batteries = {maximum1, current1, maximum2, current2, WorkingTime()};
    }
    // Only the three archives kept here are cleared. The order count goes on, so later records do
    // not restart at 1.
    for (const uint8_t p : cleared)
        if (records.contains(p)) records[p].clear();
}

// Water runs now and then while the demo is watched: 0.1 to 0.3 litre a second.
void TDemoModule::Flow() {
    // Runs for 45 of every 120 ticks, adding 1, 2, 3, 1... pulses a tick.
    if (ticks % 120 < 45) reading.pulses1 += 1 + ticks % 3;
}

void TDemoModule::RecordPeriodStarts(std::time_t clock) {
    bool added = false;
    for (auto& [p, list] : records) {
        const std::time_t start = ArchivePeriodStart(p, clock);
        // Setting the clock back adds nothing. A jump forward over several periods adds one
        // record, for the latest start only.
        if (start <= periodStarts[p]) continue;
        periodStarts[p] = start;
        list.insert(list.begin(), {start, reading, nextOrders[p]++});
        if (list.size() > TDemoHistory::Capacity(p)) list.resize(TDemoHistory::Capacity(p));
        added = true;
    }
    if (added) PublishArchives();
}

void TDemoModule::RunTransfers(std::time_t clock) {
    bool start = false;
    // A transmit command shows as a change in the status item's transmit count.
    if (const int transmits = status->TransmitCount(); transmits != transmitsSeen) {
        transmitsSeen = transmits;
        start = true;
    }
    if (pendingSession && clock >= *pendingSession) start = true;
    // Recomputed every tick from the configuration, so a schedule write takes effect at once.
    pendingSession = TTransferSchedule::FromConfig(model).Next(clock);

    // Advances one step per tick and ends after the last state. A start request while a session
    // runs is dropped.
    if (session >= 0 && ++session >= int(std::size(kSessionStates)) * kTicksPerState) session = -1;
    if (session < 0 && start) session = 0;
    // Counted only on the first of the done state's two ticks, so each session succeeds once.
    if (session >= 0 && session % kTicksPerState == 0 &&
        kSessionStates[session / kTicksPerState] == kSessionDone) {
        ++transfers.successes;
        transfers.lastSuccess = clock;
    }
}

void TDemoModule::Publish(std::time_t clock) {
    // A write to item 24 changes the weights, and the archives are then rescaled.
    if (const TWeights current = Weights(); current != weights) {
        weights = current;
        PublishArchives();
    }
    const TDateTime now = ModuleTime(clock);
    model.SetItem(32, 0, 0, 0, Bytes(now.begin(), now.end()));
    const uint32_t working = WorkingTime();
    status->SetWorkingTime(working);
    model.SetItem(1, 0, 0, 7,
                  Numbers({reading.pulses1 - reading.pulses2, reading.pulses1, reading.pulses2}));

    TStatusBlock block;
    block.now = now;
    block.alarm = TimeOrNone(pendingSession);
    block.flags = 1;
    block.state = session < 0 ? kIdleState : kSessionStates[session / kTicksPerState];
    block.failState = kFailState;
    // Varies between 19 and 21 during a session, and stays at 19 when idle.
    block.csq = uint8_t(kCsq + (session < 0 ? 0 : session % 3));
    block.cgatt = 1;
    block.successCount = transfers.successes;
    block.failCount = transfers.failures;
    block.successTime = TimeOrNone(transfers.lastSuccess);
    block.failTime = TimeOrNone(transfers.lastFailure);
    status->SetStatus(block);

    TCounterValues counters;
    counters.pulses1 = reading.pulses1;
    counters.pulses2 = reading.pulses2;
    counters.pulseDifference = reading.pulses1 - reading.pulses2;
    counters.counter1 = Weighted(reading.pulses1, weights.mul1, weights.div1);
    counters.counter2 = Weighted(reading.pulses2, weights.mul2, weights.div2);
    counters.difference = counters.counter1 - counters.counter2;
    counters.time1 = counters.time2 = counters.differenceTime = now;
    status->SetCounters(counters);

    // The working time elapsed since the charges were last set drives the drain.
    const uint32_t since = working - batteries.since;
    status->SetBatteries(
        {batteries.maximum1, Discharged(batteries.current1, kBattery1Hourly, since),
         int32_t(kBattery1Hourly), batteries.maximum2,
         Discharged(batteries.current2, kBattery2Hourly, since), int32_t(kBattery2Hourly)});
}

void TDemoModule::PublishArchives() {
    for (const auto& [p, list] : records) {
        std::vector<TAccRecord> accRecords;
        for (const TArchivePoint& point : list) {
            TAccRecord r;
            r.pulses1 = point.reading.pulses1;
            r.pulses2 = point.reading.pulses2;
            r.pulseDifference = r.pulses1 - r.pulses2;
            r.counter1 = Weighted(r.pulses1, weights.mul1, weights.div1);
            r.counter2 = Weighted(r.pulses2, weights.mul2, weights.div2);
            r.difference = r.counter1 - r.counter2;
            r.time = ModuleTime(point.time);
            r.order = point.order;
            accRecords.push_back(r);
        }
        archives->SetAccArchive(p, accRecords);
    }
}

TDemoModule::TWeights TDemoModule::Weights() const {
    TWeights w;
    // A missing item, or one shorter than eight bytes, leaves the weight at 1/1.
    if (const auto first = model.Item(24, 0, 0, 0); first && first->size() >= 8) {
        w.mul1 = NumberAt(*first, 0);
        w.div1 = NumberAt(*first, 4);
    }
    if (const auto second = model.Item(24, 0, 0, 12); second && second->size() >= 8) {
        w.mul2 = NumberAt(*second, 0);
        w.div2 = NumberAt(*second, 4);
    }
    return w;
}

uint32_t TDemoModule::WorkingTime() const {
    // Counts real seconds only, so clock writes do not change it. When frozen, it stays at the
    // time from the fitting to the start.
    return uint32_t(startedAt - history->Installed() + (Now() - startedAt));
}

} // namespace sim
