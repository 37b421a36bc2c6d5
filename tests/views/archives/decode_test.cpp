// Display rules of the status dialog and the archive grids, checked on bytes alone.

#include "core/session/ArchiveDecode.h"
#include "core/session/NumberText.h"
#include "core/session/StatusDecode.h"
#include "core/session/StatusTexts.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds little-endian byte blocks with the small writer helpers and feeds them to the status,
// archive, event and number decoders, comparing the exact display strings and colours they return.
// Status tests go through Snapshot, so one full 38-byte block is replayed at many declared
// lengths, and each field must turn into kMissing once the length stops short of its bytes.
// Parameterised suites cover status lengths and battery percentages. Plain tests cover float text,
// accumulation records, event summaries, event records and the event mask bits.
const QString kMissing = QStringLiteral("???");

// Least significant byte first, so 0x12345678 is written as 78 56 34 12.
void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// memcpy moves the IEEE-754 bit pattern into an integer without breaking aliasing rules; the eight
// bytes then go out least significant first, like Put32.
void PutDouble(Bytes& out, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
}

// The order is second, minute, hour, day, month, two-digit year; the decoders print it as
// "dd-mm-20yy hh:mm:ss", so 9, 7, 14, 5, 3, 24 reads "05-03-2024 14:07:09".
void PutTime(Bytes& out, uint8_t s, uint8_t m, uint8_t h, uint8_t d, uint8_t mo, uint8_t y) {
    out.insert(out.end(), {s, m, h, d, mo, y});
}

// A 38-byte status block with every field set.
Bytes FullStatus() {
    // Offsets: 0–5 current time, 6–11 next transmission, 12 activation, 13 unused, 14 state, 15
    // previous error state, 16 CSQ, 17 CGATT, 18–21 success count, 22–25 fail count, 26–31 and
    // 32–37 the two hint times.
    Bytes b;
    PutTime(b, 9, 7, 14, 5, 3, 24);  // current time
    PutTime(b, 0, 30, 15, 5, 3, 24); // next transmission
    b.push_back(0x01);               // activated
    b.push_back(0x00);
    b.push_back(0x55); // state
    b.push_back(0x08); // previous error state
    b.push_back(21);   // CSQ
    b.push_back(1);    // CGATT
    Put32(b, 17);
    // Read back as a signed 32-bit count, so it must show "-2" and not 4294967294.
    Put32(b, 0xFFFFFFFE); // -2 failed
    PutTime(b, 1, 2, 3, 4, 3, 24);
    PutTime(b, 5, 6, 7, 8, 3, 24);
    return b;
}

// At most 88 bytes are copied, the longest length in the cases. The declared statusLength is set
// apart from the bytes, so the decoder must ignore real data beyond it.
TStatusSnapshot Snapshot(const Bytes& status, int length) {
    TStatusSnapshot s;
    std::memcpy(s.status.data(), status.data(), std::min<size_t>(status.size(), 88));
    s.statusLength = length;
    s.workingTimeLength = 4;
    return s;
}

// Which status fields show "???" for each status length.
struct LengthCase {
    // Each flag is true when that field should show a real value at this length.
    int length;
    bool curTime, alarm, activated, curState, failState, csq, cgatt, success, fail, successHint,
        failHint;
};

class StatusLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(StatusLengthTest, FieldsTheLengthDoesNotReachShowQuestionMarks) {
    const LengthCase c = GetParam();
    const TStatusView v = StatusView(Snapshot(FullStatus(), c.length));
    EXPECT_EQ(v.curTime != kMissing, c.curTime);
    EXPECT_EQ(v.alarm != kMissing, c.alarm);
    EXPECT_EQ(v.activated != kMissing, c.activated);
    EXPECT_EQ(v.curState != kMissing, c.curState);
    EXPECT_EQ(v.curStateDescr != kMissing, c.curState);
    // A state hint is present exactly when the state byte is reached.
    EXPECT_EQ(v.curStateHint.isEmpty(), !c.curState);
    EXPECT_EQ(v.failState != kMissing, c.failState);
    EXPECT_EQ(v.failStateHint.isEmpty(), !c.failState);
    EXPECT_EQ(v.csq != kMissing, c.csq);
    EXPECT_EQ(v.cgatt != kMissing, c.cgatt);
    EXPECT_EQ(v.successCount != kMissing, c.success);
    EXPECT_EQ(v.failCount != kMissing, c.fail);
    EXPECT_EQ(!v.successHint.isEmpty(), c.successHint);
    EXPECT_EQ(!v.failHint.isEmpty(), c.failHint);
}

