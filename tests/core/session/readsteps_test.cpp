// The display steps of a configuration read as changes to the page data, with no widget: reply
// bytes in, page data out, for both firmware paths; and the protocol items of the image shown
// as data and encoded back.

#include "core/link/PacketLink.h"
#include "core/session/ProtocolData.h"
#include "core/session/ReadSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A single read step: the step number, the firmware number placed in the image (103 stands below
// 1.04), the reply bytes, an accessor that picks out the page field to check, and that field's
// expected text.
struct TStepCase {
    int step;
    uint16_t firmware;
    std::vector<uint8_t> reply;
    std::function<QString(const TPageData&)> field;
    const char* expected;
};

TEST(ReadStepsTest, ReplyBytesBecomePageData) {
    // Each helper turns a pointer to one page's QString member into an accessor on the whole page
    // data, which keeps each case on one line.
    const auto device = [](QString TDeviceData::*f) {
        return [f](const TPageData& d) { return d.device.*f; };
    };
    const auto time = [](QString TTimeData::*f) {
        return [f](const TPageData& d) { return d.time.*f; };
    };
    const auto counters = [](QString TCountersData::*f) {
        return [f](const TPageData& d) { return d.counters.*f; };
    };
    // Worked values: step 24's bytes read little endian as 0x007FE181 = 8380801. Step 19's bytes
    // run seconds first, so day 2, month 1, year 24. Step 16 shows its two bytes in hex, and step
    // 22 stops at the zero byte.
    const std::vector<TStepCase> cases = {
        {16, 104, {0x05, 0x05}, device(&TDeviceData::id), "0505"},
        {17, 104, {'1', '.', '0', '4', 0}, device(&TDeviceData::softwareVersion), "1.04"},
        {19, 104, {5, 4, 3, 2, 1, 24}, device(&TDeviceData::manufactureDate), "02-01-2024"},
        {20, 104, {'K', 'V', 'T', '4', '2'}, device(&TDeviceData::netAddress), "42"},
        {21, 104, {7}, device(&TDeviceData::netAddress), "7"},
        {22, 104, {'u', 0, 'x'}, device(&TDeviceData::userId), "u"},
        {23, 104, {7, 45, 13, 29, 2, 24}, time(&TTimeData::currentTime), "29-02-2024 13:45:07"},
        {24, 104, {0x81, 0xE1, 0x7F, 0x00}, time(&TTimeData::workingTime), "8380801"},
        {44, 104, {1, 0xFE, 16, 0, 0xFF, 0xFF}, time(&TTimeData::timeZone), "-2"},
        {44, 104, {1, 0xFE, 16, 0, 0xFF, 0xFF}, time(&TTimeData::upperLimit), "65535"},
        // Below 1.04 the module keeps no time synchronisation: the defaults show.
        {44, 103, {1, 0xFE, 16, 0, 0xFF, 0xFF}, time(&TTimeData::timeZone), "+3"},
        {45, 104, {}, time(&TTimeData::lowerLimit), "0"},
        {27, 104, {5, 0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0}, counters(&TCountersData::difference), "5"},
        {27, 104, {5, 0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0}, counters(&TCountersData::counter2), "4"},
        // Counter 2's maximum and weight are its own from 1.03, counter 1's below.
        {37, 103, {200, 0, 0, 0}, counters(&TCountersData::max2), "m2"},
        {37, 102, {200, 0, 0, 0}, counters(&TCountersData::max2), "200"},
        {28, 102, {3, 0, 0, 0, 4, 0, 0, 0}, counters(&TCountersData::weight2Divider), "4"},
        {28, 103, {3, 0, 0, 0, 4, 0, 0, 0}, counters(&TCountersData::weight2Divider), "d2"},
        {43, 102, {}, counters(&TCountersData::max2), "m1"},
        {38,
         104,
         {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
         [](const TPageData& d) { return d.battery.battery2Current; },
         "4"},
        {39,
         104,
         {0x10, 0x27},
         [](const TPageData& d) { return d.timeouts.timing[size_t(SensorTimingIndex(10))]; },
         "10000"},
    };
    for (const TStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " firmware " << c.firmware);
        TPageData pages;
        // The counter fields start with marker texts, so a step that leaves a field alone shows up
        // as the marker surviving. Step 37 on 1.03 keeps "m2", while step 43 on 1.02 copies max1
        // into max2 and shows "m1".
        pages.counters.max1 = QStringLiteral("m1");
        pages.counters.max2 = QStringLiteral("m2");
        pages.counters.weight2Divider = QStringLiteral("d2");
        TConfigImage image{};
        image.firmwareVersion = c.firmware;
        // Each case starts from fresh page data and a zeroed image, so only this step's reply,
        // passed as pointer and length, and the firmware number shape the result.
        ApplyConfigStep(pages, image, c.step, {c.reply.data(), int(c.reply.size())});
        EXPECT_EQ(c.field(pages), QString::fromUtf8(c.expected));
    }
}

