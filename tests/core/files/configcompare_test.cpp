// Configurations compared under their file keys: what each write sends by its check boxes and
// the firmware, what a comparison leaves out, and how secrets are shown.

#include "core/files/ConfigCompare.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/session/PageData.h"
#include "core/session/SessionRequests.h"

#include <gtest/gtest.h>

namespace {

// One case for KeysWrittenBy: the operation, the firmware version put on the image, a function
// that ticks page boxes before the call, keys that must be among the result and keys that must
// not. The name becomes the test's name, so it must stay unique and made of letters, digits and
// underscores.
struct TWrittenCase {
    const char* name;
    int operation;
    // Goes into image.firmwareVersion. The pairs at 102/103 and 103/104 show where the counter-two
    // keys and the time keys start to be sent.
    uint16_t firmware;
    // Runs on a freshly made TPageData, so a case starts from the boxes as constructed and changes
    // only what it sets.
    void (*tick)(TPageData& pages);
    // Checked by membership alone: the result may hold further keys not named here.
    std::initializer_list<const char*> sent;    // among the keys
    std::initializer_list<const char*> notSent; // none of them among the keys
};

// The tick for cases that test what an operation sends with no box touched.
void Nothing(TPageData&) {}

// With nothing ticked, a whole write still sends the protocol, timeouts, parameter list, device
// timeouts and time zone, but no serial number or counter weights. Ticking every box adds those,
// yet never the secrets, the live counters and clock, or the flag keys themselves. At firmware 103
// a time write sends nothing; before 103 the counters send only the first counter's keys.
const TWrittenCase kWrittenCases[] = {
    {"WholeWriteUnticked",
     OpWriteConfig,
     104,
     Nothing,
     {"Setting/Server/Port", "Timeout/Period", "Parameter/Hex/", "Device/Timeout/PollingPeriod",
      "Device/Time/TimeZone"},
     {"Device/Setting/SerialNumber", "Device/Setting/AssemblyData", "Counters/WeightMul1",
      "Device/Time/SummerTime", "Battery/Max1", "Device/Time/CurrentTime"}},
    {"WholeWriteNeverTheSecretsNorWhatTheModuleChanges",
     OpWriteConfig,
     104,
     [](TPageData& pages) {
         // The chained assignment ticks the device, counters and battery boxes at once.
         pages.device.setDevice = pages.counters.set = pages.battery.set = true;
         // Even with the PC clock box ticked, CurrentTime and PCTimeFlag stay out of the keys (see
         // notSent below).
         pages.time.setPcClock = true;
     },
     {"Device/Setting/SerialNumber", "Counters/Maximum1"},
     {"Setting/Password/Hex", "Setting/Cipher/Hex", "Counters/Counter1", "Counters/Difference",
      "Battery/Cur1", "Device/Time/CurrentTime", "Device/Time/WorkingTime",
      "Device/Setting/SetDevice", "Device/Time/PCTimeFlag", "Device/Setting/ID"}},
    {"DeviceSendsItsDateWithTheSerialNumber",
     OpSetDevice,
     104,
     [](TPageData& pages) { pages.device.setDevice = true; },
     {"Device/Setting/AssemblyData", "Device/Setting/SerialNumber", "Device/Setting/NetAdr",
      "Device/Setting/UserID"},
     {"Setting/Server/Port"}},
    {"DeviceDateBoxAloneSendsNothing",
     OpSetDevice,
     104,
     [](TPageData& pages) { pages.device.setManufactureDate = true; },
     {},
     {"Device/Setting/AssemblyData", "Device/Setting/SerialNumber"}},
    {"TimeSyncOnlyFrom104", OpSetTime, 103, Nothing, {}, {"Device/Time/TimeZone"}},
    {"DaylightDatesWhenSetOrDisabled",
     OpSetTime,
     104,
     [](TPageData& pages) { pages.time.setDs = true; },
     {"Device/Time/SummerTime", "Device/Time/WinterTime", "Device/Time/TimeZone"},
     {"Device/Time/SetDSFlag"}},
    {"DaylightDatesDisabled",
     OpSetTime,
     104,
     [](TPageData& pages) { pages.time.disableDs = true; },
     {"Device/Time/SummerTime"},
     {"Device/Time/DisableDSFlag"}},
    {"AutomaticDaylightSendsZerosNotThePageDates",
     OpSetTime,
     104,
     [](TPageData& pages) { pages.time.autoDs = true; },
     {"Device/Time/TimeZone"},
     {"Device/Time/SummerTime", "Device/Time/WinterTime", "Device/Time/AutoDSFlag"}},
    {"CounterTwoOwnFrom103",
     OpSetCounters,
     103,
     [](TPageData& pages) { pages.counters.set = true; },
     {"Counters/WeightMul1", "Counters/WeightDiv1", "Counters/Maximum1", "Counters/WeightMul2",
      "Counters/Maximum2"},
     {"Counters/Difference", "Counters/Counter2"}},
    {"CounterTwoMirroredBefore103",
     OpSetCounters,
     102,
     [](TPageData& pages) { pages.counters.set = true; },
     {"Counters/WeightMul1"},
     {"Counters/WeightMul2", "Counters/WeightDiv2", "Counters/Maximum2"}},
    {"CountersUntickedSendNothing", OpSetCounters, 104, Nothing, {}, {"Counters/WeightMul1"}},
    {"ProtocolWithoutSecrets",
     OpSetProtocol,
     104,
     Nothing,
     {"Setting/Operator/APN", "Timeout/Module/SendTimeout", "Setting/Password/Enable"},
     {"Setting/Password/Hex", "Setting/Cipher/Hex", "Parameter/Hex/"}},
    {"ParamsAlone", OpSetParams, 104, Nothing, {"Parameter/Hex/"}, {"Setting/Operator/APN"}},
    {"BatteryNothingToCompare",
     OpSetBattery,
     104,
     [](TPageData& pages) { pages.battery.set = true; },
     {},
     {"Battery/Max1", "Battery/Cur1"}},
    {"ReadSendsNothing", OpReadConfig, 104, Nothing, {}, {"Setting/Operator/APN"}},
};

class KeysWrittenByTest : public ::testing::TestWithParam<TWrittenCase> {};

// Each kWrittenCases entry runs once through this body.
TEST_P(KeysWrittenByTest, FollowTheBoxesAndTheFirmware) {
    const TWrittenCase& c = GetParam();
    TPageData pages;
    TConfigImage image;
    image.firmwareVersion = c.firmware;
    // The boxes must be ticked before KeysWrittenBy reads them; a tick after the call would go
    // unseen.
    c.tick(pages);
    const QSet<QString> keys = KeysWrittenBy(c.operation, pages, image);
    for (const char* key : c.sent)
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    for (const char* key : c.notSent)
        EXPECT_FALSE(keys.contains(QString::fromLatin1(key))) << key;
    // Every key is one a configuration has, and none is left out of every comparison.
    const QStringList names = ConfigKeyNames();
    // Every key a write sends must exist in a configuration and be compared afterwards, so a
    // written value is never left unchecked.
    for (const QString& key : keys) {
        EXPECT_TRUE(names.contains(key)) << key.toStdString();
        EXPECT_FALSE(KeysNotCompared().contains(key)) << key.toStdString();
    }
}

// The name generator uses each case's name, which gtest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, KeysWrittenByTest, ::testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One comparison case: the two sides as key/value lists, the keys to skip, and the differences
// expected in the expected side's order.
struct TCompareCase {
    const char* name;
    QList<TConfigValue> expected;
    QList<TConfigValue> actual;
    QSet<QString> skip;
    // Each difference is written as {key, expected value, actual value}.
    QList<TConfigDifference> differences;
};

// Keys shared by the comparison cases and the secret tests below.
const QString kApn = QStringLiteral("Setting/Operator/APN");
const QString kPort = QStringLiteral("Setting/Server/Port");
const QString kClock = QStringLiteral("Device/Time/CurrentTime");

class CompareConfigValuesTest : public ::testing::TestWithParam<TCompareCase> {};

TEST_P(CompareConfigValuesTest, DifferencesInTheExpectedSidesOrder) {
    const TCompareCase& c = GetParam();
    // The whole list is compared, so both the order and the count of differences matter.
    EXPECT_EQ(CompareConfigValues(c.expected, c.actual, c.skip), c.differences);
}

// "Equal" shows that the actual side's order is ignored. "TwoDifferInOrder" lists Port first
// because the expected side does, even though the actual side lists APN first. A skipped key is
// not listed even when it differs. A key on one side only gives no difference. An empty value
// still differs from "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareConfigValuesTest,
    ::testing::Values(
        TCompareCase{"Equal", {{kApn, "a"}, {kPort, "1"}}, {{kPort, "1"}, {kApn, "a"}}, {}, {}},
        TCompareCase{"TwoDifferInOrder",
                     {{kPort, "1"}, {kApn, "a"}},
                     {{kApn, "b"}, {kPort, "2"}},
                     {},
                     {{kPort, "1", "2"}, {kApn, "a", "b"}}},
        TCompareCase{"SkippedKeyNotListed",
                     {{kClock, "01.01.2024"}, {kApn, "a"}},
                     {{kClock, "02.01.2024"}, {kApn, "b"}},
                     {kClock},
                     {{kApn, "a", "b"}}},
        TCompareCase{"KeyOneSideLacksLeftOut", {{kApn, "a"}, {kPort, "1"}}, {{kApn, "a"}}, {}, {}},
        TCompareCase{"EmptyAgainstText", {{kApn, ""}}, {{kApn, "x"}}, {}, {{kApn, "", "x"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The password and cipher keys always show as "**", whatever their length. An empty value shows
// empty. Other keys show their text unchanged.
TEST(ConfigCompareTest, SecretsAreMaskedWheneverShown) {
    const QString code = QStringLiteral("Setting/Password/Hex");
    const QString cipher = QStringLiteral("Setting/Cipher/Hex");
    EXPECT_EQ(ShownConfigValue(code, QStringLiteral("12345678")), QStringLiteral("**"));
    EXPECT_EQ(ShownConfigValue(cipher, QStringLiteral("00FF")), QStringLiteral("**"));
    // An empty secret says so: nothing to hide.
    EXPECT_EQ(ShownConfigValue(code, QString()), QString());
    EXPECT_EQ(ShownConfigValue(kApn, QStringLiteral("nbiot")), QStringLiteral("nbiot"));

    // DifferenceLine gives the key, then each side's label with its shown value in quotes. The
    // secret is masked on both sides.
    const QString line =
        DifferenceLine({code, QStringLiteral("12345678"), QStringLiteral("87654321")},
                       QStringLiteral("file"), QStringLiteral("module"));
    EXPECT_EQ(line, QStringLiteral("Setting/Password/Hex: file \"**\", module \"**\""));
    // A check that no part of the real code leaks into the line.
    EXPECT_FALSE(line.contains(QStringLiteral("1234")));
    // A quote inside a value is escaped with a backslash, and an empty value shows as "".
    EXPECT_EQ(DifferenceLine({kApn, QStringLiteral("a\"b"), QString()}, QStringLiteral("written"),
                             QStringLiteral("read")),
              QStringLiteral("Setting/Operator/APN: written \"a\\\"b\", read \"\""));
}

// The secrets are left out of comparisons with the module but compared between two files. The
// current time is left out even between files.
TEST(ConfigCompareTest, SecretsTheModuleNeverGivesBackAreNotComparedWithIt) {
    EXPECT_TRUE(KeysNotCompared().contains(QStringLiteral("Setting/Password/Hex")));
    EXPECT_TRUE(KeysNotCompared().contains(QStringLiteral("Setting/Cipher/Hex")));
    // Two files do hold them: they are compared there (and masked when shown).
    EXPECT_FALSE(KeysNotComparedBetweenFiles().contains(QStringLiteral("Setting/Password/Hex")));
    EXPECT_TRUE(KeysNotComparedBetweenFiles().contains(kClock));
}

} // namespace
