// Date-time text form of the module's six date-time bytes, both directions.

#include "core/session/DateTimeText.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Bytes in the module's order: seconds, minutes, hours, day, month, year - 2000.
struct ParseCase {
    // Text handed to DateTimeFromText, read as UTF-8 so that the last case can carry digits
    // outside ASCII.
    const char* text;
    // Expected bytes, including the zeros left in every part after the point where parsing
    // stopped.
    TDateTimeBytes bytes;
};

class DateTimeFromTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeFromTextTest, ParsesAsFarAsTheTextAllows) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(DateTimeFromText(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// Parsing fills the parts from day through month, year, hours and minutes to seconds, and stops at
// the first part that is out of range, missing or joined by a wrong separator. Every later part
// stays zero. For "25-13-2024" day 25 is kept and month 13 stops the parse, so month, year and
// time are all 0. A two-digit year is taken as it stands. A four-digit year from 2000 to 2255
// becomes year minus 2000, so 2255 gives 255, while 2256 or 1999 stops the parse.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeFromTextTest,
    ::testing::Values(
        ParseCase{"25.03.2024 14:07:09", {9, 7, 14, 25, 3, 24}},
        ParseCase{"25-03-24 14:07:09", {9, 7, 14, 25, 3, 24}},
        ParseCase{"25-13-2024", {0, 0, 0, 25, 0, 0}},
        ParseCase{"00-00-2000 00:00:00", {0, 0, 0, 0, 0, 0}},
        ParseCase{"30-10-2100 03:00:00", {0, 0, 3, 30, 10, 100}},
        ParseCase{"1-1-2256", {0, 0, 0, 1, 1, 0}},
        ParseCase{"1-1-1999 10:00:00", {0, 0, 0, 1, 1, 0}},
        ParseCase{"31-12-2255 23:59:59", {59, 59, 23, 31, 12, 255}},
        ParseCase{"  05-06-2024   ", {0, 0, 0, 5, 6, 24}},       // date alone: time 00:00:00
        ParseCase{"05-06-2024    7:08:09", {9, 8, 7, 5, 6, 24}}, // several blanks, one digit
        ParseCase{"05-06-2024 24:00:00", {0, 0, 0, 5, 6, 24}},   // hours out of range stop
        ParseCase{"05-06-2024 12:60:00", {0, 0, 12, 5, 6, 24}},
        ParseCase{"05-06-2024 12:30:60", {0, 30, 12, 5, 6, 24}},
        ParseCase{"05-06-2024 12-30-00", {0, 0, 12, 5, 6, 24}}, // wrong separator stops
        ParseCase{"05/06/2024", {0, 0, 0, 5, 0, 0}}, ParseCase{"32-01-2024", {0, 0, 0, 0, 0, 0}},
        ParseCase{"x5-06-2024", {0, 0, 0, 0, 0, 0}}, ParseCase{"", {0, 0, 0, 0, 0, 0}},
        ParseCase{"5-", {0, 0, 0, 5, 0, 0}}, ParseCase{"5--2024", {0, 0, 0, 5, 0, 0}},
        ParseCase{"99999999999999999999-01-2024", {0, 0, 0, 0, 0, 0}}, // no overflow wrap
        ParseCase{"05-06-2024 12:30", {0, 30, 12, 5, 6, 24}},
        ParseCase{"05-06-2024 12:30:", {0, 30, 12, 5, 6, 24}},
        ParseCase{"05-06-2024 ١٢:30:00", {0, 0, 0, 5, 6, 24}})); // only ASCII digits count

struct TextCase {
    TDateTimeBytes bytes;
    const char* text;
};

class DateTimeToTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateTimeToTextTest, ShowsOutOfRangePartsAsZero) {
    const TextCase& c = GetParam();
    EXPECT_EQ(DateTimeToText(c.bytes), QString::fromUtf8(c.text));
}

// Each part beyond its range prints as 00, and the year prints as 2000 plus its byte. For {60, 60,
// 24, 32, 0, 1} only the year is in range, which gives 00-00-2001 00:00:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeToTextTest,
    ::testing::Values(TextCase{{0, 0, 0, 0, 0, 0}, "00-00-2000 00:00:00"},
                      TextCase{{9, 7, 14, 25, 3, 24}, "25-03-2024 14:07:09"},
                      TextCase{{0, 0, 25, 40, 13, 255}, "00-00-2255 00:00:00"},
                      TextCase{{59, 59, 23, 31, 12, 100}, "31-12-2100 23:59:59"},
                      TextCase{{60, 60, 24, 32, 0, 1}, "00-00-2001 00:00:00"}));

// Covers 3 years × 12 months × 5 days × 3 hours, or 540 values. Day 31 is paired with every month,
// so neither direction may check a day against its month's length. ASSERT stops the loop at the
// first value that fails.
TEST(DateTimeText, EveryValidDateTimeSurvivesTheRoundTrip) {
    for (uint8_t year : {0, 24, 255})
        for (uint8_t month = 1; month <= 12; ++month)
            for (uint8_t day : {1, 9, 10, 28, 31})
                for (uint8_t hours : {0, 9, 23}) {
                    // Minutes 7 must be written as the zero-padded "07" and read back as 7.
                    const TDateTimeBytes bytes{59, 7, hours, day, month, year};
                    ASSERT_EQ(DateTimeFromText(DateTimeToText(bytes)), bytes)
                        << DateTimeToText(bytes).toStdString();
                }
}

TEST(DateTimeText, PcTimeBecomesModuleBytes) {
    const QDateTime time(QDate(2031, 7, 4), QTime(18, 5, 33));
    // Year 2031 becomes byte 31, and seconds come first, as in the module's byte order.
    EXPECT_EQ(DateTimeBytesOf(time), (TDateTimeBytes{33, 5, 18, 4, 7, 31}));
}

} // namespace
