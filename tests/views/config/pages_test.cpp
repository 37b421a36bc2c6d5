// Encoders of the Device, Time, Battery, Counters and Timeouts pages on real widgets: what they
// put into the configuration image, what they show back and the check box rules.

#include "core/session/DateTimeText.h"
#include "core/text/Language.h"
#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using PagesTest = FormFixture;

// The Device encoder turns "5.6.24 13:14:15" into bytes ordered seconds, minutes, hours, day,
// month and year minus 2000, then shows only the date back as "05-06-2024". The 22-character
// serial is cut to its first 16 characters. Address 300 is kept as typed. The device flags stay 0
// while cbSetDevice is clear.
TEST_F(PagesTest, DeviceEncoderNormalisesAndFillsTheDeviceBlock) {
    TDevicePage& page = *Form().devicePage;
    TConfigImage& config = Form().config;
    page.DeviceAssemblyDataEdit->setText(QStringLiteral("5.6.24 13:14:15"));
    page.DeviceSerialNumberEdit->setText(QStringLiteral("SN-0123456789ABCDEF-XY"));
    page.DeviceUserIDEdit->setText(QStringLiteral("user"));
    page.DeviceNetAdrEdit->setText(QStringLiteral("300"));

    page.DeviceBtnClick(false);

    EXPECT_EQ(config.manufactureDate, (TDateTimeBytes{15, 14, 13, 5, 6, 24}));
    EXPECT_EQ(page.DeviceAssemblyDataEdit->text(), QStringLiteral("05-06-2024"));
    EXPECT_STREQ(config.serialNumber.data(), "SN-0123456789ABC");
    EXPECT_STREQ(config.userId.data(), "user");
    EXPECT_EQ(config.netAddress, 300);
    EXPECT_EQ(page.DeviceNetAdrEdit->text(), QStringLiteral("300"));
    EXPECT_EQ(config.deviceFlags, 0u);

    // With cbSetDevice ticked the flags become 1. Text that is not a number stores address 0 and
    // rewrites the edit to "0".
    page.cbSetDevice->setChecked(true);
    page.DeviceNetAdrEdit->setText(QStringLiteral("no number"));
    page.DeviceBtnClick(false);
    EXPECT_EQ(config.deviceFlags, 1u);
    EXPECT_EQ(config.netAddress, 0);
    EXPECT_EQ(page.DeviceNetAdrEdit->text(), QStringLiteral("0"));
}

// With cbSetManufDate ticked, the typed date is replaced by the PC clock at the moment of the
// click. The stored bytes must therefore fall between readings taken just before and just after
// it.
TEST_F(PagesTest, ManufactureDateFromThePcClockKeepsItsTimeButShowsTheDate) {
    TDevicePage& page = *Form().devicePage;
    page.cbSetManufDate->setChecked(true);
    page.DeviceAssemblyDataEdit->setText(QStringLiteral("01-01-2001"));
    const QDateTime before = QDateTime::currentDateTime();
    page.DeviceBtnClick(false);
    const QDateTime after = QDateTime::currentDateTime();

    const TDateTimeBytes& stored = Form().config.manufactureDate;
    const TDateTimeBytes low = DateTimeBytesOf(before);
    const TDateTimeBytes high = DateTimeBytesOf(after);
    // Compare most significant first: year, month, day, hours, minutes, seconds.
    const auto key = [](const TDateTimeBytes& b) {
        return std::array<uint8_t, 6>{b[5], b[4], b[3], b[2], b[1], b[0]};
    };
    EXPECT_LE(key(low), key(stored));
    EXPECT_LE(key(stored), key(high));
    // The whole clock is stored, but the edit keeps only the first 10 characters of the text,
    // which is the date part.
    EXPECT_EQ(page.DeviceAssemblyDataEdit->text(), DateTimeToText(stored).left(10));
}

// Each case resets the address to "99" first, so any address other than 99 came from the serial's
// change handler. Two trailing digits give the address, and "00" gives 100 ("KVT1200" -> "100"). A
// non-digit ending, a single character or an empty serial leaves "99" alone.
TEST_F(PagesTest, SerialNumberEndingInTwoDigitsGivesTheNetworkAddress) {
    TDevicePage& page = *Form().devicePage;
    const struct {
        const char* serial;
        const char* address;
    } cases[] = {{"KVT0007", "7"},  {"KVT0042", "42"}, {"KVT1200", "100"}, {"99", "99"},
                 {"KVT004A", "99"}, {"7", "99"},       {"", "99"}};
    for (const auto& c : cases) {
        page.DeviceNetAdrEdit->setText(QStringLiteral("99"));
        page.DeviceSerialNumberEdit->setText(QString::fromLatin1(c.serial));
        EXPECT_EQ(page.DeviceNetAdrEdit->text(), QString::fromLatin1(c.address)) << c.serial;
    }
}

