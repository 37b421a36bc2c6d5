#pragma once
// The demo module's events, from its history: the fitting with its configuration, a service
// visit a year later, reverse flow now and then, sun on the sensor once, the failed transmissions,
// and the engineer's magnet and optical probe a few minutes ago. The kinds the event mask leaves
// out are neither archived nor summed up.

#include "sim/ArchiveItems.h"
#include "sim/DemoHistory.h"

#include <array>
#include <vector>

namespace sim {

// Bits of the kinds the demo module records: all but Send, Success send, Ack recv and
// Command recv.
inline constexpr std::array<uint8_t, 8> kDemoEventMask = {0x3F, 0xF9, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF};

struct TDemoEvent {
    std::time_t time = 0;
    uint16_t code = 0;
    uint32_t seconds = 0;     // how long it lasted (so far, when still on)
    bool on = false;          // still going on now
    uint8_t restartCause = 0; // code 1 only
};

// The recorded events, oldest first.
std::vector<TDemoEvent> DemoEvents(const TDemoHistory& history);

// The event archive's records, newest first, as many as it keeps; the events since the last
// successful transmission carry the marker.
std::vector<TEventRecord> DemoEventRecords(const std::vector<TDemoEvent>& events,
                                           const TDemoHistory& history);

// The summary of one kind (1 to 28); form 0 for a kind that has not occurred.
TEventSummary DemoEventSummary(int kind, const std::vector<TDemoEvent>& events,
                               const TDemoHistory& history);

} // namespace sim
