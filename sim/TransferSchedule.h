#pragma once
// When the module transmits, as the Protocol page sets it: a period out of the 19 schedule codes
// (never, 1 minute ... 24 hours) and a shift of the sessions from midnight. Each day's sessions
// start anew at its midnight plus the shift, so a day of 23 or 25 hours keeps them in place.

#include "sim/ModuleModel.h"

#include <cstdint>
#include <ctime>
#include <optional>

namespace sim {

struct TTransferSchedule {
    int period = 86400; // seconds between sessions; 0: the module never transmits
    int shift = 0;      // seconds after midnight

    // The schedule held by the model's protocol items (timing word 0, flags bytes 12 and 13).
    static TTransferSchedule FromConfig(const TModuleModel& model);

    // The first session after the moment, and the last one at or before it.
    std::optional<std::time_t> Next(std::time_t after) const;
    std::optional<std::time_t> Last(std::time_t upTo) const;
    // Sessions later than `from` and not later than `to`.
    int64_t Count(std::time_t from, std::time_t to) const;
};

} // namespace sim