// Step -1 clears the request boxes on every page, while timeSync, which is read from the module,
// is left as it is.
TEST(ReadStepsTest, TheFirstStepClearsEveryBoxThatSetsSomething) {
    TPageData pages;
    pages.device.setDevice = pages.device.setManufactureDate = true;
    pages.time.setPcClock = pages.time.autoDs = true;
    pages.battery.replaced = pages.counters.set = true;
    pages.time.timeSync = true; // a value, not a request: it stays
    ApplyConfigStep(pages, TConfigImage{}, -1, {});
    EXPECT_FALSE(pages.device.setDevice || pages.device.setManufactureDate);
    EXPECT_FALSE(pages.time.setPcClock || pages.time.autoDs);
    EXPECT_FALSE(pages.battery.replaced || pages.counters.set);
    EXPECT_TRUE(pages.time.timeSync);
}

// The protocol items are shown as page data step by step. EncodeProtocol then writes them back
// into a copy of the image, and every byte must come through the round trip unchanged.
TEST(ReadStepsTest, ProtocolItemsShowAsDataAndEncodeBackToTheSameBytes) {
    TConfigImage read{};
    read.protocolFlags[0] = 0x80 | 0x4B; // the module's bit 7, scrambling, avoid, use serial...
    read.protocolFlags[1] = 0x5E;
    read.protocolFlags[11] = 4;
    read.protocolFlags[12] = 2;
    read.protocolFlags[13] = 30;
    read.protocolFlags[14] = 5;
    read.protocolFlags[15] = 6;
    const uint16_t timing[] = {7,  61,   5001, 21,  3001, 121,   3002,
                               20, 1000, 4000, 500, 2999, 10000, 17};
    // Timing values are stored as 16-bit little-endian pairs; for example, 5001 = 0x1389 becomes
    // 0x89, 0x13.
    for (size_t i = 0; i < std::size(timing); ++i) {
        read.protocolTiming[2 * i] = uint8_t(timing[i]);
        read.protocolTiming[2 * i + 1] = uint8_t(timing[i] >> 8);
    }
    read.manufacturerCode = {3, {'O', 'R', 'B'}};
    read.deviceCode = {2, {5, 5}};
    read.packetSerialNumber = {4, {'1', '2', '3', '4'}};
    read.packetNetAddress = {2, {0x01, 0x2C}};
    read.cipherType = {1, {0}};
    read.operatorCode = {'2', '5', '7', '0', '1'};
    read.apn = {'n', 'b'};
    read.serverBlock = {10, 1, 2, 3, 0x0F, 0x27, 0xB3, 0x15};

    TProtocolData data;
    for (int step : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14})
        ShowProtocolStep(data, read, step);
    // The network address is read high byte first, so 0x01 0x2C = 300. The server address is the
    // block's first four bytes in dotted decimal, and the period is the first timing value.
    EXPECT_EQ(data.netAddrText, QStringLiteral("300"));
    EXPECT_EQ(data.serverAddress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(data.period, 7);

    TConfigImage written = read;
    // EncodeProtocol returns true when all the protocol data encodes, and it sets
    // protocolFlagsWrite to 1.
    ASSERT_TRUE(EncodeProtocol(data, written));
    EXPECT_EQ(written.protocolFlags, read.protocolFlags);
    EXPECT_EQ(written.protocolTiming, read.protocolTiming);
    EXPECT_EQ(written.manufacturerCode.count, 3);
    EXPECT_EQ(written.packetSerialNumber.data, read.packetSerialNumber.data);
    EXPECT_EQ(written.packetNetAddress.data, read.packetNetAddress.data);
    EXPECT_EQ(written.operatorCode, read.operatorCode);
    EXPECT_EQ(written.apn, read.apn);
    EXPECT_EQ(written.serverBlock, read.serverBlock);
    EXPECT_EQ(written.protocolFlagsWrite, 1u);
}

// EncodeAllPages keeps going through the pages when one of them refuses, and each refusal adds its
// bit to encoderErrors. With two refusals the return names the parameter list, and the later
// Timeouts page is still encoded.
TEST(ReadStepsTest, AllPagesEncodeWhateverOnePageRefuses) {
    TPageData pages;
    pages.device.userId = QString::fromUtf8("用户"); // no code page holds it
    // Forty full parameter records overflow the list.
    for (int i = 0; i < 40; ++i)
        pages.params.texts << QStringLiteral("F=4, P=1, 2, 3, 4, 5, 6, 7, 8");
    pages.timeouts.timing.fill(QStringLiteral("9"));
    TConfigImage image{};
    EXPECT_EQ(EncodeAllPages(pages, image), ManyParameters);
    EXPECT_EQ(image.encoderErrors, uint32_t(ParamListOverflow | DeviceTextUnheld));
    EXPECT_EQ(image.sensorTiming[0], 9); // the later pages were encoded all the same

    // With the parameters cleared, only the user ID is refused, so the return becomes
    // TextNotInCodePage; a plain ASCII user ID then brings it down to 0.
    pages.params.texts.clear();
    EXPECT_EQ(EncodeAllPages(pages, image), TextNotInCodePage);
    pages.device.userId = QStringLiteral("user");
    EXPECT_EQ(EncodeAllPages(pages, image), 0);
}

} // namespace
