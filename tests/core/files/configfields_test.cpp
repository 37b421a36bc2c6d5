// Configuration files against sources kept apart from the code that writes them: a file written
// by an earlier build with every field away from its default (data/every-field.cfg), read back
// and written again byte for byte.

#include "core/files/ConfigCompare.h"
#include "core/files/ConfigFile.h"
#include "core/session/ConfigFields.h"
#include "core/session/ModuleSession.h"
#include "core/session/ParamCatalogue.h"
#include "core/session/ParamText.h"
#include "core/session/ParamsData.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <span>
#include <variant>

namespace {

// KVT_FILES_DATA_DIR is a macro set at build time to the test data folder.
const QString kFixture = QStringLiteral(KVT_FILES_DATA_DIR "/every-field.cfg");

// Ticking "Set manufacture date" writes today's date: the fixture holds a stand-in there.
constexpr char kTodayStandIn[] = "DD-MM-YYYY";

// Every field of every page away from its load default, each value different from the others so
// that a key bound to another field's value shows. The lists of one item (device code, cipher,
// server type) have no other value to take.
void SetEveryField(TModuleSession& session) {
    // Every field is given a value unlike its load default (see kLoadDefaults), so a field that
    // the write or the load misses shows up in the byte-for-byte comparison.
    TPageData& d = session.pages;
    TProtocolData& p = d.protocol;
    p.manufacturer = false;
    p.manufacturerText = QStringLiteral("ABCD");
    p.device = false;
    p.serialNumber = false;
    p.useSerialNumber = true;
    p.serialNumberText = QStringLiteral("87654321");
    p.netAddr = true;
    p.useNetAddr = true;
    p.netAddrText = QStringLiteral("4321");
    p.password = true;
    p.accessCode = QStringLiteral("Pa55w0rd");
    p.cipher = true;
    p.cipherKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    p.waitCommand = true;
    p.fullDataSend = true;
    // The load default of both is 1, so 0 is the value that differs.
    p.scrambling = 0;
    p.avoid = 0;
    p.operatorCode = QStringLiteral("25002");
    p.apn = QStringLiteral("iot.example");
    p.clientPort = QStringLiteral("4001");
    p.serverAddress = QStringLiteral("10.1.2.3");
    p.serverPort = QStringLiteral("7002");
    p.period = 5;
    p.plusHour = QStringLiteral("2");
    p.plusMin = QStringLiteral("31");
    p.randomTimeout = QStringLiteral("15");
    p.errorTimeout = QStringLiteral("61");
    p.errorNumber = QStringLiteral("4");
    p.waitCommandTimeout = QStringLiteral("12000");
    p.repeatSend = true;
    p.repeatCount = QStringLiteral("5");
    p.repeatTimeout = QStringLiteral("3100");
    p.moduleRxTimeout = QStringLiteral("21");
    p.moduleAnswerTimeout = QStringLiteral("3200");
    p.repeatAt = QStringLiteral("6");
    p.networkTimeout = QStringLiteral("130");
    p.sendTimeout = QStringLiteral("2500");

    d.device.id = QStringLiteral("KVT-77");
    d.device.softwareVersion = QStringLiteral("1.23");
    d.device.type = QStringLiteral("NB-IoT");
    // Any date kept here would be overwritten on save, since setManufactureDate below makes the
    // save write today's date into AssemblyData.
    d.device.manufactureDate = QStringLiteral("14-02-2025");
    d.device.serialNumber = QStringLiteral("00001234");
    d.device.netAddress = QStringLiteral("34");
    d.device.userId = QStringLiteral("user-7");
    d.device.setDevice = true;
    // This is why the written text goes through WithoutToday and the read-back test unticks
    // SetManuf.
    d.device.setManufactureDate = true;

    d.time.currentTime = QStringLiteral("01-02-2026 03:04:05");
    d.time.workingTime = QStringLiteral("12345");
    d.time.timeSync = false;
    d.time.timeZone = QStringLiteral("-2");
    d.time.lowerLimit = QStringLiteral("10");
    d.time.upperLimit = QStringLiteral("600");
    d.time.daylightBegin = QStringLiteral("29-03-2026 02:00:00");
    d.time.daylightEnd = QStringLiteral("25-10-2026 03:00:00");
    // All these boxes that exclude each other are ticked at once. The write keeps every one of
    // them, but the load in TheFixtureReadsBackIntoTheSameFields keeps only the last, so the
    // rewritten file has PCTimeFlag, DisableDSFlag and AutoDSFlag at 0.
    d.time.setPcClock = true;
    d.time.setPageClock = true;
    d.time.disableDs = true;
    d.time.autoDs = true;
    d.time.setDs = true;

    // Ten timing values, all different; index 9 ("31") is checked after the read-back.
    d.timeouts.timing = {QStringLiteral("250"), QStringLiteral("900"), QStringLiteral("6"),
                         QStringLiteral("7"),   QStringLiteral("11"),  QStringLiteral("4"),
                         QStringLiteral("8"),   QStringLiteral("301"), QStringLiteral("12"),
                         QStringLiteral("31")};

    d.counters.weight1Multiplier = QStringLiteral("2");
    d.counters.weight1Divider = QStringLiteral("100");
    d.counters.weight2Multiplier = QStringLiteral("3");
    d.counters.weight2Divider = QStringLiteral("1000");
    d.counters.difference = QStringLiteral("9");
    d.counters.counter1 = QStringLiteral("123456");
    d.counters.counter2 = QStringLiteral("654321");
    d.counters.max1 = QStringLiteral("999999");
    d.counters.max2 = QStringLiteral("888888");
    d.counters.set = true;

    d.battery.battery1Max = QStringLiteral("6000000");
    d.battery.battery1Current = QStringLiteral("5000000");
    d.battery.battery2Max = QStringLiteral("16000000");
    d.battery.battery2Current = QStringLiteral("15000000");
    d.battery.set = true;
    // With both battery boxes ticked, the load keeps this one and clears BatteryFlag (see the
    // replaces in the read-back test).
    d.battery.replaced = true;

    // The parameter list is filled with the texts of catalogue rows 1 to 6, skipping row 0. It
    // takes fewer rows if the catalogue is shorter.
    const auto catalogue = CatalogueFor(0);
    QStringList texts;
    for (int row = 1; row <= 6 && row <= CatalogueRowCount(catalogue); ++row)
        texts << CatalogueRowText(catalogue[row]);
    d.params.texts = texts;
}

// Returns an empty array when the file cannot be opened. Callers turn that into a failure through
// their isEmpty assertions.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// The written text with today's date (where the box put it) replaced by the fixture's stand-in.
QByteArray WithoutToday(QByteArray text) {
    // Uses the same dd-MM-yyyy form as the file, for example 14-02-2025. QByteArray::replace
    // changes every occurrence, not only the one in AssemblyData.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")).toLatin1();
    return text.replace(today, kTodayStandIn);
}

// Every key of a document, "Group/Path" in the key names' form, with its text: attributes are
// the last part of a key, an element's text the key "Path/" (the parameter list area).
QMap<QString, QString> DocumentKeys(const QByteArray& text) {
    // Returns an empty map if pugixml cannot parse the text. For example, <Setting><Server
    // Port="7002"/></Setting> gives "Setting/Server/Port" = "7002".
    QMap<QString, QString> keys;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.constData(), size_t(text.size()))) return keys;
    // A lambda cannot name itself, so the walk receives itself as self to recurse.
    const auto walk = [&keys](const auto& self, const pugi::xml_node& node,
                              const QString& prefix) -> void {
        for (const pugi::xml_attribute& a : node.attributes())
            keys.insert(prefix + QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        for (const pugi::xml_node& child : node.children()) {
            // Text under an element is stored under the prefix, which ends in '/'; this gives the
            // "Parameter/Hex/" form.
            if (child.type() == pugi::node_pcdata)
                keys.insert(prefix, QString::fromUtf8(child.value()));
            else if (child.type() == pugi::node_element)
                self(self, child, prefix + QString::fromUtf8(child.name()) + QLatin1Char('/'));
        }
    };
    // Only the root element's children start groups, so the root's own attributes (app, id, ver)
    // never become keys.
    for (const pugi::xml_node& group : doc.document_element().children())
        walk(walk, group, QString::fromUtf8(group.name()) + QLatin1Char('/'));
    return keys;
}

