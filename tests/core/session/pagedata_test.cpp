// Page data without a widget: the Timeouts page's texts encoded into the image.

#include "core/session/DateTimeText.h"
#include "core/session/PageData.h"

#include <gtest/gtest.h>

namespace {

// Each case puts one text in the first timing slot and leaves the rest at "1". The text is
// trimmed, parsed, cut to 16 bits and written back normalised: "70000" becomes 70000 − 65536 =
// 4464, "-1" wraps to 65535, and blank or unparsable text falls back to 375.
TEST(TimeoutsDataTest, TextsEncodeAsSixteenBitNumbersAndComeBackNormalised) {
    struct Case {
        const char* text;
        uint16_t value;
        const char* shown;
    } cases[] = {
        {"375", 375, "375"},    {" 12 ", 12, "12"}, {"70000", 4464, "4464"},
        {"-1", 65535, "65535"}, {"", 375, "375"},   {"abc", 375, "375"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTimeoutsData data;
        data.timing.fill(QStringLiteral("1"));
        data.timing[0] = QString::fromUtf8(c.text); // item 1, the polling period
        TConfigImage image{};
        EncodeTimeouts(data, image);
        EXPECT_EQ(image.sensorTiming[0], c.value);
        EXPECT_EQ(data.timing[0], QString::fromUtf8(c.shown));
        // The other slots keep their value 1, and the flags word comes out as 1 in every case,
        // whatever the first text was.
        EXPECT_EQ(image.sensorTiming[1], 1);
        EXPECT_EQ(image.sensorTimingFlags, 1u);
    }
}

// EncodeBattery returns the same flag word it stores in batteryFlags: set gives BatterySet,
// replaced alone gives BatteryNew, and neither gives 0.
TEST(BatteryDataTest, CapacitiesChargesAndFlags) {
    struct Case {
        const char* max1;
        const char* current1;
        bool set, replaced;
        uint32_t imageMax1, imageCurrent1, flags;
        const char* shownMax1;
        const char* shownCurrent1;
    } cases[] = {
        {"3600000", "3310000", true, false, 3600000, 3310000, BatterySet, "3600000", "3310000"},
        {"3600000", "", false, true, 3600000, 3600000, BatteryNew, "3600000", "3600000"},
        {"x", "5", false, false, 1200000, 5, 0, "1200000", "5"},
        {"-1", "abc", true, false, 4294967295u, 4294967295u, BatterySet, "4294967295",
         "4294967295"},
    };
    // An unparsable capacity falls back to 1200000 for battery 1. An empty or unparsable charge
    // takes the capacity's value, as "-1" with "abc" giving 4294967295 twice shows, while a
    // parsable charge such as "5" stays as given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max1);
        TBatteryData data;
        data.battery1Max = QString::fromUtf8(c.max1);
        data.battery1Current = QString::fromUtf8(c.current1);
        data.battery2Max = QStringLiteral("oops"); // the second battery's own default
        data.set = c.set;
        data.replaced = c.replaced;
        TConfigImage image{};
        EXPECT_EQ(EncodeBattery(data, image), c.flags);
        EXPECT_EQ(image.batteryFlags, c.flags);
        EXPECT_EQ(image.battery1Max, c.imageMax1);
        EXPECT_EQ(image.battery1Current, c.imageCurrent1);
        EXPECT_EQ(data.battery1Max, QString::fromUtf8(c.shownMax1));
        EXPECT_EQ(data.battery1Current, QString::fromUtf8(c.shownCurrent1));
        // Battery 2's capacity "oops" falls back to 17000000, and its untouched empty charge
        // follows it to the same number.
        EXPECT_EQ(image.battery2Max, 17000000u);
        EXPECT_EQ(image.battery2Current, 17000000u);
    }
}

// Counter texts are trimmed and parsed to 32 bits, and unparsable counters give 0 while unparsable
// weights give 1. "-2" wraps to 4294967294, and every text is rewritten normalised. The return
// stays 0 while set is off.
TEST(CountersDataTest, CountersMaximaAndWeightsWithTheirDefaults) {
    TCountersData data;
    data.counter1 = QStringLiteral(" 7 ");
    data.counter2 = QStringLiteral("x");
    data.max1 = QStringLiteral("4294967296"); // cut to 32 bits
    data.max2 = QStringLiteral("-2");
    data.weight1Multiplier = QStringLiteral("");
    data.weight1Divider = QStringLiteral("1000");
    data.weight2Multiplier = QStringLiteral("3");
    data.weight2Divider = QStringLiteral("y");
    TConfigImage image{};
    EXPECT_EQ(EncodeCounters(data, image), 0u);
    EXPECT_EQ(image.counter1, 7u);
    EXPECT_EQ(image.counter2, 0u);
    EXPECT_EQ(image.counter1Max, 0u);
    EXPECT_EQ(image.counter2Max, 4294967294u);
    EXPECT_EQ(image.weight1Multiplier, 1u);
    EXPECT_EQ(image.weight1Divider, 1000u);
    EXPECT_EQ(image.weight2Divider, 1u);
    EXPECT_EQ(data.counter1, QStringLiteral("7"));
    EXPECT_EQ(data.counter2, QStringLiteral("0"));
    EXPECT_EQ(data.weight2Divider, QStringLiteral("1"));

    // With set on, the return becomes 1; the image already written is reused.
    data.set = true;
    EXPECT_EQ(EncodeCounters(data, image), 1u);
    // Mirroring copies counter 1's maximum and weight texts into counter 2's. The multiplier
    // arrives as "1" because the encode above had already rewritten the empty weight1Multiplier to
    // its default.
    MirrorMax1(data);
    MirrorWeight1(data);
    EXPECT_EQ(data.max2, data.max1);
    EXPECT_EQ(data.weight2Multiplier, QStringLiteral("1"));
    EXPECT_EQ(data.weight2Divider, QStringLiteral("1000"));
}

// The cases pair a zone with the request boxes, and the flags show which box wins: disableDs over
// autoDs, autoDs over setDs, and the PC clock over the page clock, with TimeAlways in every
// result.
TEST(TimeDataTest, ClockZoneLimitsDatesAndFlags) {
    struct Case {
        const char* zone;
        bool disable, autoDs, setDs, pc, page;
        uint8_t zoneByte;
        const char* shownZone;
        uint32_t flags;
    } cases[] = {
        {"-2", false, false, false, false, false, 0xFE, "-2", TimeAlways},
        {"x", true, true, false, true, true, 3, "+3", TimeAlways | TimeSetPcClock | TimeDisableDs},
        {"0", false, true, true, false, true, 0, "+0", TimeAlways | TimeSetPageClock | TimeAutoDs},
        {"130", false, false, true, false, false, 130, "-126", TimeAlways | TimeSetDsDates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TTimeData data;
        data.currentTime = QStringLiteral("25-03-2024 14:07:09");
        data.timeSync = true;
        data.timeZone = QString::fromUtf8(c.zone);
        data.lowerLimit = QStringLiteral("70000");
        data.upperLimit = QStringLiteral("");
        data.daylightBegin = QStringLiteral("31-03-2024 02:00:00");
        data.daylightEnd = QStringLiteral("nonsense");
        data.disableDs = c.disable;
        data.autoDs = c.autoDs;
        data.setDs = c.setDs;
        data.setPcClock = c.pc;
        data.setPageClock = c.page;
        TConfigImage image{};
        EncodeTime(data, image);
        // The clock bytes run seconds, minutes, hours, day, month and the year less 2000, so
        // 25-03-2024 14:07:09 gives 9, 7, 14, 25, 3, 24.
        EXPECT_EQ(image.currentTime, (std::array<uint8_t, 6>{9, 7, 14, 25, 3, 24}));
        // timeSync holds the sync flag, then the zone byte, then the lower limit low byte first
        // (70000 cut to 4464 = 0x1170, so 0x70, 0x11), then the empty upper limit as zero.
        EXPECT_EQ(image.timeSync, (std::array<uint8_t, 6>{1, c.zoneByte, 0x70, 0x11, 0, 0}));
        // Zones show signed: "x" falls back to 3 and shows "+3", "0" shows "+0", and "130" is
        // stored as byte 130 but reads back as 130 − 256 = −126.
        EXPECT_EQ(data.timeZone, QString::fromUtf8(c.shownZone));
        EXPECT_EQ(data.lowerLimit, QStringLiteral("4464"));
        EXPECT_EQ(data.upperLimit, QStringLiteral("0"));
        EXPECT_EQ(image.daylightBegin, (std::array<uint8_t, 6>{0, 0, 2, 31, 3, 24}));
        // The unparsable daylight end is not pinned to particular bytes; only its text is checked,
        // and it must match whatever the image now holds.
        EXPECT_EQ(data.daylightEnd, DateTimeToText(image.daylightEnd));
        EXPECT_EQ(image.timeFlags, c.flags);
    }
}

} // namespace
