// Page data without a widget: the Timeouts page's texts encoded into the image.

#include "PageData.h"

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(image.sensorTiming[1], 1);
        EXPECT_EQ(image.sensorTimingFlags, 1u);
    }
}

} // namespace
