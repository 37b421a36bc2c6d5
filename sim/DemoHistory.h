#pragma once
// The demo module's past, told once from the moment the demo starts: the module was made,
// fitted to a meter that already showed some water, and has counted since, day by day, with now
// and then a little reverse flow; it has transmitted on its schedule and failed three times.
// The archives, the events and the status all read their past from here, so they agree.

#include "sim/TransferSchedule.h"

#include <cstdint>
#include <ctime>
#include <vector>

namespace sim {

// The two counters in pulses: forward flow and reverse flow, 0.1 litre a pulse.
struct TReading {
    uint32_t pulses1 = 0, pulses2 = 0;
};

struct TArchivePoint {
    std::time_t time = 0;
    TReading reading;
    uint16_t order = 0; // counts the archive's records since the module was fitted
};

// A spell of reverse flow: when it began, how long it lasted, how many pulses it counted.
struct TReverseFlow {
    std::time_t start = 0;
    uint32_t seconds = 0, pulses = 0;
};

struct TTransfers {
    int32_t successes = 0, failures = 0;
    std::time_t lastSuccess = 0, lastFailure = 0; // 0: none yet
    std::vector<std::time_t> failed;              // the moments each failure was given up
};

// The start of the period of archive P (a day, a month, a year) the moment falls in, moved by
// `steps` periods.
std::time_t ArchivePeriodStart(uint8_t p, std::time_t moment, int steps = 0);

class TDemoHistory {
public:
    // Seconds a session takes to succeed, and to be given up when the network does not answer.
    static constexpr int kSessionSeconds = 38;
    static constexpr int kFailureSeconds = 120;

    TDemoHistory(std::time_t now, const TTransferSchedule& schedule);

    std::time_t Now() const { return now; }
    std::time_t Manufactured() const { return manufactured; }
    std::time_t Installed() const { return installed; }

    // The counters at a moment from the fitting up to now.
    TReading ReadingAt(std::time_t moment) const;
    // The records archive P (42 daily, 43 monthly, 44 yearly) holds now, newest first: one at
    // each start of its period since the fitting, as many as it keeps.
    std::vector<TArchivePoint> Archive(uint8_t p) const;
    // How many records archive P keeps.
    static size_t Capacity(uint8_t p);

    const std::vector<TReverseFlow>& ReverseFlows() const { return reverseFlows; }
    const TTransfers& Transfers() const { return transfers; }

private:
    struct TDay {
        std::time_t start = 0;
        uint64_t pulsesAtStart = 0;
        uint32_t consumption = 0;
    };

    std::time_t now, manufactured, installed;
    std::vector<TDay> days; // from the fitting's day to the day after now
    std::vector<TReverseFlow> reverseFlows;
    TTransfers transfers;
};

} // namespace sim