// The zone is stored in one byte of timeSync[1] and shown with an explicit sign. "-2" is stored as
// 0xFE. "200" is stored as 0xC8 and shown as -56, since 200 - 256 = -56. Empty or non-numeric text
// falls back to +3.
TEST_F(PagesTest, TimeZoneIsShownWithItsSign) {
    TTimePage& page = *Form().timePage;
    const struct {
        const char* typed;
        const char* shown;
        uint8_t stored;
    } cases[] = {{"-2", "-2", 0xFE}, {"5", "+5", 5}, {"200", "-56", 0xC8},
                 {"", "+3", 3},      {"x", "+3", 3}, {"0", "+0", 0}};
    for (const auto& c : cases) {
        page.TimeZoneEdit->setText(QString::fromLatin1(c.typed));
        page.TimeBtnClick(false);
        EXPECT_EQ(page.TimeZoneEdit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(Form().config.timeSync[1], c.stored) << c.typed;
    }
}

// Encodes every part of the Time page at once. This checks parsing, range wrapping and the
// fallback for a date that cannot be parsed.
TEST_F(PagesTest, TimeEncoderFillsClockSyncAndDaylightSaving) {
    TTimePage& page = *Form().timePage;
    TConfigImage& config = Form().config;
    page.CurrentTimeEdit->setText(QStringLiteral("25.03.2024 14:07:09"));
    page.cbTimeSync->setChecked(true);
    page.LowerLimitEdit->setText(QStringLiteral("70000"));
    page.UpperLimitEdit->setText(QStringLiteral("600"));
    page.DaylightBeginEdit->setText(QStringLiteral("31-03-24 2:00:00"));
    page.DaylightEndEdit->setText(QStringLiteral("rubbish"));

    page.TimeBtnClick(false);

    EXPECT_EQ(config.currentTime, (TDateTimeBytes{9, 7, 14, 25, 3, 24}));
    EXPECT_EQ(page.CurrentTimeEdit->text(), QStringLiteral("25-03-2024 14:07:09"));
    // timeSync is laid out as enable, zone (default 3), lower limit and upper limit, each limit
    // little-endian 16-bit. 70000 wraps to 70000 - 65536 = 4464 = 0x1170, giving 0x70, 0x11. 600 =
    // 0x0258 gives 0x58, 0x02.
    EXPECT_EQ(config.timeSync, (std::array<uint8_t, 6>{1, 3, 0x70, 0x11, 0x58, 0x02}));
    EXPECT_EQ(page.LowerLimitEdit->text(), QStringLiteral("4464"));
    EXPECT_EQ(page.UpperLimitEdit->text(), QStringLiteral("600"));
    // The two-digit year and single-digit hour in "31-03-24 2:00:00" are accepted and shown back
    // in full form.
    EXPECT_EQ(config.daylightBegin, (TDateTimeBytes{0, 0, 2, 31, 3, 24}));
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("31-03-2024 02:00:00"));
    // "rubbish" leaves all six bytes zero, which is shown as "00-00-2000 00:00:00".
    EXPECT_EQ(config.daylightEnd, (TDateTimeBytes{}));
    EXPECT_EQ(page.DaylightEndEdit->text(), QStringLiteral("00-00-2000 00:00:00"));
    // With no clock or daylight-saving box ticked, only TimeAlways is set.
    EXPECT_EQ(config.timeFlags, uint32_t(TimeAlways));
}

