// The module list parser as a table of byte inputs: what it takes, and where it refuses.

#include "core/commission/ModuleList.h"

#include <gtest/gtest.h>

namespace {

// Keys the table names often; the parser's keys are compared as whole strings, so these must match
// the header text exactly.
const QString kSerial = QStringLiteral("Device/Setting/SerialNumber");
const QString kNetAdr = QStringLiteral("Device/Setting/NetAdr");
const QString kPort = QStringLiteral("Setting/Server/Port");

// One row of the table: either a list that parses, with its keys and rows, or one that is refused,
// with where.
struct TCase {
    // Also the test's name in the output, given through the lambda that ends the instantiation, so
    // it must be unique and use only letters, digits and underscores.
    const char* name;
    QByteArray bytes;
    // Matching key for ConfigListRules, read as Latin-1; most cases leave it empty.
    const char* match;
    // Taken: the keys and each row's line and values.
    QStringList keys;
    QList<TListRow> rows;
    // Refused: line and column (keys and rows then unused); line 0: no line of the list.
    bool refused = false;
    int line = 0;
    // Column 0 marks the whole line, as in UnclosedQuote and NotUtf8, where the error belongs to a
    // line rather than to one value.
    int column = 0;
};

// The fields are given in the order TCase declares them, so refused stays false and line and
// column stay 0 through the member defaults.
TCase Taken(const char* name, QByteArray bytes, QStringList keys, QList<TListRow> rows,
            const char* match = "") {
    return {name, std::move(bytes), match, std::move(keys), std::move(rows)};
}

// Keys and rows stay empty here; reordering TCase's members would change what both helpers fill
// in.
TCase Refused(const char* name, QByteArray bytes, int line, int column, const char* match = "") {
    return {name, std::move(bytes), match, {}, {}, true, line, column};
}

class ModuleListCases : public ::testing::TestWithParam<TCase> {};

// One test per table row: every case runs the same parse with its own bytes and matching key.
TEST_P(ModuleListCases, ParsesOrRefusesAtTheLineAndColumn) {
    const TCase& c = GetParam();
    const TListParse parse =
        ParseModuleList(c.bytes, ConfigListRules(QString::fromLatin1(c.match)));
    if (!c.refused) {
        // On a wrong refusal the message shows the parser's error as the user would read it.
        ASSERT_TRUE(parse.ok) << ListErrorText(parse.error).toStdString();
        EXPECT_EQ(parse.list.keys, c.keys);
        // The row count is asserted first so the loop below never indexes past either list.
        ASSERT_EQ(parse.list.rows.size(), c.rows.size());
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(parse.list.rows[i].line, c.rows[i].line) << "row " << i;
            EXPECT_EQ(parse.list.rows[i].values, c.rows[i].values) << "row " << i;
        }
    } else {
        // For a refusal only the position and a non-empty text are checked, not the wording, so
        // the parser's messages can change freely.
        ASSERT_FALSE(parse.ok);
        EXPECT_EQ(parse.error.line, c.line) << parse.error.text.toStdString();
        EXPECT_EQ(parse.error.column, c.column) << parse.error.text.toStdString();
        EXPECT_FALSE(parse.error.text.isEmpty());
    }
}

// The first serial number, shared by several taken cases.
const QString kS1 = QStringLiteral("00001001");