// Each length sits on a field boundary. For example, 15 reaches the state at offset 14 but not the
// error state at 15. 17 reaches both and also CSQ at 16. 37 reaches the success hint ending at
// offset 31, but the fail hint needs all 38 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, StatusLengthTest,
                         ::testing::Values(LengthCase{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{12, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{14, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{15, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                           LengthCase{17, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                           LengthCase{21, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                           LengthCase{22, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
                                           LengthCase{31, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
                                           LengthCase{37, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
                                           LengthCase{88, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

TEST(StatusView, ShowsEveryFieldOfAFullBlock) {
    const TStatusView v = StatusView(Snapshot(FullStatus(), 38));
    EXPECT_EQ(v.curTime, "05-03-2024 14:07:09");
    EXPECT_EQ(v.alarm, "05-03-2024 15:30:00");
    EXPECT_EQ(v.activated, "true");
    EXPECT_EQ(v.activatedColour, TFieldColour::Lime);
    EXPECT_EQ(v.curState, "55");
    EXPECT_EQ(v.curStateDescr, "Waiting for the transfer period alarm");
    EXPECT_EQ(v.failState, "08");
    // The first character is U+0421, the same as the state text table entry checked below.
    EXPECT_EQ(v.failStateDescr, QString::fromUtf16(u"\u0421hecking connection with the modem"));
    EXPECT_EQ(v.csq, "21");
    EXPECT_EQ(v.cgatt, "1");
    EXPECT_EQ(v.successCount, "17");
    EXPECT_EQ(v.failCount, "-2");
    EXPECT_EQ(v.successHint, "04-03-2024 03:02:01");
    EXPECT_EQ(v.failHint, "08-03-2024 07:06:05");
}

TEST(StatusView, ActivationFieldFollowsBitZeroOrIsSilverWithoutIt) {
    Bytes status = FullStatus();
    // 0xFE sets every bit except bit zero, so only that bit decides the activation text and
    // colour.
    status[12] = 0xFE;
    TStatusView v = StatusView(Snapshot(status, 38));
    EXPECT_EQ(v.activated, "false");
    EXPECT_EQ(v.activatedColour, TFieldColour::Red);
    // A length of 12 ends just before the activation byte at offset 12.
    v = StatusView(Snapshot(status, 12));
    EXPECT_EQ(v.activated, kMissing);
    EXPECT_EQ(v.activatedColour, TFieldColour::Silver);
}

TEST(StatusView, StateCodeWithoutTextShowsItsCodeAndQuestionMarks) {
    Bytes status = FullStatus();
    // 0x1E has no text, yet the code still prints as two uppercase hex digits.
    status[14] = 0x1E;
    const TStatusView v = StatusView(Snapshot(status, 38));
    EXPECT_EQ(v.curState, "1E");
    EXPECT_EQ(v.curStateDescr, kMissing);
}

TEST(StateTexts, KeysFollowTheirCodesAndOnlyListedCodesHaveText) {
    // Each table entry's key must be "StateForm/State" plus the code's two-digit hex text, and
    // StateText must return that entry's UTF-8 text.
    for (const TStateText& entry : kStateTexts) {
        const QString key = QStringLiteral("StateForm/State%1Text").arg(StateCodeText(entry.code));
        EXPECT_EQ(QString::fromLatin1(entry.text.key), key);
        EXPECT_EQ(StateText(entry.code), QString::fromUtf8(entry.text.text));
    }
    // Codes absent from the table fall back to kMissing.
    for (int code : {0x1E, 0x1F, 0x21, 0x43, 0x49, 0x4F, 0x52, 0x54, 0x56, 0xFE})
        EXPECT_EQ(StateText(code), kMissing) << code;
    // The Cyrillic capital Es, not a Latin C.
    EXPECT_EQ(StateText(0x08).at(0).unicode(), 0x0421);
    EXPECT_EQ(StateText(0xFF), "Hardware restart of the modem");
    EXPECT_EQ(StateCodeText(0x0A), "0A");
}

struct BatteryCase {
    uint32_t maximum, current, percent;
    TFieldColour colour;
};

class BatteryPercentTest : public ::testing::TestWithParam<BatteryCase> {};

TEST_P(BatteryPercentTest, PercentageAndColour) {
    const BatteryCase c = GetParam();
    const TBatteryPercent p = BatteryPercent(c.maximum, c.current);
    EXPECT_EQ(p.percent, c.percent);
    EXPECT_EQ(p.colour, c.colour);
}

// Maximum 0 gives 0 and Red, with no division. 12 of 100000 is 0.012% but shows 1. 150 of 100 caps
// at 100. The colour bands are below 5 Red, 5 to 19 Yellow, and 20 and up Lime.
INSTANTIATE_TEST_SUITE_P(Cases, BatteryPercentTest,
                         ::testing::Values(BatteryCase{0, 500, 0, TFieldColour::Red},
                                           BatteryCase{100000, 12, 1, TFieldColour::Red},
                                           BatteryCase{100, 150, 100, TFieldColour::Lime},
                                           BatteryCase{100, 0, 0, TFieldColour::Red},
                                           BatteryCase{100, 4, 4, TFieldColour::Red},
                                           BatteryCase{100, 5, 5, TFieldColour::Yellow},
                                           BatteryCase{100, 19, 19, TFieldColour::Yellow},
                                           BatteryCase{100, 20, 20, TFieldColour::Lime},
                                           // 45 Ah: current x 100 does not fit 32 bits.
                                           BatteryCase{45000000, 22500000, 50,
                                                       TFieldColour::Lime}));

// The six words are two batteries of maximum, current and hour. Battery one has maximum 0, so its
// percent is "0". The hour word is shown signed, so uint32_t(-7) prints "-7".
TEST(StatusView, BatteriesCountersAndProgressBytes) {
    TStatusSnapshot s;
    Bytes battery;
    for (uint32_t v : {100000u, 12u, uint32_t(-7), 0u, 5u, 3u})
        Put32(battery, v);
    std::memcpy(s.battery.data(), battery.data(), 24);
    Bytes counters;
    // The weight layout has three 14-byte entries of a double and a time, 42 bytes in all:
    // difference, counter 1, counter 2. Doubles print through FloatText with three decimals.
    PutDouble(counters, -1.25);
    PutTime(counters, 0, 0, 12, 1, 2, 24);
    PutDouble(counters, 1234.5);
    PutTime(counters, 1, 0, 12, 1, 2, 24);
    PutDouble(counters, 1235.75);
    PutTime(counters, 2, 0, 12, 1, 2, 24);
    std::memcpy(s.counters.data(), counters.data(), 42);
    s.withWeight = true;
    // Each progress byte prints its low six bits, most significant first, in two groups of three.
    // 0x2A is 00101010, giving "101-010". 0xD5 is 11010101, giving "010-101". The top two bits are
    // dropped.
    s.progress = {0x2A, 0xD5};
    s.progressLength = 2;
    s.workingTimeLength = 4;
    TStatusView v = StatusView(s);
    EXPECT_EQ(v.batteries[0].maximum, "100000");
    EXPECT_EQ(v.batteries[0].current, "12");
    EXPECT_EQ(v.batteries[0].hour, "-7");
    EXPECT_EQ(v.batteries[0].percent, "1");
    EXPECT_EQ(v.batteries[1].percent, "0");
    EXPECT_EQ(v.difference, "-1.250");
    EXPECT_EQ(v.differenceTime, "01-02-2024 12:00:00");
    EXPECT_EQ(v.counter1, "1234.500");
    EXPECT_EQ(v.time1, "01-02-2024 12:00:01");
    EXPECT_EQ(v.counter2, "1235.750");
    EXPECT_EQ(v.time2, "01-02-2024 12:00:02");
    EXPECT_EQ(v.pointer, "101-010");
    EXPECT_EQ(v.pointerPrev, "010-101");
    EXPECT_EQ(v.totalTime, "0");

    // Without weight: three 32-bit pulse counts in the 30-byte layout.
    Bytes pulses;
    // Without weight each entry is a 4-byte count plus a time, 10 bytes each. Here the difference
    // prints unsigned as 4294967295, unlike the signed working time further down.
    Put32(pulses, 0xFFFFFFFF);
    PutTime(pulses, 0, 0, 12, 1, 2, 24);
    Put32(pulses, 12345);
    PutTime(pulses, 1, 0, 12, 1, 2, 24);
    Put32(pulses, 12346);
    PutTime(pulses, 2, 0, 12, 1, 2, 24);
    std::memcpy(s.counters.data(), pulses.data(), 30);
    s.withWeight = false;
    // With only one progress byte declared, the previous pointer has no byte to read.
    s.progressLength = 1;
    s.workingTime = {0xFF, 0xFF, 0xFF, 0xFF};
    // The working time needs all four bytes. At length 3 it is missing, and at 4 the same bytes
    // read as signed -1.
    s.workingTimeLength = 3;
    v = StatusView(s);
    EXPECT_EQ(v.difference, "4294967295");
    EXPECT_EQ(v.counter1, "12345");
    EXPECT_EQ(v.time1, "01-02-2024 12:00:01");
    EXPECT_EQ(v.counter2, "12346");
    EXPECT_EQ(v.pointerPrev, kMissing);
    EXPECT_EQ(v.totalTime, kMissing);
    s.workingTimeLength = 4;
    EXPECT_EQ(StatusView(s).totalTime, "-1");
}

// FloatText prints fixed three decimals while the value fits in 15 significant digits. Larger
// values switch to exponent form with 15 digits. Negative zero loses its sign, and NaN and
// infinity print in uppercase.
TEST(FloatText, FixedThreeDecimalsWithinFifteenDigits) {
    EXPECT_EQ(FloatText(0.1), "0.100");
    EXPECT_EQ(FloatText(-2.5), "-2.500");
    EXPECT_EQ(FloatText(-0.0), "0.000");
    EXPECT_EQ(FloatText(123456789012.3456), "123456789012.346");
    // Only 15 significant digits survive.
    EXPECT_EQ(FloatText(1234567890123.4567), "1234567890123.460");
    EXPECT_EQ(FloatText(1e20), "1.00000000000000E+20");
    EXPECT_EQ(FloatText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatText(-std::numeric_limits<double>::infinity()), "-INF");
}

// The double layout is three doubles, a time and a 16-bit word, 32 bytes. The columns reorder
// them: the word first, then the second and third values, the first value, and the time. Bytes 34
// 12 read 0x1234, which is 4660.
TEST(AccRecord, BothLayoutsIntoTheFiveColumns) {
    Bytes doubles;
    PutDouble(doubles, 0.5);
    PutDouble(doubles, 10.25);
    PutDouble(doubles, 9.75);
    PutTime(doubles, 0, 0, 0, 1, 3, 24);
    doubles.push_back(0x34);
    doubles.push_back(0x12);
    auto t = AccRecordTexts(doubles.data(), int(doubles.size()), true);
    EXPECT_EQ(t[0], "4660");
    EXPECT_EQ(t[1], "10.250");
    EXPECT_EQ(t[2], "9.750");
    EXPECT_EQ(t[3], "0.500");
    EXPECT_EQ(t[4], "01-03-2024 00:00:00");

    // The count layout is three 32-bit words, a time and a 16-bit word, 20 bytes.
    Bytes counts;
    Put32(counts, 1);
    Put32(counts, 4000000000u);
    Put32(counts, 3999999999u);
    PutTime(counts, 0, 0, 0, 1, 1, 25);
    counts.push_back(7);
    counts.push_back(0);
    t = AccRecordTexts(counts.data(), int(counts.size()), false);
    EXPECT_EQ(t[0], "7");
    EXPECT_EQ(t[1], "4000000000");
    EXPECT_EQ(t[2], "3999999999");
    EXPECT_EQ(t[3], "1");
    EXPECT_EQ(t[4], "01-01-2025 00:00:00");

    // A record cut short shows what it has and "???" for the rest.
    t = AccRecordTexts(counts.data(), 10, false);
    EXPECT_EQ(t[3], "1");
    EXPECT_EQ(t[2], kMissing);
    EXPECT_EQ(t[0], kMissing);
    // A null pointer with zero length must give all missing texts and no read.
    t = AccRecordTexts(nullptr, 0, true);
    for (const QString& text : t)
        EXPECT_EQ(text, kMissing);
}

// Byte 0 holds the form number in its low bits and an on/off flag in bit 7. Byte 1 is a value
// column. Two times sit at offsets 3–8 and 9–14, and four 32-bit counters sit at 15, 19, 23 and
// 27, 31 bytes in all.
Bytes Summary(uint8_t first) {
    Bytes b{first, 0x05, 0x00};
    PutTime(b, 1, 2, 3, 4, 5, 24);
    PutTime(b, 6, 7, 8, 9, 10, 24);
    Put32(b, 3600);
    Put32(b, 60);
    Put32(b, 111);
    Put32(b, 222);
    return b;
}

TEST(EventSummary, EachFormFillsItsColumns) {
    const Bytes b = Summary(0x01);
    // Form 1 needs only the first 15 bytes. Its on/off and counter columns stay empty, not
    // missing.
    auto t = EventSummaryTexts(b.data(), 15);
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "5");
    EXPECT_EQ(t[2], "04-05-2024 03:02:01");
    EXPECT_EQ(t[3], "09-10-2024 08:07:06");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(t[i], "") << i;

    // 0x83 is form 3 with bit 7 set, so the flag reads "true" and all four counters fill.
    const Bytes on3 = Summary(0x83);
    t = EventSummaryTexts(on3.data(), int(on3.size()));
    EXPECT_EQ(t[0], "true");
    EXPECT_EQ(t[4], "3600");
    EXPECT_EQ(t[5], "60");
    EXPECT_EQ(t[6], "111");
    EXPECT_EQ(t[7], "222");

    const Bytes off2 = Summary(0x02);
    // Form 2 fills the first two counters, ending at byte 23. The last two columns stay empty
    // because the form lacks them, not because bytes are short.
    t = EventSummaryTexts(off2.data(), 23);
    EXPECT_EQ(t[0], "false");
    EXPECT_EQ(t[5], "60");
    EXPECT_EQ(t[6], "");

    const Bytes form0 = Summary(0x80);
    for (const QString& text : EventSummaryTexts(form0.data(), int(form0.size())))
        EXPECT_EQ(text, "");
    // Form 0 leaves every column empty, while an unknown form such as 4 marks every column
    // missing.
    const Bytes form4 = Summary(0x04);
    for (const QString& text : EventSummaryTexts(form4.data(), int(form4.size())))
        EXPECT_EQ(text, kMissing);
    for (const QString& text : EventSummaryTexts(nullptr, 0))
        EXPECT_EQ(text, kMissing);

    // Form 3 sent with only the bytes of form 2: the counters are missing, nothing is read past.
    t = EventSummaryTexts(on3.data(), 23);
    EXPECT_EQ(t[5], "60");
    EXPECT_EQ(t[6], kMissing);
    EXPECT_EQ(t[7], kMissing);
}

// The layout is a 16-bit event word, a time with fixed 10:20:30 and year 24, then a 16-bit order
// number, all low byte first: 10 bytes.
Bytes EventRecord(uint16_t word, uint8_t day, uint8_t month, uint16_t order) {
    Bytes b{uint8_t(word), uint8_t(word >> 8)};
    PutTime(b, 30, 20, 10, day, month, 24);
    b.push_back(uint8_t(order));
    b.push_back(uint8_t(order >> 8));
    return b;
}

TEST(EventRecord, RestartCauseComesOutOfTheMonthAndDayBytes) {
    // In these cases the restart cause is day bit 7 moved to bit 5, plus the month's high nibble
    // shifted left one. Month 0x53 gives 0x0A and day 15 adds nothing. The day keeps its low five
    // bits and the month its low four.
    Bytes b = EventRecord(0x0001, 15, 0x53, 42);
    TEventRecordView v = EventRecordView(b.data(), int(b.size()));
    EXPECT_EQ(v.order, "42");
    EXPECT_EQ(v.time, "15-03-2024 10:20:30");
    EXPECT_EQ(v.code, "1");
    EXPECT_EQ(v.cause, 0x0A);
    // Bit 15 of the event word clear gives the filled-circle marker; 0x8001 below has it set and
    // gives none.
    EXPECT_EQ(v.marker, QString::fromUtf16(u"\u25CF"));
    EXPECT_EQ(EventRecordName("Restart", v), "Restart (0A)");

    // Day 0x8F and month 0xF3 give 0x20 plus 0x1E, which is 0x3E, and still leave 15-03 as the
    // date.
    b = EventRecord(0x8001, 0x80 | 15, 0xF3, 1);
    v = EventRecordView(b.data(), int(b.size()));
    EXPECT_EQ(v.cause, 0x3E);
    EXPECT_EQ(v.time, "15-03-2024 10:20:30");
    EXPECT_EQ(v.marker, "");
    EXPECT_EQ(EventRecordName("Restart", v), "Restart (3E)");

    // Other codes keep their date-time bytes as they are.
    b = EventRecord(0x0028, 0x8F, 0x53, 2);
    v = EventRecordView(b.data(), int(b.size()));
    EXPECT_EQ(v.code, "40");
    EXPECT_EQ(v.eventCode, 40);
    EXPECT_EQ(v.cause, -1);
    // Unsplit, day 0x8F and month 0x53 are out of range and print as 00-00. A cause of -1 keeps
    // the name without a suffix.
    EXPECT_EQ(v.time, "00-00-2024 10:20:30");
    EXPECT_EQ(EventRecordName("X", v), "X");

    // Traced the same way: 0x9F has bit 7 set, giving 0x20, and 0xA3's high nibble gives 0x14, so
    // the cause is 0x34. The day is 0x9F & 0x1F and the month is 0xA3 & 0x0F.
    const TRestartCause split = SplitRestartCause(0x9F, 0xA3);
    EXPECT_EQ(split.cause, 0x34);
    EXPECT_EQ(split.day, 0x1F);
    EXPECT_EQ(split.month, 0x03);
}

TEST(EventMask, OpeningValueAndBits) {
    for (int bit = 0; bit < 32; ++bit) {
        const bool expected = !(bit == 6 || bit == 7 || bit == 9 || bit == 10);
        // Bit n lives in byte n / 8 at position n % 8. The opening mask clears only bits 6, 7, 9
        // and 10.
        EXPECT_EQ(EventMaskBit(kOpeningEventMask.data(), 8, bit), expected) << bit;
    }
    auto mask = kOpeningEventMask;
    SetEventMaskBit(mask, 6, true);
    SetEventMaskBit(mask, 27, false);
    // Setting bit 6 leaves only bit 7 clear in byte 0, giving 0x7F. Clearing bit 27 drops bit 3 of
    // byte 3, giving 0xF7.
    EXPECT_EQ(mask[0], 0x7F);
    EXPECT_EQ(mask[3], 0xF7);
    // A 3-byte mask covers bits 0–23 only, so bit 27 reads false whatever the array holds.
    EXPECT_FALSE(EventMaskBit(mask.data(), 3, 27)); // beyond a short reply
}

} // namespace