// cbCurrentTime and cbCurrentPCTime exclude each other, and each adds its own clock flag to
// TimeAlways. flags() re-runs the encoder so every check reads freshly encoded flags.
TEST_F(PagesTest, TimeFlagsFollowTheExclusiveBoxes) {
    TTimePage& page = *Form().timePage;
    const auto flags = [&] {
        page.TimeBtnClick(false);
        return Form().config.timeFlags;
    };
    page.cbCurrentTime->setChecked(true);
    EXPECT_EQ(flags(), uint32_t(TimeAlways | TimeSetPageClock));
    page.cbCurrentPCTime->setChecked(true);
    EXPECT_FALSE(page.cbCurrentTime->isChecked());
    EXPECT_EQ(flags(), uint32_t(TimeAlways | TimeSetPcClock));
    page.cbCurrentTime->setChecked(true);
    EXPECT_FALSE(page.cbCurrentPCTime->isChecked());

    // cbSetDS keeps whatever dates the user typed and adds TimeSetDsDates.
    page.DaylightBeginEdit->setText(QStringLiteral("01-04-2024 02:00:00"));
    page.cbSetDS->setChecked(true);
    EXPECT_EQ(flags(), uint32_t(TimeAlways | TimeSetPageClock | TimeSetDsDates));
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("01-04-2024 02:00:00"));

    // cbDisableDS unticks cbSetDS and fills fixed dates. The year byte counts from 2000, so 2100
    // is stored as 100.
    page.cbDisableDS->setChecked(true);
    EXPECT_FALSE(page.cbSetDS->isChecked());
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("25-03-2000 02:00:00"));
    EXPECT_EQ(page.DaylightEndEdit->text(), QStringLiteral("30-10-2100 03:00:00"));
    EXPECT_EQ(flags(), uint32_t(TimeAlways | TimeSetPageClock | TimeDisableDs));
    EXPECT_EQ(Form().config.daylightBegin, (TDateTimeBytes{0, 0, 2, 25, 3, 0}));
    EXPECT_EQ(Form().config.daylightEnd, (TDateTimeBytes{0, 0, 3, 30, 10, 100}));

    // cbAutoDS unticks cbDisableDS and clears both dates to all-zero bytes.
    page.cbAutoDS->setChecked(true);
    EXPECT_FALSE(page.cbDisableDS->isChecked());
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("00-00-2000 00:00:00"));
    EXPECT_EQ(page.DaylightEndEdit->text(), QStringLiteral("00-00-2000 00:00:00"));
    EXPECT_EQ(flags(), uint32_t(TimeAlways | TimeSetPageClock | TimeAutoDs));

    // Unchecking changes nothing else.
    page.DaylightBeginEdit->setText(QStringLiteral("02-04-2024 02:00:00"));
    page.cbAutoDS->setChecked(false);
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("02-04-2024 02:00:00"));
    page.cbCurrentTime->setChecked(false);
    EXPECT_EQ(flags(), uint32_t(TimeAlways));
}

// Battery maximums sit in editable combo boxes and the current charges in line edits.
TEST_F(PagesTest, BatteryDefaultsAndTheNewBatteryBox) {
    TBatteryPage& page = *Form().batteryPage;
    TConfigImage& config = Form().config;
    // The window's first start loads the configuration keys' defaults into the page.
    EXPECT_EQ(page.Battery1MaxEdit->currentText(), QStringLiteral("1200000"));

    // An empty current charge is filled from the maximum, both in the image and in the edit. The
    // flags stay 0 while neither box is ticked.
    page.Battery1MaxEdit->setCurrentText(QStringLiteral("6000000"));
    page.Battery1CurEdit->clear();
    page.BatteryBtnClick(false);
    EXPECT_EQ(config.battery1Max, 6000000u);
    EXPECT_EQ(config.battery1Current, 6000000u); // empty current: the maximum
    EXPECT_EQ(page.Battery1CurEdit->text(), QStringLiteral("6000000"));
    EXPECT_EQ(config.batteryFlags, 0u);

    // Text that is not a number falls back to 1200000 for battery 1, and an empty battery 2
    // maximum falls back to 17000000. "-1" is kept as the 32-bit pattern 4294967295.
    page.Battery1MaxEdit->setCurrentText(QStringLiteral("lots"));
    page.Battery2MaxEdit->setCurrentText(QString());
    page.Battery1CurEdit->setText(QStringLiteral("-1"));
    page.Battery2CurEdit->clear();
    page.cbBattery->setChecked(true);
    page.BatteryBtnClick(false);
    EXPECT_EQ(config.battery1Max, 1200000u);
    EXPECT_EQ(page.Battery1MaxEdit->currentText(), QStringLiteral("1200000"));
    EXPECT_EQ(config.battery1Current, 4294967295u);
    EXPECT_EQ(page.Battery1CurEdit->text(), QStringLiteral("4294967295"));
    EXPECT_EQ(config.battery2Max, 17000000u);
    EXPECT_EQ(config.battery2Current, 17000000u);
    EXPECT_EQ(config.batteryFlags, uint32_t(BatterySet));

    // cbBattery and cbBatteryNew exclude each other, and each sets its own flag.
    page.cbBatteryNew->setChecked(true);
    EXPECT_FALSE(page.cbBattery->isChecked());
    page.BatteryBtnClick(false);
    EXPECT_EQ(config.batteryFlags, uint32_t(BatteryNew));
    page.cbBattery->setChecked(true);
    EXPECT_FALSE(page.cbBatteryNew->isChecked());
}

