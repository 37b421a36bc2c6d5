// Which items a read-back reads for the keys a write sends: each page's write its own group, a
// whole write with every box ticked all of them, and a key no group holds the whole
// configuration.

#include "core/files/ConfigCompare.h"
#include "core/files/ConfigVerify.h"
#include "core/session/ConfigOperations.h"
#include "core/session/PageData.h"
#include "core/session/SessionRequests.h"

#include <gtest/gtest.h>

namespace {

void TickEverything(TPageData& pages) {
    pages.device.setDevice = true;
    pages.counters.set = true;
    pages.time.setDs = true;
}

TEST(ReadBackTest, EachWriteReadsTheGroupsOfItsItems) {
    const struct {
        const char* name;
        int operation;
        uint32_t items;
    } cases[] = {
        {"device", OpSetDevice, ReadBackDevice},
        {"protocol", OpSetProtocol, ReadBackProtocol},
        {"params", OpSetParams, ReadBackParams},
        {"time", OpSetTime, ReadBackTimeSync | ReadBackDaylight},
        {"counters", OpSetCounters, ReadBackCounters},
        {"timeouts", OpSetTimeouts, ReadBackSensorTiming},
        {"whole", OpWriteConfig,
         ReadBackDevice | ReadBackProtocol | ReadBackParams | ReadBackTimeSync | ReadBackDaylight |
             ReadBackCounters | ReadBackSensorTiming},
    };
    for (const auto& c : cases) {
        TPageData pages;
        TickEverything(pages);
        TConfigImage image;
        image.firmwareVersion = 104;
        EXPECT_EQ(ReadBackItemsFor(KeysWrittenBy(c.operation, pages, image)), c.items) << c.name;
    }
}

TEST(ReadBackTest, AKeyNoGroupHoldsReadsTheWholeConfiguration) {
    EXPECT_EQ(
        ReadBackItemsFor({QStringLiteral("Device/Setting/NetAdr"), QStringLiteral("Battery/Max1")}),
        uint32_t(ReadBackWhole));
    EXPECT_EQ(ReadBackItemsFor({}), 0u);
}

} // namespace
