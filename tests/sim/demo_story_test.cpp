// The demo module tells one story: whatever page, archive or status field the program reads,
// the clock, the counters, the archives, the events and the batteries agree with each other.
// Each check of the table runs against the module frozen at each moment of the second table.

#include "DemoView.h"
#include "sim/DemoModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>

using namespace demo_view;

namespace {

struct TMoment {
    const char* name;
    const char* zone; // TZ in the POSIX form, so that no zone database is needed
    TTime clock;
};

// A leap day, a year's last second, the very start of a year, a day whose archive reaches back
// over the spring change of daylight saving, the day of the autumn change west of Greenwich.
const TMoment kMoments[] = {
    {"LeapDayUtc", "UTC0", {7, 45, 13, 29, 2, 2024}},
    {"YearsLastSecond", "UTC0", {59, 59, 23, 31, 12, 2023}},
    {"NewYearMidnight", "UTC0", {0, 0, 0, 1, 1, 2025}},
    {"AfterSpringChange", "CET-1CEST,M3.5.0,M10.5.0/3", {0, 0, 8, 15, 4, 2024}},
    {"AutumnChangeDay", "EST5EDT,M3.2.0,M11.1.0", {30, 12, 19, 5, 11, 2023}},
};

// The view is read once right after the module is built, and clock is that frozen moment as a
// time_t in the moment's zone.
struct TCase {
    TView view;
    std::time_t clock = 0;
};

// Collects problems instead of failing at once, so one check can walk every record; Holds reports
// at most the first eight.
class TProblems {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) list.push_back(what);
    }
    std::vector<std::string> list;
};

struct TCheck {
    const char* name;
    std::function<void(const TCase&, TProblems&)> check;
};

// These PrintTo overloads let gtest print a parameter by its name instead of its bytes.
void PrintTo(const TMoment& moment, std::ostream* out) {
    *out << moment.name;
}
void PrintTo(const TCheck& check, std::ostream* out) {
    *out << check.name;
}

std::string Text(const TCounters& c) {
    return std::to_string(c.difference) + " " + std::to_string(c.counter1) + " " +
           std::to_string(c.counter2);
}

bool Same(const TCounters& a, const TCounters& b) {
    return a.difference == b.difference && a.counter1 == b.counter1 && a.counter2 == b.counter2;
}

// The tolerance is relative, 1e-9 of |b|, but never below 1e-9. For b = 5e6 that allows a gap of
// 0.005.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Every archive record, newest first within each archive, with the archive's name.
template <typename F> void ForEachRecord(const TView& v, F f) {
    // The map visits keys in order 42, 43, 44, so daily records come first.
    for (const auto& [p, records] : v.archives)
        for (const TAccRecord& r : records)
            f(p == kDaily ? "daily" : p == kMonthly ? "monthly" : "yearly", r);
}

// Every moment the module says something happened, with what it was.
template <typename F> void ForEachPastMoment(const TView& v, F f) {
    ForEachRecord(v, [&](const char* name, const TAccRecord& r) {
        f(std::string(name) + " record " + std::to_string(r.order), r.time);
    });
    for (const TEvent& e : v.events)
        f("event " + std::to_string(e.order) + " (code " + std::to_string(e.code) + ")", e.time);
    for (int kind = 1; kind <= 28; ++kind) {
        const TSummary& s = v.summaries[size_t(kind)];
        if (s.form == 0) continue;
        f("first time of kind " + std::to_string(kind), s.first);
        f("last time of kind " + std::to_string(kind), s.last);
    }
    f("last successful transmission", v.successTime);
    f("last failed transmission", v.failTime);
}

