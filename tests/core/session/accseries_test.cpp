// The consumption series of the accumulation charts, from record payloads in both forms.

#include "core/session/AccSeries.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct TRecord {
    int day, month, year; // year - 2000
    double counter1, counter2;
    int hours = 0;
};

void PutTime(QByteArray& out, const TRecord& r) {
    for (int b : {0, 0, r.hours, r.day, r.month, r.year})
        out.append(char(b));
}

template <typename T> void Put(QByteArray& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value); // little-endian host, as the module sends
    out.append(bytes, sizeof value);
}

// The payload a module sends for the record: doubles with pulse weight, 32-bit counts without.
QByteArray Payload(const TRecord& r, bool withWeight, uint16_t order = 1) {
    QByteArray out;
    if (withWeight) {
        Put(out, r.counter1 - r.counter2);
        Put(out, r.counter1);
        Put(out, r.counter2);
    } else {
        Put(out, uint32_t(r.counter1 - r.counter2));
        Put(out, uint32_t(r.counter1));
        Put(out, uint32_t(r.counter2));
    }
    PutTime(out, r);
    Put(out, order);
    return out;
}

struct TCase {
    const char* name;
    int kind;
    bool withWeight;
    std::vector<TRecord> newestFirst; // as the archive is read
    // One letter a period: P with a consumption, '.' a gap; and where it is P, counter 1's and
    // counter 2's consumption.
    const char* periods;
    std::vector<double> consumption1, consumption2;
    const char* firstLabel; // the first period's axis text; "" with no period
    int readings;
    int unplaced = 0;
};

const TCase kCases[] = {
    {"RegularDays",
     1,
     false,
     {{7, 3, 26, 1750, 12}, {6, 3, 26, 1300, 12}, {5, 3, 26, 1000, 10}},
     "PP",
     {300, 450},
     {2, 0},
     "05-03-2026",
     3},
    // The 7th is missing: neither the 6th nor the 7th has both ends, and neither shows as 0.
    {"MissingDay",
     1,
     false,
     {{9, 3, 26, 2000, 5}, {8, 3, 26, 1800, 5}, {6, 3, 26, 1300, 4}, {5, 3, 26, 1000, 4}},
     "P..P",
     {300, 200},
     {0, 0},
     "05-03-2026",
     4},
    // A counter replaced: the reading falls, and the period keeps its negative consumption.
    {"DecreasingReading",
     1,
     false,
     {{2, 1, 26, 40, 7}, {1, 1, 26, 99990, 7}, {31, 12, 25, 99000, 6}},
     "PP",
     {990, -99950},
     {1, 0},
     "31-12-2025",
     3},
    {"SingleRecord", 1, false, {{5, 3, 26, 1000, 10}}, "", {}, {}, "", 1},
    {"NoRecord", 2, true, {}, "", {}, {}, "", 0},
    {"WithWeightMonths",
     2,
     true,
     {{1, 1, 26, 12.75, 0.5}, {1, 12, 25, 12.5, 0.25}, {1, 11, 25, 12, 0.25}},
     "PP",
     {0.5, 0.25},
     {0, 0.25},
     "11-2025",
     3},
    {"WithoutWeightYears",
     3,
     false,
     {{1, 1, 26, 3000, 20}, {1, 1, 24, 1000, 5}},
     "..",
     {},
     {},
     "2024",
     2},
    // Read order does not matter; a record with an impossible date or too short is not placed,
    // and of two records in one day the earlier stands.
    {"UnplacedRecords",
     1,
     true,
     {{6, 3, 26, 20, 0, 12}, {31, 2, 26, 5, 0}, {6, 3, 26, 15, 0}, {5, 3, 26, 10, 0}},
     "P",
     {5},
     {0},
     "05-03-2026",
     2,
     3},
};

class AccSeriesTest : public ::testing::TestWithParam<TCase> {};

