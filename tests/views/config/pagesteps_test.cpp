// Display steps of the Device, Time, Counters, Timeouts and Battery pages: reply data in, page
// texts out. The reply decoders are checked as plain functions first.

#include "core/link/Port.h"
#include "core/session/ReadSteps.h"
#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <vector>

namespace {

// Wraps the vector's data pointer and its size as an int. The vector has to outlive any use of the
// reply.
TReplyData Reply(const std::vector<uint8_t>& bytes) {
    return {bytes.data(), int(bytes.size())};
}

// Reads past the end or before the start count the missing bytes as zero. For example, U32(0) over
// three bytes gives 0x00030201.
TEST(ReplyDecoding, MissingBytesCountAsZero) {
    const std::vector<uint8_t> three{0x01, 0x02, 0x03};
    const TReplyData reply = Reply(three);
    EXPECT_EQ(reply.U32(0), 0x030201u);
    EXPECT_EQ(reply.U16(2), 0x03u);
    EXPECT_EQ(reply.Byte(-1), 0);
    EXPECT_EQ(TReplyData{}.U32Text(0), QStringLiteral("0"));
    // With only seconds, minutes and hours present, the day and month read as 00 and the year as
    // 2000.
    EXPECT_EQ(ReplyDateTimeText(Reply({30, 59, 23})), QStringLiteral("00-00-2000 23:59:30"));
}

TEST(ReplyDecoding, TextsAndIdentity) {
    // The first two bytes are read little-endian and printed as four uppercase hex digits. A third
    // byte is ignored, and a lone byte is zero-padded.
    EXPECT_EQ(DeviceIdText(Reply({0x05, 0x05})), QStringLiteral("0505"));
    EXPECT_EQ(DeviceIdText(Reply({0xAB, 0x0C, 0x77})), QStringLiteral("0CAB"));
    EXPECT_EQ(DeviceIdText(Reply({0x05})), QStringLiteral("0005"));
    // The text stops at the first zero byte, so "x" after it is dropped.
    EXPECT_EQ(ReplyText(Reply({'1', '.', '0', '4', 0, 'x'})), QStringLiteral("1.04"));
    // 8-bit characters in the module's code page, Windows-1251 by default.
    EXPECT_EQ(ReplyText(Reply({'S', 0xE9, 0xB9})), QString::fromUtf8("Sй№"));
    // An empty reply gives a null QString.
    EXPECT_EQ(ReplyText(TReplyData{}), QString());
}

// Bytes are read as enable, signed zone, then lower and upper limits as little-endian 16-bit
// values. 0x0010 gives 16 and 0xFFFF gives 65535.
TEST(ReplyDecoding, TimeSyncNeedsFirmware104) {
    const std::vector<uint8_t> data{1, 0xFE, 0x10, 0x00, 0xFF, 0xFF};
    const TTimeSyncView newer = TimeSyncView(Reply(data), 104);
    EXPECT_TRUE(newer.enabled);
    EXPECT_EQ(newer.zone, QStringLiteral("-2"));
    EXPECT_EQ(newer.lower, QStringLiteral("16"));
    EXPECT_EQ(newer.upper, QStringLiteral("65535"));
    EXPECT_EQ(TimeSyncView(Reply({0, 5, 0, 0, 0, 0}), 200).zone, QStringLiteral("+5"));

    // Below firmware 104 the bytes are ignored. The view reports sync disabled, zone "+3" and both
    // limits "0".
    const TTimeSyncView older = TimeSyncView(Reply(data), 103);
    EXPECT_FALSE(older.enabled);
    EXPECT_EQ(older.zone, QStringLiteral("+3"));
    EXPECT_EQ(older.lower, QStringLiteral("0"));
    EXPECT_EQ(older.upper, QStringLiteral("0"));
}

TEST(ReplyDecoding, SensorItemOfEachStep) {
    // Steps 29 to 36 give items 1 to 8, step 39 gives item 10 and step 40 gives item 11. Steps 28,
    // 37, 38 and 41 give 0.
    const int expected[][2] = {{29, 1}, {30, 2},  {31, 3},  {32, 4}, {33, 5}, {34, 6}, {35, 7},
                               {36, 8}, {39, 10}, {40, 11}, {28, 0}, {37, 0}, {38, 0}, {41, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(SensorItemOfStep(e[0]), e[1]) << e[0];
}

// A port that only holds a reply, as the link leaves it after a read.
class PageStepsTest : public FormFixture {
protected:
    // Shows the step as the window does for a reply carrying `data`.
    void ShowStep(int step, const std::vector<uint8_t>& data) {
        // The payload is placed after four zero bytes and followed by two more, so the displayed
        // data starts at offset 4.
        TReplyCopy reply;
        reply.bytes.assign(4, 0);
        reply.bytes.insert(reply.bytes.end(), data.begin(), data.end());
        reply.bytes.insert(reply.bytes.end(), {0, 0});
        Form().Show(UiShowConfigStep, step, reply);
    }
    // Identity and Counter both forward to ShowStep; they only name the kind of step a test shows.
    void Identity(int step, const std::vector<uint8_t>& data) { ShowStep(step, data); }
    void Counter(int step, const std::vector<uint8_t>& data) { ShowStep(step, data); }
};

TEST_F(PageStepsTest, DeviceAndTimeSteps) {
    TDevicePage& device = *Form().devicePage;
    TTimePage& time = *Form().timePage;
    // Each step fills its own page field. A step whose payload is shorter than the field reads the
    // missing bytes as zero.
    Identity(16, {0x05, 0x05});
    Identity(17, {'1', '.', '0', '4'});
    Identity(18, {'K', 'V', 'T', 0});
    Identity(19, {9, 7, 14, 25, 3, 24});
    Identity(20, {'0', '0', '1', '2', '0', '0'});
    // Showing serial "001200" runs the serial's change handler, which sets the address to 100 from
    // "00". Step 21 then overwrites it with 17.
    EXPECT_EQ(device.DeviceNetAdrEdit->text(), QStringLiteral("100")); // change event ran
    Identity(21, {17});
    Identity(22, {'u', 0, 'v'});
    Identity(23, {9, 7, 14, 25, 3, 24});
    Identity(24, {0x10, 0x27, 0, 0x80});
    Identity(25, {0, 0, 2, 31, 3, 24});
    Identity(26, {0, 0, 3, 27, 10});

    EXPECT_EQ(device.DeviceIDEdit->text(), QStringLiteral("0505"));
    EXPECT_EQ(device.DeviceSoftVerEdit->text(), QStringLiteral("1.04"));
    EXPECT_EQ(device.DeviceTypeEdit->text(), QStringLiteral("KVT"));
    EXPECT_EQ(device.DeviceAssemblyDataEdit->text(), QStringLiteral("25-03-2024"));
    EXPECT_EQ(device.DeviceSerialNumberEdit->text(), QStringLiteral("001200"));
    EXPECT_EQ(device.DeviceNetAdrEdit->text(), QStringLiteral("17"));
    EXPECT_EQ(device.DeviceUserIDEdit->text(), QStringLiteral("u"));
    EXPECT_EQ(time.CurrentTimeEdit->text(), QStringLiteral("25-03-2024 14:07:09"));
    // {0x10, 0x27, 0, 0x80} reads little-endian as 0x80002710 = 2147483648 + 10000 = 2147493648,
    // printed unsigned.
    EXPECT_EQ(time.WorkingTimeEdit->text(), QStringLiteral("2147493648"));
    EXPECT_EQ(time.DaylightBeginEdit->text(), QStringLiteral("31-03-2024 02:00:00"));
    // Step 26 carries only five bytes, so the missing year byte reads as 0 and shows as 2000.
    EXPECT_EQ(time.DaylightEndEdit->text(), QStringLiteral("27-10-2000 03:00:00"));
}

// Step 44 is decoded through TimeSyncView with config.firmwareVersion, so the same bytes give
// different page texts at 104 and 103.
TEST_F(PageStepsTest, TimeSyncStepFollowsTheFirmware) {
    TTimePage& time = *Form().timePage;
    Form().config.firmwareVersion = 104;
    Identity(44, {1, 0xFE, 30, 0, 0x2C, 0x01});
    EXPECT_TRUE(time.cbTimeSync->isChecked());
    EXPECT_EQ(time.TimeZoneEdit->text(), QStringLiteral("-2"));
    EXPECT_EQ(time.LowerLimitEdit->text(), QStringLiteral("30"));
    EXPECT_EQ(time.UpperLimitEdit->text(), QStringLiteral("300"));

    Form().config.firmwareVersion = 103;
    Identity(44, {1, 0xFE, 30, 0, 0x2C, 0x01});
    EXPECT_FALSE(time.cbTimeSync->isChecked());
    EXPECT_EQ(time.TimeZoneEdit->text(), QStringLiteral("+3"));
    EXPECT_EQ(time.LowerLimitEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(time.UpperLimitEdit->text(), QStringLiteral("0"));
}

// Step 27 carries the difference, counter 1 and counter 2 as 32-bit words. Step 37 carries the
// counter 1 maximum, where 0x0F4240 = 1000000. Step 28 carries the weight multiplier 10 and
// divider 3. Below firmware 103, counter 2's maximum and weights copy counter 1's and their edits
// are disabled.
TEST_F(PageStepsTest, CounterTwoMirrorsCounterOneBelowFirmware103) {
    TCountersPage& page = *Form().countersPage;
    Form().config.firmwareVersion = 102;
    Counter(27, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0});
    Counter(37, {0x40, 0x42, 0x0F, 0x00});
    Counter(28, {10, 0, 0, 0, 3, 0, 0, 0});
    EXPECT_EQ(page.DifferenceEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(page.Counter1Edit->text(), QStringLiteral("4294967295"));
    EXPECT_EQ(page.Counter2Edit->text(), QStringLiteral("2"));
    EXPECT_EQ(page.MaxCounter1Edit->text(), QStringLiteral("1000000"));
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("1000000"));
    EXPECT_EQ(page.Pulse2WeightMulEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(page.Pulse2WeightDivEdit->text(), QStringLiteral("3"));
    EXPECT_FALSE(page.MaxCounter2Edit->isEnabled());
    EXPECT_FALSE(page.Pulse2WeightMulEdit->isEnabled());
    EXPECT_FALSE(page.Pulse2WeightDivEdit->isEnabled());

    // A read at 103 or more gives counter 2 its own values and enables the edits again.
    Form().config.firmwareVersion = 103;
    // At 103, steps 37 and 28 update counter 1 only. Counter 2's maximum still shows 1000000 until
    // its own step arrives.
    Counter(37, {5, 0, 0, 0});
    Counter(28, {7, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("1000000"));
    // Step 41 gives counter 2's maximum and step 42 its multiplier and divider, and the edits are
    // enabled again.
    Counter(41, {6, 0, 0, 0});
    Counter(42, {8, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("6"));
    EXPECT_EQ(page.Pulse2WeightMulEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(page.Pulse2WeightDivEdit->text(), QStringLiteral("2"));
    EXPECT_TRUE(page.MaxCounter2Edit->isEnabled());
    EXPECT_TRUE(page.Pulse2WeightMulEdit->isEnabled());
    EXPECT_TRUE(page.Pulse2WeightDivEdit->isEnabled());

    // Step 43 with no data makes counter 2 copy counter 1's current values, 5 and 7, and disables
    // its edit again.
    Counter(43, {});
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("5"));
    EXPECT_EQ(page.Pulse2WeightMulEdit->text(), QStringLiteral("7"));
    EXPECT_FALSE(page.MaxCounter2Edit->isEnabled());
}

TEST_F(PageStepsTest, TimingAndBatterySteps) {
    TTimeoutsPage& timeouts = *Form().timeoutsPage;
    TBatteryPage& battery = *Form().batteryPage;
    // Timing values are little-endian 16-bit. 0xE803 gives 1000, and {0xFF, 0xFF, 0xAA} gives
    // 65535, ignoring the third byte.
    Counter(32, {12, 0});
    Counter(40, {7, 0});
    Counter(39, {0xE8, 0x03});
    Counter(29, {0xFF, 0xFF, 0xAA});
    EXPECT_EQ(timeouts.DelayBetweenEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(timeouts.NoiseFilterEdit->text(), QStringLiteral("7"));
    EXPECT_EQ(timeouts.DeactivatedPollingPeriodEdit->text(), QStringLiteral("1000"));
    EXPECT_EQ(timeouts.PollingPeriodEdit->text(), QStringLiteral("65535"));
    // A five-digit value is shown whole even where typing is limited to four digits.
    Counter(40, {0x39, 0x30});
    EXPECT_EQ(timeouts.NoiseFilterEdit->text(), QStringLiteral("12345"));

    std::vector<uint8_t> block(24, 0);
    // Six little-endian 32-bit words are packed into 24 bytes. The checks read words 0, 1, 3 and 4
    // back as battery 1 and battery 2 maximum and current.
    const uint32_t words[6] = {1200000, 1100000, 0xFFFFFFFF, 17000000, 16000000, 5};
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            block[i * 4 + b] = uint8_t(words[i] >> (8 * b));
    Counter(38, block);
    EXPECT_EQ(battery.Battery1MaxEdit->currentText(), QStringLiteral("1200000"));
    EXPECT_EQ(battery.Battery1CurEdit->text(), QStringLiteral("1100000"));
    EXPECT_EQ(battery.Battery2MaxEdit->currentText(), QStringLiteral("17000000"));
    EXPECT_EQ(battery.Battery2CurEdit->text(), QStringLiteral("16000000"));
}

} // namespace
