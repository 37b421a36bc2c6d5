/*
 * Builds the demo module's event list from its history, then turns it into the event archive and
 * the per-kind summaries. DemoEvents collects the fixed story events, the service-visit events
 * that lie more than an hour back, the reverse-flow spells and the failed transmissions. It drops
 * the kinds the mask leaves out and sorts the rest by time. The other two functions expect that
 * sorted, oldest-first list as input.
 */
#include "sim/DemoEvents.h"

#include "sim/ModuleClock.h"

#include <algorithm>

namespace sim {

namespace {

enum : uint16_t {
    kRestart = 1,
    kActivate = 2,
    kMagnet = 4,
    kOpto = 5,
    kPasswordFail = 6,
    kSendFail = 9,
    kStrongLighting = 13,
    kReverseFlow = 15,
    kProtocolChanged = 18,
    kCounterChanged = 19,
    kDeviceChanged = 20,
    kBatteryChanged = 21,
    kTimeChanged = 22,
    kPasswordChanged = 23,
    kManualRestart = 28,
};

// Records kept by the event archive; older events beyond this count are not archived.
constexpr size_t kArchiveCapacity = 64;

// How much the module keeps of each kind (form 1: count and times; 2: also the state and the
// durations; 3: also the counters), kinds 1 to 28.
constexpr uint8_t kForms[29] = {0, 3, 2, 2, 2, 3, 1, 1, 1, 1, 1, 1, 3, 2, 2,
                                3, 1, 1, 1, 3, 1, 1, 1, 1, 3, 3, 3, 1, 3};

constexpr uint8_t kPowerOnCause = 0x02;
constexpr uint8_t kCommandCause = 0x0A;

// Code N is bit N-1, counted from bit 0 of byte 0: code 9 is bit 8, which is bit 0 of byte 1. Code
// 0 and codes above 64 are never recorded.
bool Recorded(uint16_t code) {
    const int bit = code - 1;
    return bit >= 0 && bit < 64 && (kDemoEventMask[size_t(bit / 8)] >> (bit % 8) & 1);
}

} // namespace

std::vector<TDemoEvent> DemoEvents(const TDemoHistory& history) {
    const std::time_t fitted = history.Installed();
    const std::time_t now = history.Now();
    // An event that is still on carries its duration so far, measured up to now, as with the
    // activation here.
    std::vector<TDemoEvent> events = {
        // Batteries in, magnet on, optical probe on, the configuration written.
        {fitted, kRestart, 0, false, kPowerOnCause},
        {fitted + 30, kMagnet, 3},
        {fitted + 34, kActivate, uint32_t(now - fitted - 34), true},
        {fitted + 40, kOpto, 900},
        {fitted + 300, kBatteryChanged},
        {fitted + 330, kCounterChanged},
        {fitted + 360, kTimeChanged},
        {fitted + 390, kProtocolChanged},
        {fitted + 420, kDeviceChanged},
        {fitted + 450, kPasswordChanged},
        // The sun on the sensor one afternoon.
        {DayStart(fitted, 160) + 14 * 3600 + 5 * 60, kStrongLighting, 2400},
        // Now: the engineer's magnet and probe, still on.
        {now - 185, kMagnet, 3},
        {now - 182, kOpto, 182, true},
    };
    // A service visit a year on: a mistyped password, the clock set, a restart from the program.
    const std::time_t visit = DayStart(fitted, 400) + 11 * 3600 + 20 * 60;
    // Only visit events more than an hour before now are kept, so a history too short for the
    // visit shows none of it.
    for (const TDemoEvent& e :
         std::initializer_list<TDemoEvent>{{visit, kMagnet, 4},
                                           {visit + 4, kOpto, 1500},
                                           {visit + 60, kPasswordFail},
                                           {visit + 120, kTimeChanged},
                                           {visit + 300, kManualRestart},
                                           {visit + 301, kRestart, 0, false, kCommandCause}})
        if (e.time < now - 3600) events.push_back(e);
    for (const TReverseFlow& flow : history.ReverseFlows())
        events.push_back({flow.start, kReverseFlow, flow.seconds});
    for (const std::time_t failed : history.Transfers().failed)
        events.push_back({failed, kSendFail});

    // The mask is applied before sorting, so summaries and records never see a left-out kind.
    std::erase_if(events, [](const TDemoEvent& e) { return !Recorded(e.code); });
    // Stable, so events with equal times keep the order they were added in.
    std::stable_sort(events.begin(), events.end(),
                     [](const TDemoEvent& a, const TDemoEvent& b) { return a.time < b.time; });
    return events;
}

std::vector<TEventRecord> DemoEventRecords(const std::vector<TDemoEvent>& events,
                                           const TDemoHistory& history) {
    std::vector<TEventRecord> records;
    // Walks from the newest event backwards and stops at the capacity. With 100 events it yields
    // orders 100 down to 37.
    for (size_t i = events.size(); i-- > 0 && records.size() < kArchiveCapacity;) {
        const TDemoEvent& e = events[i];
        TEventRecord r;
        r.code = e.code;
        // When lastSuccess is 0 (no success yet), every event is later than it and carries the
        // marker.
        r.marker = e.time > history.Transfers().lastSuccess;
        r.time = ModuleTime(e.time);
        // Restart records fold the cause into their time field.
        if (e.code == kRestart) r.time = WithRestartCause(r.time, e.restartCause);
        // Order is the position in the full oldest-first list, so the oldest event is 1, even if
        // it has been dropped from the archive.
        r.order = uint16_t(i + 1);
        records.push_back(r);
    }
    return records;
}

TEventSummary DemoEventSummary(int kind, const std::vector<TDemoEvent>& events,
                               const TDemoHistory& history) {
    TEventSummary s;
    const TDemoEvent* last = nullptr;
    for (const TDemoEvent& e : events) {
        if (e.code != kind) continue;
        // The list is oldest first, so the first match sets the first time.
        if (!last) s.first = ModuleTime(e.time);
        last = &e;
        ++s.count;
        s.totalSeconds += e.seconds;
    }
    // Checked after the loop: a kind that never occurred, or one out of range, gives an empty
    // summary with form 0.
    if (!last || kind < 1 || kind > 28) return {};
    s.form = kForms[kind];
    s.on = last->on;
    s.last = ModuleTime(last->time);
    s.lastSeconds = last->seconds;
    // The counters are read at the moment of the kind's last occurrence.
    const TReading reading = history.ReadingAt(last->time);
    s.counter1 = reading.pulses1;
    s.counter2 = reading.pulses2;
    return s;
}

} // namespace sim