// Counters are unsigned 32-bit values. "-1" keeps its bit pattern as 4294967295, and 99999999999
// keeps only its low 32 bits.
TEST_F(PagesTest, CountersEncoderKeepsTheBitPatternAndDefaults) {
    TCountersPage& page = *Form().countersPage;
    TConfigImage& config = Form().config;
    page.Counter1Edit->setText(QStringLiteral("-1"));
    page.Counter2Edit->setText(QStringLiteral("123"));
    page.MaxCounter1Edit->setText(QStringLiteral("99999999999"));
    page.Pulse2WeightDivEdit->setText(QStringLiteral("10"));

    page.CountersBtnClick(false);

    EXPECT_EQ(config.counter1, 4294967295u);
    EXPECT_EQ(page.Counter1Edit->text(), QStringLiteral("4294967295"));
    EXPECT_EQ(config.counter2, 123u);
    EXPECT_EQ(config.counter1Max, uint32_t(99999999999ull & 0xFFFFFFFF));
    // Empty fields default differently: a counter maximum becomes 0, and a weight multiplier or
    // divider becomes 1. The one typed divider, 10, is kept.
    EXPECT_EQ(config.counter2Max, 0u);
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("0"));
    EXPECT_EQ(config.weight1Multiplier, 1u);
    EXPECT_EQ(config.weight1Divider, 1u);
    EXPECT_EQ(config.weight2Multiplier, 1u);
    EXPECT_EQ(config.weight2Divider, 10u);
    EXPECT_EQ(page.Pulse1WeightMulEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(config.countersFlags, 0u);
    // The counters flags are 0 until cbCounters is ticked, then 1.
    page.cbCounters->setChecked(true);
    page.CountersBtnClick(false);
    EXPECT_EQ(config.countersFlags, 1u);
}

// Only NoiseFilterEdit and DelayBetweenEdit are typed here; the other eight values are the page's
// defaults. Noise filter 70000 wraps to 16 bits as 4464.
TEST_F(PagesTest, TimeoutsEncoderUsesTheImageOrderAndDefaults) {
    TTimeoutsPage& page = *Form().timeoutsPage;
    TConfigImage& config = Form().config;
    page.NoiseFilterEdit->setText(QStringLiteral("70000"));
    page.DelayBetweenEdit->setText(QStringLiteral("12"));

    page.TimeoutsBtnClick(false);

    // Items 1, 10, 2, 3, 4, 11, 5, 6, 7, 8.
    EXPECT_EQ(config.sensorTiming,
              (std::array<uint16_t, 10>{375, 1000, 5, 5, 12, 4464, 3, 300, 10, 30}));
    // The wrapped value is written back into the edit, and the default polling period is shown as
    // well.
    EXPECT_EQ(page.NoiseFilterEdit->text(), QStringLiteral("4464"));
    EXPECT_EQ(page.PollingPeriodEdit->text(), QStringLiteral("375"));
    EXPECT_EQ(config.sensorTimingFlags, 1u);

    // Only three edits show; the others still carry their values.
    for (int k : {1, 2, 3, 4, 5, 6, 10})
        EXPECT_TRUE(page.EditOfItem(k)->isHidden()) << k;
    for (int k : {7, 8, 11})
        EXPECT_FALSE(page.EditOfItem(k)->isHidden()) << k;
    // Item 9 has no edit at all, so EditOfItem gives null for it.
    EXPECT_EQ(page.EditOfItem(9), nullptr);
}

