// Counted texts take the form of the language for their count.

#include "core/text/Plural.h"

#include <gtest/gtest.h>

namespace {

// The '|' separates the forms, one then other; each form keeps %1 for the count.
inline constexpr TextDef kCounted{"Test/CountedText", "%1 value differs|%1 values differ"};

class PluralTest : public ::testing::Test {
protected:
    // Clears the lookup so one set by a test does not carry into the next; with none set, the
    // forms come from kCounted's own text.
    void TearDown() override { SetTextLookup(nullptr); }
};

TEST_F(PluralTest, EnglishHasOneAndOther) {
    EXPECT_EQ(TrCount(kCounted, 1), QStringLiteral("1 value differs"));
    EXPECT_EQ(TrCount(kCounted, 0), QStringLiteral("0 values differ"));
    EXPECT_EQ(TrCount(kCounted, 2), QStringLiteral("2 values differ"));
    EXPECT_EQ(TrCount(kCounted, 21), QStringLiteral("21 values differ"));
    // TrPlural picks the form for the count but leaves %1 unfilled, so the caller supplies its own
    // text; -1 takes the other form.
    EXPECT_EQ(TrPlural(kCounted, -1).arg(QStringLiteral("?")), QStringLiteral("? values differ"));
}

TEST_F(PluralTest, RussianHasOneFewAndMany) {
    // The lookup ignores its arguments and returns three forms, one, few and many; 21 takes the
    // first, 22 the second, and 11 to 14 take the third, as 111 and 112 do.
    SetTextLookup([](const QString&, const QString&) {
        return QStringLiteral("%1 значение|%1 значения|%1 значений");
    });
    // Written out from a Russian grammar's chart of numerals.
    struct Case {
        int64_t count;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 значений"},     {1, "1 значение"},     {2, "2 значения"},
        {4, "4 значения"},     {5, "5 значений"},     {11, "11 значений"},
        {12, "12 значений"},   {14, "14 значений"},   {21, "21 значение"},
        {22, "22 значения"},   {25, "25 значений"},   {101, "101 значение"},
        {111, "111 значений"}, {112, "112 значений"}, {1002, "1002 значения"},
    };
    // Streaming the count names the failing case in the message.
    for (const Case& c : cases)
        EXPECT_EQ(TrCount(kCounted, c.count), QString::fromUtf8(c.text)) << c.count;
}

TEST_F(PluralTest, OneFormServesEveryCount) {
    // A translation with no '|' has a single form, and every count uses it.
    SetTextLookup([](const QString&, const QString&) { return QStringLiteral("Записей: %1"); });
    EXPECT_EQ(TrCount(kCounted, 1), QStringLiteral("Записей: 1"));
    EXPECT_EQ(TrCount(kCounted, 5), QStringLiteral("Записей: 5"));
}

} // namespace
