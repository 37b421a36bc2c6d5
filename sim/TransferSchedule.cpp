/*
 * Turns the protocol items into a period and a shift, then works out session times one day at a
 * time. Each day's sessions start at its midnight (DayStart) plus the shift reduced modulo the
 * period, and step by the period until the day ends. Next, Last and Count all go through
 * SessionsOf, so they always agree on the times.
 */
#include "sim/TransferSchedule.h"

#include "sim/ModuleClock.h"

#include <algorithm>

namespace sim {

namespace {

// Indexed by the schedule code; code 0 and any code past the end of the table give a period of 0,
// which means never.
constexpr int kPeriods[] = {0,    60,   120,  180,  240,   300,   360,   600,   720,  900,
                            1200, 1800, 3600, 7200, 10800, 14400, 21600, 43200, 86400};

// One day's sessions: the first one and the last one that still falls in the day.
struct TDay {
    std::time_t first = 0, last = 0;
    bool any = false;
};

TDay SessionsOf(std::time_t dayStart, std::time_t nextDay, int period, int shift) {
    TDay day;
    // Period 3600 with shift 5400 puts the first session at 1800 s (00:30) and the last at 23:30.
    // The period must be positive, and every caller checks that first.
    day.first = dayStart + shift % period;
    if (day.first >= nextDay) return day;
    day.any = true;
    // Steps the whole number of periods that still fit before the day's last second.
    day.last = day.first + (nextDay - 1 - day.first) / period * period;
    return day;
}

} // namespace

TTransferSchedule TTransferSchedule::FromConfig(const TModuleModel& model) {
    TTransferSchedule schedule;
    const auto timing = model.Item(69, 72, 0, 0);
    const auto flags = model.Item(69, 71, 0, 0);
    if (timing && timing->size() >= 2) {
        // The timing word is little-endian.
        const int code = (*timing)[0] | (*timing)[1] << 8;
        schedule.period = code < int(std::size(kPeriods)) ? kPeriods[code] : 0;
    }
    // Byte 12 gives the hours and byte 13 the minutes of the shift.
    if (flags && flags->size() >= 14) schedule.shift = (*flags)[12] * 3600 + (*flags)[13] * 60;
    return schedule;
}

std::optional<std::time_t> TTransferSchedule::Next(std::time_t after) const {
    if (period <= 0) return std::nullopt;
    // Checks today and the next two days, and skips days whose last session is not later than
    // `after`.
    for (int d = 0; d < 3; ++d) {
        const TDay day = SessionsOf(DayStart(after, d), DayStart(after, d + 1), period, shift);
        if (!day.any || day.last <= after) continue;
        if (after < day.first) return day.first;
        // With the first session at 1800 and `after` 1800+7210, (7210/3600 + 1)·3600 = 10800, so
        // the next session is at 12600.
        return day.first + ((after - day.first) / period + 1) * period;
    }
    return std::nullopt;
}

std::optional<std::time_t> TTransferSchedule::Last(std::time_t upTo) const {
    if (period <= 0) return std::nullopt;
    // Goes back at most two days to find the latest day that has begun its sessions by `upTo`.
    for (int d = 0; d > -3; --d) {
        const TDay day = SessionsOf(DayStart(upTo, d), DayStart(upTo, d + 1), period, shift);
        if (!day.any || day.first > upTo) continue;
        // Rounds down to a session, but no later than the day's last one, for the case where
        // `upTo` falls after it.
        return std::min(day.last, day.first + (upTo - day.first) / period * period);
    }
    return std::nullopt;
}

int64_t TTransferSchedule::Count(std::time_t from, std::time_t to) const {
    if (period <= 0 || to <= from) return 0;
    int64_t count = 0;
    for (std::time_t dayStart = DayStart(from); dayStart <= to;) {
        const std::time_t nextDay = DayStart(dayStart, 1);
        const TDay day = SessionsOf(dayStart, nextDay, period, shift);
        // Sessions at `from` itself are excluded, so the window is (from, to].
        const std::time_t low = std::max(day.first, from + 1);
        const std::time_t high = std::min(day.last, to);
        if (day.any && low <= high)
            count += (high - day.first) / period - (low - day.first + period - 1) / period + 1;
        dayStart = nextDay;
    }
    return count;
}

} // namespace sim
