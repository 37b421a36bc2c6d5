#pragma once
// The module's clock runs in local time, as the PC beside it does: its six-byte date-time, and
// the starts of the days, months and years its archives are kept by. Calendar steps go through
// mktime, so a day of 23 or 25 hours (a change of daylight saving) still starts at 00:00.

#include "sim/ArchiveItems.h"

#include <ctime>
#include <optional>

namespace sim {

TDateTime ModuleTime(std::time_t moment);
// The moment a module date-time names; nothing for one that names none (day 0, month 13...).
std::optional<std::time_t> MomentOf(const TDateTime& time);
std::time_t LocalMoment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The start of the day, month or year the moment falls in, moved by `steps` of them.
std::time_t DayStart(std::time_t moment, int steps = 0);
std::time_t MonthStart(std::time_t moment, int steps = 0);
std::time_t YearStart(std::time_t moment, int steps = 0);

// The local zone's offset from UTC at the moment, without daylight saving, in hours.
int StandardZoneHours(std::time_t moment);

} // namespace sim
