/*
 * Converts between time_t and the module's six-byte local date-time (seconds first, the year as an
 * offset from 2000), and finds the local starts of days, months and years moved by whole steps.
 * Each step rebuilds the calendar fields and lets mktime normalise them.
 */
#include "sim/ModuleClock.h"

namespace sim {

namespace {

std::tm Local(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

std::time_t Make(std::tm fields) {
    // -1 lets mktime work out whether daylight saving applies on the target date; keeping the flag
    // of the source moment would shift a start across a change by an hour.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

} // namespace

TDateTime ModuleTime(std::time_t moment) {
    const std::tm local = Local(moment);
    // Only the year's offset from 2000 fits the byte: 2024 gives 24.
    return {uint8_t(local.tm_sec),     uint8_t(local.tm_min),
            uint8_t(local.tm_hour),    uint8_t(local.tm_mday),
            uint8_t(local.tm_mon + 1), uint8_t((local.tm_year + 1900 - 2000) & 0xFF)};
}

std::optional<std::time_t> MomentOf(const TDateTime& time) {
    // No upper bound on the day here: an impossible day is caught by the round trip below.
    if (time[0] > 59 || time[1] > 59 || time[2] > 23 || time[3] < 1 || time[4] < 1 || time[4] > 12)
        return std::nullopt;
    const std::time_t moment =
        LocalMoment(2000 + time[5], time[4], time[3], time[2], time[1], time[0]);
    // mktime carries a 31st of April over into May: such a date names no moment.
    if (moment == -1 || ModuleTime(moment)[3] != time[3]) return std::nullopt;
    return moment;
}

std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return Make(fields);
}

std::time_t DayStart(std::time_t moment, int steps) {
    std::tm fields = Local(moment);
    fields.tm_sec = fields.tm_min = fields.tm_hour = 0;
    fields.tm_mday += steps;
    return Make(fields);
}

std::time_t MonthStart(std::time_t moment, int steps) {
    std::tm fields = Local(moment);
    fields.tm_sec = fields.tm_min = fields.tm_hour = 0;
    // The day is set to 1 first, so 31 January plus one month gives 1 February rather than a day
    // in March.
    fields.tm_mday = 1;
    fields.tm_mon += steps;
    return Make(fields);
}

std::time_t YearStart(std::time_t moment, int steps) {
    std::tm fields = Local(moment);
    fields.tm_sec = fields.tm_min = fields.tm_hour = 0;
    fields.tm_mday = 1;
    fields.tm_mon = 0;
    fields.tm_year += steps;
    return Make(fields);
}

int StandardZoneHours(std::time_t moment) {
    const std::tm local = Local(moment);
    // tm_gmtoff includes daylight saving: a UTC+1 zone in summer reports 7200 with tm_isdst set,
    // giving 1. The division truncates toward zero, so a +5:30 zone gives 5.
    return int((local.tm_gmtoff - (local.tm_isdst > 0 ? 3600 : 0)) / 3600);
}

} // namespace sim
