// A date-time the field rules let through is one the date-time reader takes whole: what the
// module is sent is what the text says. Anything else is refused before any frame, like any
// other malformed date; a tab or a line break between date and time once went out as 00:00:00.

#include "core/session/DateTimeText.h"
#include "core/session/FieldRules.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct Case {
    const char* text;
    const char* sent; // the date-time the module gets, as the pages show it; null: refused
};

const Case kCases[] = {
    {"29-03-2026 02:00:00", "29-03-2026 02:00:00"},
    {"29.03.2026 02:30", "29-03-2026 02:30:00"},
    {"29-03-2026    7:08:09", "29-03-2026 07:08:09"}, // several blanks
    {" 29-03-2026 02:00:00 ", "29-03-2026 02:00:00"},
    {"\t29-03-2026 02:00:00\t", "29-03-2026 02:00:00"}, // around the value: trimmed by both
    {"29-03-2026\t02:00:00", nullptr},
    {"29-03-2026 \t02:00:00", nullptr},
    {"29-03-2026\t 02:00:00", nullptr},
    {"29-03-2026\n02:00:00", nullptr},
    {"29-03-2026\r\n02:00:00", nullptr},
    {"29-03-2026\v02:00:00", nullptr},
    {"29-03-2026\f02:00:00", nullptr},
    {"29-03-2026\u00A002:00:00", nullptr}, // a no-break space
    {"29-03-202602:00:00", nullptr},
    {"29-03-2026 02-00-00", nullptr},
    {"29-03-2026", nullptr}, // a date-time needs its time
};

TEST(DateTimeRule, WhatTheRulesAllowIsReadWholeAndAllElseIsRefused) {
    for (const TField field : {TField::TimeDaylightBegin, TField::TimeCurrentTime}) {
        const TFieldRule& rule = FieldRule(field);
        for (const Case& c : kCases) {
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(FieldCaption(rule).toStdString() + " \"" + c.text + '"');
            EXPECT_EQ(FieldAllows(rule, text), c.sent != nullptr);
            if (c.sent) {
                EXPECT_EQ(DateTimeToText(DateTimeFromText(text)), QString::fromUtf8(c.sent));
            }
        }
    }
}

TEST(DateTimeRule, AManufactureDateTakesNoTimeAfterATab) {
    const TFieldRule& rule = FieldRule(TField::DeviceManufactureDate);
    EXPECT_TRUE(FieldAllows(rule, QStringLiteral("15-01-2024")));
    EXPECT_TRUE(FieldAllows(rule, QStringLiteral("15-01-2024 10:00")));
    EXPECT_FALSE(FieldAllows(rule, QStringLiteral("15-01-2024\t10:00")));
}

} // namespace