// What a document without a single key loads, written back: each key's load default as the
// file holds it (the encoders' forms: a date-time's unset value, the time zone's sign).
// The parameter list area of 128 zero bytes.
const QByteArray kNoParameters(256, '0');
// The values the file holds after loading a keyless document. The encoders' forms show here: "+3"
// for the time zone and "00-00-2000 00:00:00" for an unset date-time.
const std::pair<const char*, const char*> kDefaults[] = {
    {"Setting/Manufacturer/Enable", "1"},
    {"Setting/Manufacturer/Text", "ORB"},
    {"Setting/Device/Enable", "1"},
    {"Setting/Device/Index", "0"},
    {"Setting/SerialNumber/Enable", "1"},
    {"Setting/SerialNumber/Use", "0"},
    {"Setting/SerialNumber/Text", "00000000"},
    {"Setting/NetAddr/Enable", "0"},
    {"Setting/NetAddr/Use", "0"},
    {"Setting/NetAddr/Text", "0"},
    {"Setting/Password/Enable", "0"},
    {"Setting/Password/Hex", ""},
    {"Setting/Cipher/Enable", "0"},
    {"Setting/Cipher/Index", "0"},
    {"Setting/Cipher/Hex", ""},
    {"Setting/WaitCommand/Enable", "0"},
    {"Setting/FullDataSend", "0"},
    {"Setting/Operator/Scrambling", "1"},
    {"Setting/Operator/Avoid", "1"},
    {"Setting/Operator/Code", "25701"},
    {"Setting/Operator/APN", "nbiot"},
    {"Setting/Client/Port", "5555"},
    {"Setting/Server/Type", "0"},
    {"Setting/Server/Address", "127.0.0.1"},
    {"Setting/Server/Port", "9999"},
    {"Timeout/Period", "18"},
    {"Timeout/PlusHour", "0"},
    {"Timeout/PlusMin", "0"},
    {"Timeout/Random", "0"},
    {"Timeout/Error", "60"},
    {"Timeout/ErrorNumber", "3"},
    {"Timeout/WaitCommand", "10000"},
    {"Timeout/Repeate/Enable", "0"},
    {"Timeout/Repeate/Count", "3"},
    {"Timeout/Repeate/Timeout", "3000"},
    {"Timeout/Module/RxTimeout", "20"},
    {"Timeout/Module/AnswerTimeout", "3000"},
    {"Timeout/Module/RepeateAT", "3"},
    {"Timeout/Module/NetworkTimeout", "120"},
    {"Timeout/Module/SendTimeout", "3000"},
    {"Parameter/Hex/", kNoParameters.constData()},
    {"Device/Setting/ID", ""},
    {"Device/Setting/SoftVer", ""},
    {"Device/Setting/Type", ""},
    {"Device/Setting/AssemblyData", "00-00-2000"},
    {"Device/Setting/SerialNumber", ""},
    {"Device/Setting/NetAdr", "0"},
    {"Device/Setting/UserID", ""},
    {"Device/Setting/SetDevice", "0"},
    {"Device/Setting/SetManuf", "0"},
    {"Device/Time/CurrentTime", "00-00-2000 00:00:00"},
    {"Device/Time/WorkingTime", ""},
    {"Device/Time/TimeSync", "1"},
    {"Device/Time/TimeZone", "+3"},
    {"Device/Time/LowerLimit", "0"},
    {"Device/Time/UpperLimit", "0"},
    {"Device/Time/SummerTime", "00-00-2000 00:00:00"},
    {"Device/Time/WinterTime", "00-00-2000 00:00:00"},
    {"Device/Time/PCTimeFlag", "0"},
    {"Device/Time/CTTimeFlag", "0"},
    {"Device/Time/DisableDSFlag", "0"},
    {"Device/Time/AutoDSFlag", "0"},
    {"Device/Time/SetDSFlag", "0"},
    {"Device/Timeout/PollingPeriod", "375"},
    {"Device/Timeout/DeactPeriod", "1000"},
    {"Device/Timeout/LightingTime", "5"},
    {"Device/Timeout/DelayBefore", "5"},
    {"Device/Timeout/DelayBetween", "10"},
    {"Device/Timeout/NoiseFilter", "5"},
    {"Device/Timeout/ActivationTimeout", "3"},
    {"Device/Timeout/DeactivationTimeout", "300"},
    {"Device/Timeout/OptoOnTimeout", "10"},
    {"Device/Timeout/OptoOffTimeout", "30"},
    {"Counters/WeightMul1", "1"},
    {"Counters/WeightDiv1", "1"},
    {"Counters/WeightMul2", "1"},
    {"Counters/WeightDiv2", "1"},
    {"Counters/Difference", ""},
    {"Counters/Counter1", "0"},
    {"Counters/Counter2", "0"},
    {"Counters/Maximum1", "0"},
    {"Counters/Maximum2", "0"},
    {"Counters/CountersFlag", "0"},
    {"Battery/Max1", "1200000"},
    {"Battery/Cur1", "1200000"},
    {"Battery/Max2", "17000000"},
    {"Battery/Cur2", "17000000"},
    {"Battery/BatteryFlag", "0"},
    {"Battery/BatteryNewFlag", "0"},
};

