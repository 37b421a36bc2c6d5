// The JSON the command line writes, part by part: the writer's text, the times with their offset
// and the configuration values typed by their key, each against text written out by hand.

#include "app/cli/CliJson.h"
#include "app/cli/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Sets TZ and calls tzset so the C library rereads the zone before the next local-time conversion;
// the expected offsets below depend on it.
void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

TEST(CliJsonWriterTest, WritesIndentedAndOneLineDocuments) {
    // Both layouts get the same calls. Indented puts each value on its own line, two spaces deeper
    // per level, and leaves empty containers as {} and []. Both layouts end with a newline.
    for (const auto layout : {TJsonWriter::TLayout::Indented, TJsonWriter::TLayout::OneLine}) {
        TJsonWriter json(layout);
        json.BeginObject();
        json.Key(QStringLiteral("a"));
        json.BeginArray();
        json.Integer(-3);
        json.Bool(false);
        json.Null();
        json.BeginObject();
        json.EndObject();
        json.EndArray();
        json.Key(QStringLiteral("b"));
        json.BeginArray();
        json.EndArray();
        json.EndObject();
        if (layout == TJsonWriter::TLayout::Indented)
            EXPECT_EQ(json.Text().toStdString(), "{\n"
                                                 "  \"a\": [\n"
                                                 "    -3,\n"
                                                 "    false,\n"
                                                 "    null,\n"
                                                 "    {}\n"
                                                 "  ],\n"
                                                 "  \"b\": []\n"
                                                 "}\n");
        else
            EXPECT_EQ(json.Text().toStdString(), "{\"a\":[-3,false,null,{}],\"b\":[]}\n");
    }
}

TEST(CliJsonWriterTest, EscapesWhatStringsMustAndKeepsTheRestAsUtf8) {
    TJsonWriter json(TJsonWriter::TLayout::OneLine);
    json.BeginArray();
    // The input mixes a quote, a backslash before an n, newline, carriage return, tab, the control
    // bytes 0x01 and 0x1F, a slash and two multibyte UTF-8 characters.
    json.String(QString::fromUtf8("q\"b\\n\nr\rt\t\x01\x1F/\xD0\x96\xE2\x80\x93"));
    json.EndArray();
    EXPECT_EQ(json.Text(),
              QByteArray("[\"q\\\"b\\\\n\\nr\\rt\\t\\u0001\\u001f/\xD0\x96\xE2\x80\x93\"]\n"));
}

TEST(CliJsonWriterTest, NumbersAreWrittenAsTheirTextOrNull) {
    // Number copies its text only when it is already a JSON number, keeping a form such as E+15 as
    // given. NaN, infinities, junk, empty text, a leading zero as in 0375, a bare trailing point
    // and a leading plus are written as null.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"420.468", "420.468"},
        {"-0.009", "-0.009"},
        {"0", "0"},
        {"1.00000000000000E+15", "1.00000000000000E+15"},
        {"NAN", "null"},
        {"-INF", "null"},
        {"???", "null"},
        {"", "null"},
        {"0375", "null"},
        {"1.", "null"},
        {"+3", "null"},
    };
    for (const auto& c : cases) {
        TJsonWriter json(TJsonWriter::TLayout::OneLine);
        json.BeginArray();
        json.Number(QString::fromLatin1(c.text));
        json.EndArray();
        EXPECT_EQ(json.Text().toStdString(), std::string("[") + c.written + "]\n") << c.text;
    }
}