// The start of the period a moment falls in, moved by `step` periods: 0 day, 1 month, 2 year.
std::time_t PeriodStart(std::time_t moment, int period, int step = 0) {
    // Zeroes the time of day, moves to day 1 for months and also to January for years, then adds
    // step to the matching field and lets mktime normalise. For example, 15 April 2024 with period
    // 1 and step -4 gives month -1, which is December 2023.
    std::tm tm{};
    localtime_r(&moment, &tm);
    tm.tm_sec = tm.tm_min = tm.tm_hour = 0;
    if (period >= 1) tm.tm_mday = 1;
    if (period >= 2) tm.tm_mon = 0;
    (period == 0 ? tm.tm_mday : period == 1 ? tm.tm_mon : tm.tm_year) += step;
    // With tm_isdst at -1, each midnight gets the offset in force on its own day, even across a
    // daylight-saving change.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

int PeriodOf(uint8_t p) {
    // 42 gives 0 (day), 43 gives 1 (month) and 44 gives 2 (year).
    return p - kDaily;
}

const TCheck kChecks[] = {
    {"ClocksAgree",
     [](const TCase& c, TProblems& out) {
         // The status clock must equal the frozen moment. The Time page and all six counter time
         // stamps must equal the status clock.
         const TView& v = c.view;
         const TTime clock = TimeOf(c.clock);
         out.Expect(v.now == clock, "status clock " + v.now.Text() + ", not " + clock.Text());
         out.Expect(v.configClock == v.now,
                    "Time page clock " + v.configClock.Text() + ", status clock " + v.now.Text());
         for (int i = 0; i < 3; ++i) {
             out.Expect(v.pulseTimes[size_t(i)] == v.now,
                        "counter time stamp " + v.pulseTimes[size_t(i)].Text());
             out.Expect(v.weightedTimes[size_t(i)] == v.now,
                        "weighted counter time stamp " + v.weightedTimes[size_t(i)].Text());
         }
     }},
    {"ModuleZoneIsTheClocksZone",
     [](const TCase& c, TProblems& out) {
         std::tm tm{};
         localtime_r(&c.clock, &tm);
         // tm_gmtoff is the current offset east of UTC in seconds; taking off an hour during
         // daylight saving leaves the standard offset. On the CEST day that is (7200 - 3600) /
         // 3600 = 1. On the EST evening it is -18000 / 3600 = -5.
         const long standard = (tm.tm_gmtoff - (tm.tm_isdst > 0 ? 3600 : 0)) / 3600;
         out.Expect(c.view.zone == standard, "time zone " + std::to_string(c.view.zone) +
                                                 " h, the clock's " + std::to_string(standard));
     }},
    {"CountersPageShowsTheStatusCounters",
     [](const TCase& c, TProblems& out) {
         out.Expect(Same(c.view.configCounters, c.view.statusPulses),
                    "Counters page " + Text(c.view.configCounters) + ", status " +
                        Text(c.view.statusPulses));
     }},
    {"DifferencesAddUp",
     [](const TCase& c, TProblems& out) {
         // counter2 <= counter1 is tested first, so the unsigned counter1 - counter2 cannot wrap
         // into a false match.
         const auto check = [&](const std::string& what, const TCounters& p) {
             out.Expect(p.counter2 <= p.counter1 && p.difference == p.counter1 - p.counter2,
                        what + ": " + Text(p));
         };
         check("status", c.view.statusPulses);
         check("Counters page", c.view.configCounters);
         const TWeighted& w = c.view.statusWeighted;
         out.Expect(Close(w.difference, w.counter1 - w.counter2), "status, weighted");
         ForEachRecord(c.view, [&](const char* name, const TAccRecord& r) {
             check(std::string(name) + " record " + std::to_string(r.order), r.pulses);
             out.Expect(Close(r.weighted.difference, r.weighted.counter1 - r.weighted.counter2),
                        std::string(name) + " record, weighted");
         });
     }},
    {"NoValueIsAWrappedField",
     [](const TCase& c, TProblems& out) {
         // Flags values that look like unset or wrapped fields: maxima of 0xFFFFFFFF, counters
         // above the maxima, order numbers 0 or 0xFFFF, a count of 0xFFFF, and negative counts or
         // discharges. Forms 1, 2 and 3 unlock the count, the durations and the counters in turn.
         const TView& v = c.view;
         out.Expect(v.maximum1 < 0xFFFFFFFF && v.maximum2 < 0xFFFFFFFF, "counter maxima");
         const auto within = [&](const std::string& what, uint32_t c1, uint32_t c2) {
             out.Expect(c1 <= v.maximum1 && c2 <= v.maximum2, what + ": " + std::to_string(c1) +
                                                                  ", " + std::to_string(c2) +
                                                                  " above the counters' maxima");
         };
         within("status", v.statusPulses.counter1, v.statusPulses.counter2);
         within("Counters page", v.configCounters.counter1, v.configCounters.counter2);
         ForEachRecord(v, [&](const char* name, const TAccRecord& r) {
             within(std::string(name) + " record", r.pulses.counter1, r.pulses.counter2);
             out.Expect(r.order != 0xFFFF && r.order != 0, std::string(name) + " order number");
         });
         for (int kind = 1; kind <= 28; ++kind) {
             const TSummary& s = v.summaries[size_t(kind)];
             if (s.form >= 3) within("kind " + std::to_string(kind), s.counter1, s.counter2);
             if (s.form >= 1)
                 out.Expect(s.count != 0xFFFF, "count of kind " + std::to_string(kind));
             if (s.form >= 2)
                 out.Expect(s.lastSeconds <= s.totalSeconds && s.totalSeconds <= v.workingTime,
                            "durations of kind " + std::to_string(kind));
         }
         out.Expect(v.successCount >= 0 && v.failCount >= 0, "transmission counts");
         for (int b = 0; b < 2; ++b)
             out.Expect(int32_t(v.battery[3 * b + 2]) >= 0,
                        "battery " + std::to_string(b + 1) + " hourly discharge " +
                            std::to_string(int32_t(v.battery[3 * b + 2])));
     }},
    {"WeightedValuesFollowThePulseWeights",
     [](const TCase& c, TProblems& out) {
         const TView& v = c.view;
         out.Expect(v.weightDiv1 != 0 && v.weightDiv2 != 0, "pulse weight dividers");
         // A zero divider is reported and then the check stops before dividing. A multiplier of 1
         // and a divider of 1000 give a weight of 0.001 per pulse.
         if (v.weightDiv1 == 0 || v.weightDiv2 == 0) return;
         const double w1 = double(v.weightMul1) / v.weightDiv1;
         const double w2 = double(v.weightMul2) / v.weightDiv2;
         const auto check = [&](const std::string& what, const TCounters& p, const TWeighted& w) {
             out.Expect(Close(w.counter1, p.counter1 * w1) && Close(w.counter2, p.counter2 * w2),
                        what + ": " + std::to_string(w.counter1) + " for " +
                            std::to_string(p.counter1) + " pulses");
         };
         check("status", v.statusPulses, v.statusWeighted);
         ForEachRecord(v, [&](const char* name, const TAccRecord& r) {
             check(std::string(name) + " record", r.pulses, r.weighted);
             // A record's two forms must carry the same time and order number.
             out.Expect(r.time == r.weightedTime && r.order == r.weightedOrder,
                        std::string(name) + " record's two forms");
         });
     }},
    {"RecordsStartTheirPeriods",
     [](const TCase& c, TProblems& out) {
         for (const auto& [p, records] : c.view.archives) {
             const int period = PeriodOf(p);
             out.Expect(!records.empty(), "archive " + std::to_string(p) + " is empty");
             for (size_t i = 0; i < records.size(); ++i) {
                 // The i-th record from the newest must start the period i steps before the
                 // clock's own. At 08:00 on 15 April in CET, daily record 1 is at 15 April 00:00
                 // and record 2 at 14 April 00:00.
                 const std::time_t expected = PeriodStart(c.clock, period, -int(i));
                 out.Expect(records[i].time == TimeOf(expected),
                            "archive " + std::to_string(p) + " record " + std::to_string(i + 1) +
                                " from the newest at " + records[i].time.Text() + ", not " +
                                TimeOf(expected).Text());
             }
         }
     }},
    {"ReadingsGrowThroughTheArchivesToTheStatus",
     [](const TCase& c, TProblems& out) {
         const TView& v = c.view;
         std::map<std::time_t, TCounters> byTime;
         for (const auto& [p, records] : v.archives) {
             // Each archive is walked from the newest record. Every reading must be at most the
             // one after it, starting from the status reading, and order numbers must fall by
             // exactly one per step.
             TCounters later = v.statusPulses;
             int laterOrder = -1;
             for (const TAccRecord& r : records) {
                 const std::string what =
                     "archive " + std::to_string(p) + " at " + r.time.Text() + ": ";
                 out.Expect(r.pulses.counter1 <= later.counter1 &&
                                r.pulses.counter2 <= later.counter2,
                            what + Text(r.pulses) + " above the next reading " + Text(later));
                 out.Expect(laterOrder < 0 || r.order + 1 == laterOrder,
                            what + "order " + std::to_string(r.order));
                 later = r.pulses;
                 laterOrder = r.order;
                 // The daily, monthly and yearly records of one moment hold one reading.
                 const auto [it, fresh] = byTime.emplace(Moment(r.time), r.pulses);
                 out.Expect(fresh || Same(it->second, r.pulses),
                            what + Text(r.pulses) + ", another archive " + Text(it->second));
             }
         }
     }},
    {"NothingIsLaterThanTheClock",
     [](const TCase& c, TProblems& out) {
         // Apart from the next transmission alarm, which must be strictly later, no stamp or date
         // may be later than the frozen clock.
         ForEachPastMoment(c.view, [&](const std::string& what, const TTime& t) {
             out.Expect(Moment(t) <= c.clock, what + " at " + t.Text());
         });
         out.Expect(Moment(c.view.manufactured) <= c.clock, "manufacture date");
         out.Expect(Moment(c.view.alarm) > c.clock, "next transmission " + c.view.alarm.Text());
     }},
    {"NothingPredatesTheWorkingTime",
     [](const TCase& c, TProblems& out) {
         // The module has worked since then: it records nothing earlier, and was made before.
         const std::time_t started = c.clock - std::time_t(c.view.workingTime);
         // started is the clock minus the working seconds. The manufacture date is compared by the
         // start of its day, so a date later on the start day still passes.
         ForEachPastMoment(c.view, [&](const std::string& what, const TTime& t) {
             out.Expect(Moment(t) >= started,
                        what + " at " + t.Text() + ", before the start " + TimeOf(started).Text());
         });
         out.Expect(PeriodStart(Moment(c.view.manufactured), 0) <= started,
                    "made " + c.view.manufactured.Text() + ", working since " +
                        TimeOf(started).Text());
     }},
    {"BatteriesRunDownWithTheWorkingTime",
     [](const TCase& c, TProblems& out) {
         // The charge used, maximum - current, must equal the hourly discharge times the working
         // hours, within one hour's discharge. For 10 uAh an hour over 1000 hours, that is 10000
         // plus or minus 10.
         const double hours = c.view.workingTime / 3600.0;
         for (int b = 0; b < 2; ++b) {
             const uint32_t maximum = c.view.battery[3 * b];
             const uint32_t current = c.view.battery[3 * b + 1];
             const int32_t hourly = int32_t(c.view.battery[3 * b + 2]);
             const std::string what = "battery " + std::to_string(b + 1) + ": ";
             out.Expect(0 < current && current <= maximum, what + "charge " +
                                                               std::to_string(current) + " of " +
                                                               std::to_string(maximum));
             out.Expect(hourly > 0 &&
                            std::fabs(double(maximum - current) - hourly * hours) <= double(hourly),
                        what + std::to_string(maximum - current) + " uAh used in " +
                            std::to_string(int(hours)) + " h at " + std::to_string(hourly) +
                            " uAh an hour");
         }
     }},
    {"EventSummariesAgreeWithTheEventArchive",
     [](const TCase& c, TProblems& out) {
         const TView& v = c.view;
         // Events are newest first, so each one must be no later than the one after it; the newest
         // is compared with the clock.
         int laterOrder = -1;
         std::time_t later = c.clock;
         for (const TEvent& e : v.events) {
             const std::string what = "event " + std::to_string(e.order) + ": ";
             out.Expect(e.code >= 1 && e.code <= 28, what + "code " + std::to_string(e.code));
             // The code > 32 guard keeps the shift inside 32 bits.
             out.Expect(e.code < 1 || e.code > 32 || (v.mask >> (e.code - 1) & 1),
                        what + "kind " + std::to_string(e.code) + " is not recorded by the mask");
             out.Expect(laterOrder < 0 || e.order + 1 == laterOrder, what + "order");
             out.Expect(Moment(e.time) <= later, what + "later than the event after it");
             laterOrder = e.order;
             later = Moment(e.time);
         }
         for (int kind = 1; kind <= 28; ++kind) {
             const TSummary& s = v.summaries[size_t(kind)];
             // The archive may have lost older events, so the count need only be at least the
             // number archived. The first time is checked only when every occurrence is still
             // archived.
             std::vector<const TEvent*> records; // newest first
             for (const TEvent& e : v.events)
                 if (e.code == kind) records.push_back(&e);
             const std::string what = "kind " + std::to_string(kind) + ": ";
             if (s.form == 0) {
                 out.Expect(records.empty(), what + "archived but not summed up");
                 continue;
             }
             out.Expect(s.count > 0, what + "times without an occurrence");
             out.Expect(s.count >= records.size(),
                        what + std::to_string(s.count) + " occurrences, " +
                            std::to_string(records.size()) + " archived");
             if (!records.empty())
                 out.Expect(s.last == records.front()->time, what + "last " + s.last.Text() +
                                                                 ", archived " +
                                                                 records.front()->time.Text());
             if (!records.empty() && s.count == records.size())
                 out.Expect(s.first == records.back()->time, what + "first " + s.first.Text() +
                                                                 ", archived " +
                                                                 records.back()->time.Text());
             out.Expect(Moment(s.first) <= Moment(s.last), what + "first after last");
             if (s.form >= 3)
                 out.Expect(s.counter1 <= v.statusPulses.counter1 &&
                                s.counter2 <= v.statusPulses.counter2,
                            what + "counters above the status counters");
         }
     }},
    {"StatusTransmissionsAgreeWithTheEventsAndTheSchedule",
     [](const TCase& c, TProblems& out) {
         const TView& v = c.view;
         // Kind 9 is compared with the failed-transmission count and time; kind 2 is compared with
         // bit 0 of the status flags.
         const TSummary& failed = v.summaries[9];
         if (failed.form >= 1) {
             out.Expect(v.failCount == failed.count, "fail count " + std::to_string(v.failCount) +
                                                         ", events " +
                                                         std::to_string(failed.count));
             out.Expect(v.failTime == failed.last,
                        "last failure " + v.failTime.Text() + ", events " + failed.last.Text());
         }
         const TSummary& activated = v.summaries[2];
         if (activated.form >= 2)
             out.Expect((v.flags & 1) == activated.on, "activated flag and the Activate state");

         // Seconds per schedule code, indexed by scheduleCode. Code 0 means no schedule, and code
         // 18 is 86400, once a day.
         static constexpr int kPeriods[] = {0,     60,    120,   180,   240,  300,  360,
                                            600,   720,   900,   1200,  1800, 3600, 7200,
                                            10800, 14400, 21600, 43200, 86400};
         // In a void lambda, ASSERT_LT returns early before an out-of-range index is used.
         ASSERT_LT(v.scheduleCode, 19);
         const int period = kPeriods[v.scheduleCode];
         if (period == 0) return;
         const std::time_t alarm = Moment(v.alarm);
         // shifted is the alarm's local midnight plus the shift. The alarm must fall within one
         // period after the clock and lie a whole number of periods from shifted. With a period of
         // 3600 and a shift of 15 minutes, alarms fall at hh:15.
         const std::time_t shifted =
             PeriodStart(alarm, 0) + v.shiftHours * 3600 + v.shiftMinutes * 60;
         out.Expect(alarm > c.clock && alarm - c.clock <= period && (alarm - shifted) % period == 0,
                    "next transmission " + v.alarm.Text() + " with a period of " +
                        std::to_string(period) + " s");
     }},
};

class DemoStory : public ::testing::TestWithParam<std::tuple<TMoment, TCheck>> {
protected:
    // The zone must be in effect before Moment and the module's construction, so the frozen moment
    // is read as local time in that zone.
    void SetUp() override {
        const auto& [moment, check] = GetParam();
        setenv("TZ", moment.zone, 1);
        tzset();
        clock = Moment(moment.clock);
        demo = std::make_unique<sim::TDemoModule>(model, clock);
    }
    void TearDown() override {
        demo.reset();
        unsetenv("TZ");
        tzset();
    }

    sim::TModuleModel model;
    std::unique_ptr<sim::TDemoModule> demo;
    std::time_t clock = 0;
};

TEST_P(DemoStory, Holds) {
    const auto& [moment, check] = GetParam();
    // Moment and TimeOf must round-trip the moment in the zone now set, or every check would
    // compare against a different clock.
    ASSERT_EQ(TimeOf(clock), moment.clock) << "the zone " << moment.zone << " is not in effect";
    TProblems problems;
    // Every check gets a fresh read of the module as it stood when built, without any tick.
    check.check({Read(model), clock}, problems);
    // A broken story tends to break every record alike: the first few tell it.
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < problems.list.size() && i < kShown; ++i)
        ADD_FAILURE() << problems.list[i];
    if (problems.list.size() > kShown)
        ADD_FAILURE() << "and " << problems.list.size() - kShown << " more";
}

// Every moment is paired with every check, and instances are named as moment_check, for example
// LeapDayUtc_ClocksAgree.
INSTANTIATE_TEST_SUITE_P(EveryMoment, DemoStory,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::ValuesIn(kChecks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