// Each test gets its own temporary directory, removed when the fixture is destroyed.
class ConfigFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_F(ConfigFixtureTest, EveryFieldIsWrittenAsTheEarlierBuildWroteIt) {
    TModuleSession session;
    SetEveryField(session);
    const QString path = dir.filePath(QStringLiteral("every-field.cfg"));
    ASSERT_TRUE(SaveConfigFile(session, path).Ok());
    // Today's date is swapped for the text kTodayStandIn, so the comparison does not depend on the
    // day the test runs.
    const QByteArray written = WithoutToday(ReadAll(path));
    ASSERT_FALSE(written.isEmpty());
    // With KVT_FIXTURE_RECORD set, the test overwrites the fixture with this build's output and
    // skips, so no comparison runs in that mode.
    if (qEnvironmentVariableIsSet("KVT_FIXTURE_RECORD")) {
        QFile out(kFixture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
        GTEST_SKIP() << "recorded " << kFixture.toStdString();
    }
    const QByteArray expected = ReadAll(kFixture);
    ASSERT_FALSE(expected.isEmpty()) << kFixture.toStdString();
    // Compared as std::string, so a mismatch prints both texts.
    EXPECT_EQ(written.toStdString(), expected.toStdString());
}

// Every key read back into its own field: written again, the file is the same.
TEST_F(ConfigFixtureTest, TheFixtureReadsBackIntoTheSameFields) {
    // A real date in place of the stand-in, and the box that would write today's unticked.
    QByteArray text = ReadAll(kFixture);
    ASSERT_FALSE(text.isEmpty()) << kFixture.toStdString();
    // The text kTodayStandIn is not a date, so a real date is put in its place before loading.
    // Unticking SetManuf keeps the save from writing today's date over it.
    text.replace(QByteArray("AssemblyData=\"") + kTodayStandIn, "AssemblyData=\"14-02-2025");
    text.replace("SetManuf=\"1\"", "SetManuf=\"0\"");
    TModuleSession session;
    // TConfigSecrets::Load makes the password and cipher key come from the file; the checks below
    // confirm it.
    ASSERT_TRUE(LoadConfigText(session, text, TConfigSecrets::Load));
    EXPECT_EQ(session.pages.device.manufactureDate, QStringLiteral("14-02-2025"));
    EXPECT_EQ(session.pages.protocol.serverPort, QStringLiteral("7002"));
    EXPECT_EQ(session.pages.protocol.accessCode, QStringLiteral("Pa55w0rd"));
    EXPECT_EQ(session.pages.protocol.cipherKey, QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(session.pages.time.daylightBegin, QStringLiteral("29-03-2026 02:00:00"));
    EXPECT_EQ(session.pages.timeouts.timing[9], QStringLiteral("31"));
    EXPECT_EQ(session.pages.battery.battery2Current, QStringLiteral("15000000"));

    const QString path = dir.filePath(QStringLiteral("again.cfg"));
    ASSERT_TRUE(SaveConfigFile(session, path).Ok());
    // Of the boxes that exclude each other, the load kept the last ticked.
    QByteArray expected = text;
    // The expected file is the loaded text with the boxes the load cleared set to 0; every other
    // byte must match.
    expected.replace("PCTimeFlag=\"1\"", "PCTimeFlag=\"0\"");
    expected.replace("DisableDSFlag=\"1\"", "DisableDSFlag=\"0\"");
    expected.replace("AutoDSFlag=\"1\"", "AutoDSFlag=\"0\"");
    expected.replace("BatteryFlag=\"1\"", "BatteryFlag=\"0\"");
    EXPECT_EQ(ReadAll(path).toStdString(), expected.toStdString());
}

TEST_F(ConfigFixtureTest, ADocumentWithoutKeysLoadsEveryDefault) {
    TModuleSession session;
    // Every field starts away from its default, so the empty document's load must reset each one
    // for the written file to match kDefaults.
    SetEveryField(session);
    session.pages.device.setManufactureDate = false;
    ASSERT_TRUE(LoadConfigText(
        session, "<?xml version=\"1.0\"?><doc app=\"kvt-nbiot\" id=\"config\" ver=\"1.0\"/>",
        TConfigSecrets::Load));
    const QString path = dir.filePath(QStringLiteral("defaults.cfg"));
    ASSERT_TRUE(SaveConfigFile(session, path).Ok());
    QMap<QString, QString> expected;
    for (const auto& [key, value] : kDefaults)
        expected.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    // "(none)" marks a key the written file lacks, so a missing key fails with a readable value.
    const QMap<QString, QString> written = DocumentKeys(ReadAll(path));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(written.value(it.key(), QStringLiteral("(none)")).toStdString(),
                  it.value().toStdString())
            << it.key().toStdString();
    // QMap keys come sorted, so this also fails on a written key that kDefaults does not list.
    EXPECT_EQ(written.keys(), expected.keys());
}

// What a file without a key loads, as the file would hold it; a text not named here loads empty,
// a box, list or number 0.
const std::pair<const char*, const char*> kLoadDefaults[] = {
    {"Setting/Manufacturer/Enable", "1"},
    {"Setting/Manufacturer/Text", "ORB"},
    {"Setting/Device/Enable", "1"},
    {"Setting/SerialNumber/Enable", "1"},
    {"Setting/SerialNumber/Text", "00000000"},
    {"Setting/NetAddr/Text", "0"},
    {"Setting/Operator/Scrambling", "1"},
    {"Setting/Operator/Avoid", "1"},
    {"Setting/Operator/Code", "25701"},
    {"Setting/Operator/APN", "nbiot"},
    {"Setting/Client/Port", "5555"},
    {"Setting/Server/Address", "127.0.0.1"},
    {"Setting/Server/Port", "9999"},
    {"Timeout/Period", "18"},
    {"Timeout/Error", "60"},
    {"Timeout/ErrorNumber", "3"},
    {"Timeout/WaitCommand", "10000"},
    {"Timeout/Repeate/Count", "3"},
    {"Timeout/Repeate/Timeout", "3000"},
    {"Timeout/Module/RxTimeout", "20"},
    {"Timeout/Module/AnswerTimeout", "3000"},
    {"Timeout/Module/RepeateAT", "3"},
    {"Timeout/Module/NetworkTimeout", "120"},
    {"Timeout/Module/SendTimeout", "3000"},
    {"Device/Time/TimeSync", "1"},
    {"Device/Time/TimeZone", "3"},
    {"Device/Time/LowerLimit", "0"},
    {"Device/Time/UpperLimit", "0"},
    {"Battery/Max1", "1200000"},
    {"Battery/Cur1", "1200000"},
    {"Battery/Max2", "17000000"},
    {"Battery/Cur2", "17000000"},
};

// Keys a comparison with the module leaves out, and of those the ones two files leave out too.
const char* const kNotComparedWithModule[] = {"Setting/Password/Hex",
                                              "Setting/Cipher/Hex",
                                              "Device/Setting/ID",
                                              "Device/Setting/SoftVer",
                                              "Device/Setting/Type",
                                              "Device/Setting/SetDevice",
                                              "Device/Setting/SetManuf",
                                              "Device/Time/CurrentTime",
                                              "Device/Time/WorkingTime",
                                              "Device/Time/PCTimeFlag",
                                              "Device/Time/CTTimeFlag",
                                              "Device/Time/DisableDSFlag",
                                              "Device/Time/AutoDSFlag",
                                              "Device/Time/SetDSFlag",
                                              "Counters/Counter1",
                                              "Counters/Counter2",
                                              "Counters/Difference",
                                              "Counters/CountersFlag",
                                              "Battery/Max1",
                                              "Battery/Cur1",
                                              "Battery/Max2",
                                              "Battery/Cur2",
                                              "Battery/BatteryFlag",
                                              "Battery/BatteryNewFlag"};
const char* const kNotComparedBetweenFiles[] = {"Device/Time/CurrentTime",
                                                "Device/Time/WorkingTime"};

// Turns one of the key lists above into a set, so it can be compared with the table's sets
// regardless of order.
QSet<QString> KeySet(std::span<const char* const> keys) {
    QSet<QString> set;
    for (const char* key : keys)
        set.insert(QString::fromLatin1(key));
    return set;
}

// The field table walked against the fixture read by a plain XML reader and the lists above.
TEST(ConfigFieldTable, KeysDefaultsAndComparisonsAreTheFilesOwn) {
    // The fixture is read by pugixml alone, not by the configuration loader, so the table is
    // checked against the file's own keys.
    const QMap<QString, QString> fixture = DocumentKeys(ReadAll(kFixture));
    ASSERT_FALSE(fixture.isEmpty()) << kFixture.toStdString();
    QMap<QString, QString> defaults;
    for (const auto& [key, value] : kLoadDefaults)
        defaults.insert(QString::fromLatin1(key), QString::fromLatin1(value));

    QStringList keys;
    QSet<QString> notWithModule, notBetweenFiles;
    for (const TConfigField& field : ConfigFields()) {
        const QString key = ConfigKeyName(field);
        keys << key;
        EXPECT_TRUE(fixture.contains(key)) << key.toStdString();
        const QString fallback = QString::fromLatin1(field.fallback);
        // Text-like forms must match the default text exactly. Every other form is compared as a
        // number, and a key absent from kLoadDefaults must default to 0.
        switch (field.form) {
        case TKeyForm::Text:
        case TKeyForm::Password:
        case TKeyForm::CipherKey:
        case TKeyForm::HexBlock:
            EXPECT_EQ(fallback.toStdString(), defaults.value(key).toStdString())
                << key.toStdString();
            break;
        default:
            EXPECT_EQ(fallback.toInt(), defaults.value(key, QStringLiteral("0")).toInt())
                << key.toStdString();
            break;
        }
        // A box's key holds 1 or 0 in the file.
        if (field.form == TKeyForm::Bool) {
            EXPECT_TRUE(fixture.value(key) == QStringLiteral("0") ||
                        fixture.value(key) == QStringLiteral("1"))
                << key.toStdString();
            // For a box, the field's accessor applied to a fresh TPageData must give a bool
            // pointer.
            EXPECT_TRUE(std::holds_alternative<bool*>(field.value(*std::make_unique<TPageData>())))
                << key.toStdString();
        }
        // Exactly the two keys Password/Hex and Cipher/Hex count as secret.
        EXPECT_EQ(IsSecretConfigKey(key), key == QStringLiteral("Setting/Password/Hex") ||
                                              key == QStringLiteral("Setting/Cipher/Hex"))
            << key.toStdString();
        // A field compared less than Always is left out of comparisons with the module. Only Never
        // leaves it out between files as well.
        if (field.compared != TCompared::Always) notWithModule.insert(key);
        if (field.compared == TCompared::Never) notBetweenFiles.insert(key);
        // The table finds each field by its id and by its key.
        EXPECT_EQ(&ConfigField(field.rule.field), &field) << key.toStdString();
        EXPECT_EQ(ConfigFieldOfKey(key), &field) << key.toStdString();
    }
    // Every key once, and no key the fixture lacks.
    QStringList sorted = keys;
    sorted.sort();
    sorted.removeDuplicates();
    // Removing duplicates from the sorted list must not shrink it, so no key appears twice.
    EXPECT_EQ(sorted.size(), keys.size());
    // The fixture's keys come sorted from the QMap, so equality means the table and the file hold
    // the same keys.
    EXPECT_EQ(sorted, fixture.keys());
    EXPECT_EQ(int(keys.size()), kFieldCount);
    // Every key listed in kLoadDefaults must be a real field, so a misspelt key there fails.
    for (const QString& key : defaults.keys())
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();

    // The table's compared flags, and the sets ConfigCompare gives out, must both match the
    // hand-written lists.
    EXPECT_EQ(notWithModule, KeySet(kNotComparedWithModule));
    EXPECT_EQ(notBetweenFiles, KeySet(kNotComparedBetweenFiles));
    EXPECT_EQ(KeysNotCompared(), KeySet(kNotComparedWithModule));
    EXPECT_EQ(KeysNotComparedBetweenFiles(), KeySet(kNotComparedBetweenFiles));
}

} // namespace