// ShowData copies TBatteryData into the widgets and TakeData copies the widgets back. Ticking
// cbBatteryNew clears cbBattery, so TakeData records set false and replaced true. A field left
// untouched, such as battery1Current, comes back unchanged.
TEST_F(PagesTest, BatteryControlsShowTheirPageDataAndTakeItBack) {
    TBatteryPage& page = *Form().batteryPage;
    TBatteryData& data = Form().session.pages.battery;
    data.battery1Max = QStringLiteral("1");
    data.battery1Current = QStringLiteral("2");
    data.battery2Max = QStringLiteral("3");
    data.battery2Current = QStringLiteral("4");
    data.set = true;
    data.replaced = false;
    page.ShowData();
    EXPECT_EQ(page.Battery1MaxEdit->currentText(), QStringLiteral("1"));
    EXPECT_EQ(page.Battery2CurEdit->text(), QStringLiteral("4"));
    EXPECT_TRUE(page.cbBattery->isChecked());
    page.cbBatteryNew->setChecked(true); // unticks the other box
    page.Battery2MaxEdit->setCurrentText(QStringLiteral("9"));
    page.TakeData();
    EXPECT_FALSE(data.set);
    EXPECT_TRUE(data.replaced);
    EXPECT_EQ(data.battery2Max, QStringLiteral("9"));
    EXPECT_EQ(data.battery1Current, QStringLiteral("2"));
}

// ShowData fills the counter edits and cbCounters from TCountersData.
TEST_F(PagesTest, CountersControlsShowTheirPageDataAndTakeItBack) {
    TCountersPage& page = *Form().countersPage;
    TCountersData& data = Form().session.pages.counters;
    data.counter1 = QStringLiteral("11");
    data.difference = QStringLiteral("5");
    data.weight2Divider = QStringLiteral("8");
    data.set = true;
    page.ShowData();
    EXPECT_EQ(page.Counter1Edit->text(), QStringLiteral("11"));
    EXPECT_EQ(page.DifferenceEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(page.Pulse2WeightDivEdit->text(), QStringLiteral("8"));
    EXPECT_TRUE(page.cbCounters->isChecked());
    page.MaxCounter1Edit->setText(QStringLiteral("99"));
    // MirrorMax1 copies the counter 1 maximum into both data.max2 and MaxCounter2Edit, then
    // disables that edit.
    page.MirrorMax1();
    EXPECT_EQ(data.max2, QStringLiteral("99"));
    EXPECT_EQ(page.MaxCounter2Edit->text(), QStringLiteral("99"));
    EXPECT_FALSE(page.MaxCounter2Edit->isEnabled());
}

// Order matters in ShowData. Ticking cbDisableDS fills its preset dates first, and the data's own
// dates then overwrite them.
TEST_F(PagesTest, TimeControlsShowTheirPageDataAndTakeItBack) {
    TTimePage& page = *Form().timePage;
    TTimeData& data = Form().session.pages.time;
    data.currentTime = QStringLiteral("01-02-2024 03:04:05");
    data.timeZone = QStringLiteral("-1");
    data.disableDs = true; // ticking it fills preset dates, which the data's then replace
    data.daylightBegin = QStringLiteral("31-03-2024 02:00:00");
    data.daylightEnd = QStringLiteral("27-10-2024 03:00:00");
    page.ShowData();
    EXPECT_EQ(page.CurrentTimeEdit->text(), QStringLiteral("01-02-2024 03:04:05"));
    EXPECT_EQ(page.TimeZoneEdit->text(), QStringLiteral("-1"));
    EXPECT_TRUE(page.cbDisableDS->isChecked());
    EXPECT_EQ(page.DaylightBeginEdit->text(), QStringLiteral("31-03-2024 02:00:00"));
    EXPECT_EQ(page.DaylightEndEdit->text(), QStringLiteral("27-10-2024 03:00:00"));
    // Ticking cbAutoDS afterwards clears cbDisableDS and zeroes the dates. TakeData records that
    // state, not what ShowData showed.
    page.cbAutoDS->setChecked(true); // unticks the others and fills its own presets
    page.TakeData();
    EXPECT_FALSE(data.disableDs);
    EXPECT_TRUE(data.autoDs);
    EXPECT_EQ(data.daylightBegin, QStringLiteral("00-00-2000 00:00:00"));
}

// data.timing is indexed in image order, and kSensorTimingItems gives the item number at each
// index. Value 100 + i must therefore reach the edit of the item at index i.
TEST_F(PagesTest, TimeoutsWidgetsShowTheirPageDataAndTakeItBack) {
    TTimeoutsPage& page = *Form().timeoutsPage;
    TTimeoutsData& data = Form().session.pages.timeouts;
    for (size_t i = 0; i < data.timing.size(); ++i)
        data.timing[i] = QString::number(100 + i);
    page.ShowData();
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        EXPECT_EQ(page.EditOfItem(kSensorTimingItems[i])->text(), QString::number(100 + i));
    page.NoiseFilterEdit->setText(QStringLiteral("7"));
    page.TakeData();
    // SensorTimingIndex(11) maps the noise filter item back to its index in data.timing. The other
    // entries keep their shown values.
    EXPECT_EQ(data.timing[size_t(SensorTimingIndex(11))], QStringLiteral("7"));
    EXPECT_EQ(data.timing[0], QStringLiteral("100"));
}

// With no box ticked, a write button only normalises its page's texts. "-1" in the 16-bit address
// becomes 65535 and the empty counter becomes "0". The simulated module must see no request.
TEST_F(PagesTest, WriteButtonsWithoutTheirBoxOnlyNormalise) {
    TMainForm& form = Form();
    form.devicePage->DeviceNetAdrEdit->setText(QStringLiteral("-1"));
    form.devicePage->DeviceBtn->click();
    form.batteryPage->BatteryBtn->click();
    form.countersPage->CountersBtn->click();
    EXPECT_EQ(form.devicePage->DeviceNetAdrEdit->text(), QStringLiteral("65535"));
    EXPECT_EQ(form.countersPage->Counter1Edit->text(), QStringLiteral("0"));
    // No operation ran: nothing reached the module.
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// Each write button is captioned "Write" in bold, and its tooltip names its page.
TEST_F(PagesTest, WriteButtonsCarryTheirTexts) {
    TMainForm& form = Form();
    const struct {
        QPushButton* button;
        const char* hint;
    } buttons[] = {{form.devicePage->DeviceBtn, "Write device config"},
                   {form.timePage->TimeBtn, "Write time config"},
                   {form.batteryPage->BatteryBtn, "Write batteries config"},
                   {form.countersPage->CountersBtn, "Write counters config"},
                   {form.timeoutsPage->TimeoutsBtn, "Write timeouts config"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QStringLiteral("Write"));
        EXPECT_TRUE(b.button->font().bold());
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint));
    }
    // Captions carry the unit and a trailing colon, and battery 2's label uses the micro and
    // middle-dot signs.
    EXPECT_EQ(form.timeoutsPage->NoiseFilterLabel->text(),
              QStringLiteral("Pulse noise filter, ms:"));
    EXPECT_EQ(form.batteryPage->Battery2Label->text(),
              QStringLiteral("Battery 2 (NBIOT), \u00b5A\u00b7h:"));
}

