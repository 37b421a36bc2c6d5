// Page data without a widget: the Timeouts page's texts encoded into the image.

#include "PageData.h"

#include <gtest/gtest.h>

namespace {

// Each text is cut to 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. Empty or unreadable
// text falls back to 375. The field is then rewritten to the value actually stored.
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
        // Every other item is set to "1", so the checks on item 2 show that item 1's text did not
        // spill into its neighbours.
        data.timing.fill(QStringLiteral("1"));
        data.timing[0] = QString::fromUtf8(c.text); // item 1, the polling period
        TConfigImage image{};
        EncodeTimeouts(data, image);
        EXPECT_EQ(image.sensorTiming[0], c.value);
        EXPECT_EQ(data.timing[0], QString::fromUtf8(c.shown));
        EXPECT_EQ(image.sensorTiming[1], 1);
        // The flags word comes out 1 in every case, whatever the first item's text.
        EXPECT_EQ(image.sensorTimingFlags, 1u);
    }
}

// The cases trace four paths. An unreadable maximum "x" falls back to 1200000. "-1" wraps to
// 4294967295. In the second and fourth cases the current charge comes out equal to the maximum,
// and in each case the texts are rewritten to the stored values.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max1);
        TBatteryData data;
        data.battery1Max = QString::fromUtf8(c.max1);
        data.battery1Current = QString::fromUtf8(c.current1);
        // An unreadable second maximum gives 17000000, and the second current charge, left unset,
        // comes out the same.
        data.battery2Max = QStringLiteral("oops"); // the second battery's own default
        data.set = c.set;
        data.replaced = c.replaced;
        TConfigImage image{};
        // The returned flags are the ones stored in the image.
        EXPECT_EQ(EncodeBattery(data, image), c.flags);
        EXPECT_EQ(image.batteryFlags, c.flags);
        EXPECT_EQ(image.battery1Max, c.imageMax1);
        EXPECT_EQ(image.battery1Current, c.imageCurrent1);
        EXPECT_EQ(data.battery1Max, QString::fromUtf8(c.shownMax1));
        EXPECT_EQ(data.battery1Current, QString::fromUtf8(c.shownCurrent1));
        EXPECT_EQ(image.battery2Max, 17000000u);
        EXPECT_EQ(image.battery2Current, 17000000u);
    }
}

// Each input shows one rule: " 7 " is trimmed to 7, "x" gives 0, 2^32 cuts to 0, and "-2" wraps to
// 4294967294. An empty multiplier or an unreadable divider gives 1.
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

    // Encoding again into the same image with set true returns 1 instead of 0.
    data.set = true;
    EXPECT_EQ(EncodeCounters(data, image), 1u);
    // The mirrors copy the first counter's maximum and weight into the second. The multiplier
    // comes out "1" because the earlier encode rewrote the empty text.
    MirrorMax1(data);
    MirrorWeight1(data);
    EXPECT_EQ(data.max2, data.max1);
    EXPECT_EQ(data.weight2Multiplier, QStringLiteral("1"));
    EXPECT_EQ(data.weight2Divider, QStringLiteral("1000"));
}

} // namespace