// Each Values entry is built by Taken or Refused; the lambda turns the case's name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleListCases,
    ::testing::Values(
        Taken("Comma", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n00001001,7\n",
              {kSerial, kNetAdr}, {{2, {kS1, "7"}}}),
        Taken("SemicolonCrLfBom",
              "\xEF\xBB\xBF"
              "Device/Setting/SerialNumber;Device/Setting/NetAdr\r\n00001001;7\r\n00001002;8",
              {kSerial, kNetAdr}, {{2, {kS1, "7"}}, {3, {"00001002", "8"}}}),
        // The header holds more semicolons: a comma inside a value is text.
        Taken("SemicolonWithCommaInValue",
              "Device/Setting/SerialNumber;Setting/Operator/APN\n00001001;a,b\n",
              {kSerial, "Setting/Operator/APN"}, {{2, {kS1, "a,b"}}}),
        Taken("QuotedSeparatorAndQuote",
              "Device/Setting/SerialNumber,Device/Setting/UserID\n00001001,\"Flat 3, \"\"B\"\"\"\n",
              {kSerial, "Device/Setting/UserID"}, {{2, {kS1, "Flat 3, \"B\""}}}),
        // Quotes keep the blanks inside them; only those outside are trimmed.
        Taken("QuotedValueKeepsBlanks",
              "Device/Setting/UserID,Device/Setting/NetAdr\n\"  flat 1  \" , 7\n\" \",8\n",
              {"Device/Setting/UserID", kNetAdr}, {{2, {"  flat 1  ", "7"}}, {3, {" ", "8"}}}),
        Taken("QuotedLineBreakKeepsRowLine",
              "Device/Setting/UserID,Device/Setting/NetAdr\n\"two\nlines\",3\n4,5\n",
              {"Device/Setting/UserID", kNetAdr}, {{2, {"two\nlines", "3"}}, {4, {"4", "5"}}}),
        Taken("BlankLinesAndBlanksTrimmed",
              "Device/Setting/NetAdr , Setting/Server/Port\n\n  7 ,  9000 \n   \n8,9001\n",
              {kNetAdr, kPort}, {{3, {"7", "9000"}}, {5, {"8", "9001"}}}),
        Taken("EmptyValueKeepsTemplate", "Device/Setting/NetAdr,Setting/Server/Port\n7,\n",
              {kNetAdr, kPort}, {{2, {"7", ""}}}),
        Taken("TrailingSeparator", "Device/Setting/NetAdr,Setting/Server/Port,\n7,9000,\n",
              {kNetAdr, kPort}, {{2, {"7", "9000"}}}),
        Taken("UnicodeValue", "Device/Setting/UserID\n\xD0\x9A\xD0\xB2\n",
              {"Device/Setting/UserID"}, {{2, {QStringLiteral("Кв")}}}),
        Taken("MatchColumn", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n1,7\n2,8\n",
              {kSerial, kNetAdr}, {{2, {"1", "7"}}, {3, {"2", "8"}}},
              "Device/Setting/SerialNumber"),
        // What the list refuses.
        Refused("Empty", "", 1, 0), Refused("OnlyBom", "\xEF\xBB\xBF", 1, 0),
        Refused("HeaderOnly", "Device/Setting/NetAdr\n", 1, 0),
        Refused("UnknownKey", "Device/Setting/NetAdr,Device/Setting/Colour\n7,red\n", 1, 2),
        Refused("RepeatedKey", "Device/Setting/NetAdr;Device/Setting/NetAdr\n7;8\n", 1, 2),
        // Reported by the module, never written: no row can set it.
        Refused("UnwritableKey", "Device/Setting/NetAdr,Device/Setting/SoftVer\n7,1.04\n", 1, 2),
        Refused("CounterValueNotWritten", "Counters/Counter1\n5\n", 1, 1),
        Refused("RowTooShort", "Device/Setting/NetAdr,Setting/Server/Port\n7,9000\n8\n", 3, 2),
        Refused("RowTooLong", "Device/Setting/NetAdr,Setting/Server/Port\n7,9000,x\n", 2, 3),
        Refused("UnclosedQuote", "Device/Setting/UserID\nok\n\"open\n\n", 3, 0),
        Refused("NotUtf8", "Device/Setting/UserID\nok\n\xCA\xE2\n", 3, 0),
        Refused("MatchColumnMissing", "Device/Setting/NetAdr\n7\n", 1, 0,
                "Device/Setting/SerialNumber"),
        Refused("MatchKeyUnknown", "Device/Setting/NetAdr\n7\n", 0, 0, "Device/Setting/Nope"),
        Refused("MatchValueRepeated",
                "Device/Setting/SerialNumber,Device/Setting/NetAdr\n1,7\n2,8\n1,9\n", 4, 1,
                "Device/Setting/SerialNumber"),
        // One module matches both rows ("010000001" names the number 10000001): refused as the
        // same value, as the round would find the first row for either.
        Refused("MatchValueRepeatedAsNumber",
                "Device/Setting/SerialNumber,Device/Setting/NetAdr\n010000001,7\n10000001,8\n", 3,
                1, "Device/Setting/SerialNumber"),
        Refused("MatchValueRepeatedWithSign",
                "Device/Setting/NetAdr,Device/Setting/UserID\n+7,a\n007,b\n", 3, 1,
                "Device/Setting/NetAdr"),
        // Texts that are no numbers stay apart however alike.
        Taken("MatchTextsApart", "Device/Setting/UserID,Device/Setting/NetAdr\nA1,7\na1,8\n",
              {"Device/Setting/UserID", kNetAdr}, {{2, {"A1", "7"}}, {3, {"a1", "8"}}},
              "Device/Setting/UserID"),
        Refused("MatchValueEmpty", "Device/Setting/NetAdr,Device/Setting/SerialNumber\n7,\n", 2, 2,
                "Device/Setting/SerialNumber")),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

TEST(ModuleList, ErrorTextNamesLineAndColumn) {
    EXPECT_EQ(ListErrorText({4, 2, QStringLiteral("x")}), QStringLiteral("Line 4, column 2: x"));
    EXPECT_EQ(ListErrorText({4, 0, QStringLiteral("x")}), QStringLiteral("Line 4: x"));
    EXPECT_EQ(ListErrorText({0, 0, QStringLiteral("x")}), QStringLiteral("x"));
}

} // namespace