TEST_P(AccSeriesTest, PeriodsGapsAndConsumption) {
    const TCase& c = GetParam();
    QList<QByteArray> records;
    for (const TRecord& record : c.newestFirst)
        records.append(Payload(record, c.withWeight));
    if (std::string(c.name) == "UnplacedRecords") records.append(QByteArray(31, '\0'));

    const TAccSeries series = AccumulationSeries(records, c.kind, c.withWeight);
    EXPECT_EQ(series.kind, c.kind);
    EXPECT_EQ(series.withWeight, c.withWeight);
    EXPECT_EQ(series.readings.size(), c.readings);
    EXPECT_EQ(series.unplaced, c.unplaced);
    ASSERT_EQ(series.periods.size(), qsizetype(std::strlen(c.periods)));
    if (!series.periods.isEmpty()) {
        EXPECT_EQ(AccPeriodText(series.periods.front().start, c.kind),
                  QString::fromLatin1(c.firstLabel));
    }
    size_t present = 0;
    for (qsizetype i = 0; i < series.periods.size(); ++i) {
        const TAccPeriod& period = series.periods[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(period.present, c.periods[i] == 'P');
        if (!period.present) {
            for (int s = 0; s < kAccSeriesCount; ++s)
                EXPECT_FALSE(period.Fell(s));
            continue;
        }
        ASSERT_LT(present, c.consumption1.size());
        const double one = c.consumption1[present], two = c.consumption2[present];
        ++present;
        EXPECT_DOUBLE_EQ(period.consumption[0], one);
        EXPECT_DOUBLE_EQ(period.consumption[1], two);
        EXPECT_DOUBLE_EQ(period.consumption[2], one - two);
        EXPECT_EQ(period.Fell(0), one < 0);
        EXPECT_DOUBLE_EQ(period.to[0] - period.from[0], one);
        // The readings it comes from are the records at its start and at the next one's.
        EXPECT_EQ(period.fromTime[3], period.start.day());
        EXPECT_EQ(period.fromTime[4], period.start.month());
    }
    EXPECT_EQ(present, c.consumption1.size());
    EXPECT_EQ(series.PresentCount(), int(present));
    for (qsizetype i = 1; i < series.readings.size(); ++i)
        EXPECT_LT(series.readings[i - 1].slot, series.readings[i].slot);
    if (!series.readings.isEmpty()) {
        EXPECT_EQ(series.readings.front().slot, 0);
        EXPECT_EQ(series.readings.back().slot, series.periods.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, AccSeriesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AccSeries, PulseCountsAboveTwoToTheThirtyOneStayPositive) {
    const QList<QByteArray> records = {Payload({2, 1, 26, 4294967000.0, 0}, false),
                                       Payload({1, 1, 26, 4294966000.0, 0}, false)};
    const TAccSeries series = AccumulationSeries(records, 1, false);
    ASSERT_EQ(series.periods.size(), 1);
    EXPECT_DOUBLE_EQ(series.periods[0].consumption[0], 1000);
    EXPECT_DOUBLE_EQ(series.readings[0].values[0], 4294966000.0);
}

TEST(AccSeries, AClockDecadesWrongDoesNotStretchTheAxis) {
    const QList<QByteArray> records = {Payload({6, 3, 26, 20, 0}, false),
                                       Payload({5, 3, 26, 10, 0}, false),
                                       Payload({1, 1, 0, 1, 0}, false)};
    const TAccSeries series = AccumulationSeries(records, 1, false);
    EXPECT_EQ(series.periods.size(), 1);
    EXPECT_EQ(series.unplaced, 1);
}

// The axis takes 1000 periods back from the newest record and no more: a record exactly 1000
// months back opens the first of 1000 periods, one a month earlier is left out.
TEST(AccSeries, TheLongestAxisIsAThousandPeriodsToTheRecord) {
    // 05-2090 less 1000 months is 01-2007; 12-2006 is one more.
    const TRecord newest{1, 5, 90, 5000, 0}, limit{1, 1, 7, 1000, 0}, beyond{1, 12, 6, 900, 0};
    const TAccSeries atLimit =
        AccumulationSeries({Payload(newest, true), Payload(limit, true)}, 2, true);
    ASSERT_EQ(atLimit.periods.size(), 1000);
    EXPECT_EQ(AccPeriodText(atLimit.periods.front().start, 2), QStringLiteral("01-2007"));
    EXPECT_EQ(AccPeriodText(atLimit.periods.back().start, 2), QStringLiteral("04-2090"));
    EXPECT_EQ(atLimit.unplaced, 0);
    EXPECT_EQ(atLimit.readings.size(), 2);

    const TAccSeries pastLimit = AccumulationSeries(
        {Payload(newest, true), Payload(limit, true), Payload(beyond, true)}, 2, true);
    EXPECT_EQ(pastLimit.periods.size(), 1000);
    EXPECT_EQ(pastLimit.unplaced, 1);
    EXPECT_EQ(pastLimit.readings.size(), 2);

    // Days: 1000 days before 27-09-2026 is 01-01-2024.
    const TAccSeries days =
        AccumulationSeries({Payload({27, 9, 26, 2, 0}, false), Payload({1, 1, 24, 1, 0}, false),
                            Payload({31, 12, 23, 0, 0}, false)},
                           1, false);
    ASSERT_EQ(days.periods.size(), 1000);
    EXPECT_EQ(AccPeriodText(days.periods.front().start, 1), QStringLiteral("01-01-2024"));
    EXPECT_EQ(days.unplaced, 1);
}

} // namespace