// The offset is the local zone's at that date: whole hours, half hours, west and east, summer.
TEST(CliJsonWriterTest, ModuleTimesCarryTheLocalOffset) {
    // Zones are POSIX TZ strings, whose offset sign is the reverse of ISO: <-0330>3:30 is three
    // and a half hours west, so it prints -03:30. The CET rule gives +02:00 in July and +01:00 in
    // January. A day of zero, 31 February or unparsable text gives empty text.
    const struct {
        const char* zone;
        const char* text;
        const char* iso;
    } cases[] = {
        {"UTC", "29-02-2024 13:45:07", "2024-02-29T13:45:07+00:00"},
        {"<-0330>3:30", "01-01-2024 00:00:00", "2024-01-01T00:00:00-03:30"},
        {"<+0530>-5:30", "31-12-2023 23:59:59", "2023-12-31T23:59:59+05:30"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "15-07-2024 12:00:00", "2024-07-15T12:00:00+02:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "15-01-2024 12:00:00", "2024-01-15T12:00:00+01:00"},
        {"UTC", "00-00-2000 00:00:00", ""},
        {"UTC", "31-02-2024 00:00:00", ""},
        {"UTC", "???", ""},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(JsonTimeOfModuleText(QString::fromLatin1(c.text)).toStdString(), c.iso)
            << c.zone << " " << c.text;
    }
    SetZone("<-0330>3:30");
    // 3600 * 1000 ms is 01:00 UTC on 1970-01-01. Subtracting 3:30 gives 21:30 on the previous day.
    EXPECT_EQ(JsonTimeOfUtcMs(3600 * 1000).toStdString(), "1969-12-31T21:30:00-03:30");
    // Puts the zone back to UTC so tests that run later in the process start from a known zone.
    SetZone("UTC");
}

TEST(CliJsonWriterTest, ConfigurationValuesAreTypedByTheirKey) {
    // The CurrentTime case expects +00:00, which holds only in UTC.
    SetZone("UTC");
    const struct {
        const char* key;
        const char* value;
        const char* written; // the member, or nothing for a secret
    } cases[] = {
        {"Setting/Manufacturer/Enable", "1", "\"Setting/Manufacturer/Enable\":true"},
        {"Battery/BatteryNewFlag", "0", "\"Battery/BatteryNewFlag\":false"},
        {"Setting/Client/Port", "5555", "\"Setting/Client/Port\":5555"},
        {"Timeout/Period", "18", "\"Timeout/Period\":18"},
        {"Device/Time/TimeZone", "-2", "\"Device/Time/TimeZone\":-2"},
        {"Device/Time/TimeZone", "+3", "\"Device/Time/TimeZone\":3"},
        {"Counters/Counter1", "4204680", "\"Counters/Counter1\":4204680"},
        {"Counters/Counter1", "12 apples", "\"Counters/Counter1\":\"12 apples\""},
        {"Device/Timeout/PollingPeriod", "0375", "\"Device/Timeout/PollingPeriod\":375"},
        {"Setting/SerialNumber/Text", "00000001", "\"Setting/SerialNumber/Text\":\"00000001\""},
        {"Setting/Operator/Code", "25701", "\"Setting/Operator/Code\":\"25701\""},
        {"Device/Setting/ID", "0505", "\"Device/Setting/ID\":\"0505\""},
        {"Device/Time/CurrentTime", "29-02-2024 13:45:07",
         "\"Device/Time/CurrentTime\":\"2024-02-29T13:45:07+00:00\""},
        {"Device/Time/SummerTime", "00-00-2000 00:00:00", "\"Device/Time/SummerTime\":null"},
        {"Device/Setting/AssemblyData", "02-10-2021",
         "\"Device/Setting/AssemblyData\":\"2021-10-02\""},
        {"Device/Setting/AssemblyData", "31-02-2021", "\"Device/Setting/AssemblyData\":null"},
        {"Parameter/Hex/", "4405", "\"Parameter/Hex/\":\"4405\""},
        {"Setting/Password/Hex", "secret", ""},
        {"Setting/Cipher/Hex", "0123456789ABCDEF", ""},
    };
    for (const auto& c : cases) {
        TJsonWriter json(TJsonWriter::TLayout::OneLine);
        json.BeginObject();
        // The key picks the type. Flags become true or false, and counts, ports and zones become
        // integers, so +3 gives 3 and 0375 gives 375 where Number gives null. A value that is not
        // a number, such as 12 apples, stays a string. Serial number, operator code and ID stay
        // strings and keep their leading zeros. Times get the offset or null, and dates are
        // reordered to year-month-day.
        WriteConfigValue(json, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        json.EndObject();
        // A secret key writes no member at all, so the expected text is just {} and a newline.
        EXPECT_EQ(json.Text().toStdString(), std::string("{") + c.written + "}\n")
            << c.key << " " << c.value;
    }
}

} // namespace
