#include "sim/DemoHistory.h"

#include "sim/ArchiveItems.h"
#include "sim/ModuleClock.h"

#include <algorithm>

namespace sim {

namespace {

// The meter's register when the module was fitted, 123.4567 m3 in pulses of 0.1 litre.
constexpr uint32_t kFittedPulses = 1234567;

// A household's use of a day, in pulses: 260 to 410 litres, more at the weekend.
uint32_t DayConsumption(int day, std::time_t start) {
    std::tm local{};
    localtime_r(&start, &local);
    const bool weekend = local.tm_wday == 0 || local.tm_wday == 6;
    return 2600 + uint32_t(day) * 7919 % 1500 + (weekend ? 700 : 0);
}

} // namespace

std::time_t ArchivePeriodStart(uint8_t p, std::time_t moment, int steps) {
    return p == kDailyArchive     ? DayStart(moment, steps)
           : p == kMonthlyArchive ? MonthStart(moment, steps)
                                  : YearStart(moment, steps);
}

TDemoHistory::TDemoHistory(std::time_t now, const TTransferSchedule& schedule) : now(now) {
    // Made in the autumn three years back, fitted six weeks later: every archive has filled up
    // some way, the yearly one with three years.
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900;
    manufactured = LocalMoment(year - 3, 10, 2, 14, 0, 0);
    installed = LocalMoment(year - 3, 11, 14, 10, 20, 0);

    uint64_t pulses = 0;
    for (int d = 0;; ++d) {
        TDay day;
        day.start = DayStart(installed, d);
        day.consumption = DayConsumption(d, day.start);
        day.pulsesAtStart = pulses;
        days.push_back(day);
        if (day.start > now) break;
        pulses += day.consumption;
    }
    // Shift the count so that it reads the register at the fitting.
    const TDay& first = days.front();
    const uint64_t beforeFitting = uint64_t(first.consumption) * uint64_t(installed - first.start) /
                                   uint64_t(days[1].start - first.start);
    for (TDay& day : days)
        day.pulsesAtStart += kFittedPulses - beforeFitting;

    // Reverse flow now and then in the small hours, when the mains pressure drops.
    for (int j = 0;; ++j) {
        TReverseFlow flow;
        flow.start = DayStart(installed, 20 + 47 * j) + 3 * 3600 + 12 * 60 + (j * 7 % 40) * 60;
        flow.seconds = 20 + uint32_t(j) * 13 % 70;
        flow.pulses = 2 + uint32_t(j) * 5 % 7;
        if (flow.start + flow.seconds > now - 3600) break;
        reverseFlows.push_back(flow);
    }

    // Every session succeeded, three of them only at the retry an hour later.
    transfers.successes = int32_t(schedule.Count(installed, now - kSessionSeconds));
    if (const auto last = schedule.Last(now - kSessionSeconds))
        if (*last > installed) transfers.lastSuccess = *last + kSessionSeconds;
    const std::time_t span = now - installed;
    for (const std::time_t near :
         {installed + span / 3, installed + span * 2 / 3, now - 3 * 86400}) {
        const auto session = schedule.Next(near);
        if (!session || *session <= installed || *session + 3600 + kSessionSeconds > now) continue;
        transfers.failed.push_back(*session + kFailureSeconds);
    }
    transfers.failures = int32_t(transfers.failed.size());
    if (!transfers.failed.empty()) transfers.lastFailure = transfers.failed.back();
}

TReading TDemoHistory::ReadingAt(std::time_t moment) const {
    moment = std::clamp(moment, installed, now);
    const auto next =
        std::upper_bound(days.begin(), days.end(), moment,
                         [](std::time_t t, const TDay& day) { return t < day.start; });
    const TDay& day = *(next - 1);
    const uint64_t length = uint64_t(next->start - day.start);
    TReading reading;
    reading.pulses1 = uint32_t(day.pulsesAtStart +
                               uint64_t(day.consumption) * uint64_t(moment - day.start) / length);
    for (const TReverseFlow& flow : reverseFlows)
        if (flow.start + flow.seconds <= moment) reading.pulses2 += flow.pulses;
    return reading;
}

size_t TDemoHistory::Capacity(uint8_t p) {
    return p == kDailyArchive ? 64 : p == kMonthlyArchive ? 32 : 16;
}

std::vector<TArchivePoint> TDemoHistory::Archive(uint8_t p) const {
    std::vector<TArchivePoint> points;
    for (int step = 1;; ++step) {
        const std::time_t start = ArchivePeriodStart(p, installed, step);
        if (start > now) break;
        points.push_back({start, ReadingAt(start), uint16_t(step)});
    }
    std::reverse(points.begin(), points.end());
    if (points.size() > Capacity(p)) points.resize(Capacity(p));
    return points;
}

} // namespace sim
