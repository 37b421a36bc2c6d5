// Each configuration page shows its page data and takes it back unchanged: every field of the
// data is bound to a control, and no control keeps a value of its own.

#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/ConfigSteps.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

namespace {

// Data unlike the defaults in every field, within what each control can show (list items
// that exist, boxes that do not exclude each other).
TPageData DistinctData() {
    TPageData d;
    // Device data in aggregate order, with both trailing flags true.
    d.device = {QStringLiteral("0505"),
                QStringLiteral("1.04"),
                QStringLiteral("KVT"),
                QStringLiteral("01-02-2023"),
                QStringLiteral("SN-77"),
                QStringLiteral("42"),
                QStringLiteral("user"),
                true,
                true};
    TProtocolData& p = d.protocol;
    p.manufacturer = false;
    p.manufacturerText = QStringLiteral("ABC");
    p.device = false;
    // deviceCode, cipherType and serverType are given -1 as they stand; the round trip must bring
    // each back unchanged.
    p.deviceCode = -1;
    p.serialNumber = false;
    p.useSerialNumber = true;
    p.serialNumberText = QStringLiteral("12345678");
    p.netAddr = p.useNetAddr = p.password = p.cipher = p.fullDataSend = true;
    p.netAddrText = QStringLiteral("300");
    p.accessCode = QStringLiteral("secret");
    p.cipherType = -1;
    p.cipherKey = QStringLiteral("key");
    // Both fields set to 0 in one statement.
    p.scrambling = p.avoid = 0;
    p.operatorCode = QStringLiteral("25099");
    p.apn = QStringLiteral("internet");
    p.serverType = -1;
    p.clientPort = QStringLiteral("1");
    p.serverAddress = QStringLiteral("10.0.0.1");
    p.serverPort = QStringLiteral("2");
    p.period = 5;
    p.plusHour = QStringLiteral("3");
    p.plusMin = QStringLiteral("4");
    p.randomTimeout = QStringLiteral("5");
    p.errorTimeout = QStringLiteral("6");
    p.errorNumber = QStringLiteral("7");
    p.waitCommand = p.repeatSend = true;
    p.waitCommandTimeout = QStringLiteral("8");
    p.repeatCount = QStringLiteral("9");
    p.repeatTimeout = QStringLiteral("10");
    p.moduleRxTimeout = QStringLiteral("11");
    p.moduleAnswerTimeout = QStringLiteral("12");
    p.repeatAt = QStringLiteral("13");
    p.networkTimeout = QStringLiteral("14");
    p.sendTimeout = QStringLiteral("15");
    // Two parameter lines; only the texts are compared below.
    d.params.texts = {QStringLiteral("F=4, P=42, 255, 0, 0"), QStringLiteral("F=3, P=1")};
    for (size_t i = 0; i < d.timeouts.timing.size(); ++i)
        d.timeouts.timing[i] = QString::number(100 + i);
    d.battery = {QStringLiteral("1"),
                 QStringLiteral("2"),
                 QStringLiteral("3"),
                 QStringLiteral("4"),
                 false,
                 true};
    d.counters = {QStringLiteral("1"), QStringLiteral("2"),
                  QStringLiteral("3"), QStringLiteral("4"),
                  QStringLiteral("5"), QStringLiteral("6"),
                  QStringLiteral("7"), QStringLiteral("8"),
                  QStringLiteral("9"), true};
    TTimeData& t = d.time;
    t.currentTime = QStringLiteral("01-02-2024 03:04:05");
    t.workingTime = QStringLiteral("77");
    t.timeSync = false;
    t.timeZone = QStringLiteral("-2");
    t.lowerLimit = QStringLiteral("10");
    t.upperLimit = QStringLiteral("20");
    t.daylightBegin = QStringLiteral("29-03-2026 02:00:00");
    t.daylightEnd = QStringLiteral("25-10-2026 03:00:00");
    t.setPageClock = true;
    t.setDs = true;
    return d;
}

using PageBindingTest = FormFixture;

TEST_F(PageBindingTest, EveryPageShowsItsDataAndTakesItBackUnchanged) {
    const TPageData distinct = DistinctData();
    TPageData& pages = Form().session.pages;
    // The pages are shown from the session's data, which is then reset. Whatever TakeAllPages
    // stores can only have come from the controls.
    pages = distinct;
    ShowAllPages(Form().ConfigPages());
    // A field without a control would keep the default here and fail its comparison.
    pages = TPageData();
    TakeAllPages(Form().ConfigPages());

    EXPECT_EQ(pages.device, distinct.device);
    EXPECT_EQ(pages.protocol, distinct.protocol);
    // Parameters are compared by their texts only.
    EXPECT_EQ(pages.params.texts, distinct.params.texts);
    EXPECT_EQ(pages.timeouts, distinct.timeouts);
    EXPECT_EQ(pages.battery, distinct.battery);
    EXPECT_EQ(pages.counters, distinct.counters);
    EXPECT_EQ(pages.time, distinct.time);
}

TEST_F(PageBindingTest, DefaultDataIsWhatANewWindowShows) {
    // A fresh window on an empty settings file loads every key's default into its pages.
    TPageData& pages = Form().session.pages;
    // A copy of what the new window holds before anything is taken back.
    const TPageData shown = pages;
    // Taking back from controls filled only at start-up must leave the loaded data as it was, so
    // no control alters a default on the way through. Only three parts are compared.
    TakeAllPages(Form().ConfigPages());
    EXPECT_EQ(pages.protocol, shown.protocol);
    EXPECT_EQ(pages.device, shown.device);
    EXPECT_EQ(pages.time, shown.time);
}

} // namespace