// Writes a language file into the fixture's directory. SelectLanguage then picks it by its name
// attribute, "Test", and ApplyTexts pushes its texts onto the pages.
TEST_F(PagesTest, LanguageTextsKeepThePagesDecorations) {
    QFile file(dir.filePath(QStringLiteral("test.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<doc app="kvt-nbiot" id="language" ver="1.0" name="Test">
  <MainForm>
    <NoiseFilterLabelCaption text="Filtr"/>
    <TimeZoneEditHint text="Zona"/>
    <DeviceBtnCaption text="Zapis"/>
  </MainForm>
</doc>
)");
    file.close();
    TMainForm& form = Form();
    form.language->SelectLanguage(QStringLiteral("Test"));
    form.ApplyTexts();
    // The file's caption lacks the colon; ApplyTexts adds it.
    EXPECT_EQ(form.timeoutsPage->NoiseFilterLabel->text(), QStringLiteral("Filtr:"));
    // The hint, then what the field holds on a line of its own.
    EXPECT_EQ(form.timePage->TimeZoneEdit->toolTip(),
              QStringLiteral("Zona\nAllowed: -128") + QChar(0x2013) + QStringLiteral("127"));
    // A button caption is used exactly as the file gives it.
    EXPECT_EQ(form.devicePage->DeviceBtn->text(), QStringLiteral("Zapis"));
    // Keys the file lacks keep their English defaults.
    EXPECT_EQ(form.timeoutsPage->OptoOnTimeoutLabel->text(),
              QStringLiteral("Opto turn-on timeout, s:"));
}

} // namespace
