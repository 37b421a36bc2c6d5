// What each configuration value may hold before it goes to the module, and which values a
// page's write sends at all.

#include "core/session/FieldRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using enum TField;

TEST(FieldRulesTest, ValuesTheModuleCannotHoldAreRefused) {
    struct Case {
        TField field;
        const char* value;
        bool allowed;
    };
    const Case cases[] = {
        // Ports are 16-bit words of 1 and up: 99999 would go out as 34463, 70000 as 4464.
        {ProtocolServerPort, "9999", true},
        {ProtocolServerPort, "65535", true},
        {ProtocolServerPort, "99999", false},
        {ProtocolServerPort, "70000", false},
        {ProtocolServerPort, "0", false},
        {ProtocolServerPort, "-1", false},
        {ProtocolServerPort, "12ab", false},
        {ProtocolServerPort, "", true}, // an empty number keeps the field's default
        {ProtocolClientPort, "65536", false},
        // The module keeps its own network address in one byte: 300 would become 44.
        {DeviceNetAddress, "255", true},
        {DeviceNetAddress, "300", false},
        {ProtocolNetAddress, "300", true},
        {ProtocolNetAddress, "65536", false},
        {ProtocolErrorNumber, "256", false},
        {ProtocolRandomTimeout, "65535", true},
        {Timing11, "65536", false},
        {TimeZone, "-12", true},
        {TimeZone, "+3", true},
        {TimeZone, "-129", false},
        {Counter1, "4294967295", true},
        {Counter1, "4294967296", false},
        {Weight1Divider, "0", false},
        {Weight1Divider, "1", true},
        {Weight1Multiplier, "0", true},
        // A server address is four octets: no default stands in for a wrong one.
        {ProtocolServerAddress, "192.168.0.10", true},
        {ProtocolServerAddress, "", true},
        {ProtocolServerAddress, "999.1.2.300", false},
        {ProtocolServerAddress, "10.0.0", false},
        {ProtocolServerAddress, "server.example", false},
        // Real dates only, in the years the module's byte holds.
        {DeviceManufactureDate, "15-01-2024", true},
        {DeviceManufactureDate, "29-02-2024", true},
        {DeviceManufactureDate, "31-02-2024", false},
        {DeviceManufactureDate, "29-02-2023", false},
        {DeviceManufactureDate, "01-13-2024", false},
        {DeviceManufactureDate, "01-01-1999", false},
        {DeviceManufactureDate, "00-00-2000", true}, // the module's unset date
        {DeviceManufactureDate, "", true},
        {TimeDaylightBegin, "29-03-2026 02:00:00", true},
        {TimeDaylightBegin, "29-03-2026 24:00:00", false},
        {TimeDaylightBegin, "29-03-2026", false},
        {TimeDaylightBegin, "29-03-2026  02:00", true},
        // Only blanks part the date from the time: the encoder would read "\t02:00" as
        // midnight.
        {TimeDaylightBegin, "29-03-2026\t02:00:00", false},
        {TimeCurrentTime, "31-12-2025\r\r2:5", false},
        // Texts no longer than the item: a 60-character user ID would be cut to 16.
        {DeviceUserId, "0123456789ABCDEF", true},
        {DeviceUserId, "0123456789ABCDEFG", false},
        {ProtocolManufacturer, "ORBX", true},
        {ProtocolManufacturer, "ORBXY", false},
        {ProtocolApn, "internet.example", true},
        // The operator code is the network's country and operator codes: 5 or 6 digits. Any
        // other text is held by the module, which then never joins its network.
        {ProtocolOperatorCode, "25001", true},
        {ProtocolOperatorCode, "250099", true},
        {ProtocolOperatorCode, "", true}, // the module chooses its network
        {ProtocolOperatorCode, "2500", false},
        {ProtocolOperatorCode, "2500991", false},
        {ProtocolOperatorCode, "25O99xy", false},
        {ProtocolOperatorCode, "250\u041e1", false}, // a Cyrillic O
        {ProtocolOperatorCode, " 25001", false},
        // An APN is a host name: Latin letters, digits, dots and hyphens.
        {ProtocolApn, "nb-iot.MTS.ru", true},
        {ProtocolApn, "", true},
        {ProtocolApn, "\u0438\u043d\u0442\u0435\u0440\u043d\u0435\u0442", false},
        {ProtocolApn, "nbiot_1", false},
        {ProtocolApn, "nb iot", false},
        {ProtocolApn, "nbiot\u00e9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldAllows(FieldRule(c.field), QString::fromUtf8(c.value)), c.allowed)
            << FieldCaption(FieldRule(c.field)).toStdString() << " \"" << c.value << '"';
    EXPECT_FALSE(FieldAllows(FieldRule(DeviceUserId), QString(60, u'x')));
}

// Each text's bounds as the page's write sees them: the last length the module's item holds is
// sent, one more is refused, and the refusal names the field and the value it stopped at (the
// wording is another test's).
TEST(FieldRulesTest, TextsAreRefusedJustPastTheirBounds) {
    struct Case {
        TField field;
        QString value;
        bool allowed;
    };
    const Case cases[] = {
        {ProtocolApn, QString(), true},
        {ProtocolApn, QString(99, u'a'), true},
        {ProtocolApn, QString(100, u'a'), false},
        {ProtocolOperatorCode, QStringLiteral("2500"), false},
        {ProtocolOperatorCode, QStringLiteral("25001"), true},
        {ProtocolOperatorCode, QStringLiteral("250099"), true},
        {ProtocolOperatorCode, QStringLiteral("2500991"), false},
        {ProtocolAccessCode, QString(16, u'k'), true},
        {ProtocolAccessCode, QString(17, u'k'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << FieldCaption(FieldRule(c.field)).toStdString() << ", "
                                        << c.value.size() << " characters");
        TPageData pages;
        pages.protocol.password = true; // the access code is written
        if (c.field == ProtocolApn) pages.protocol.apn = c.value;
        if (c.field == ProtocolOperatorCode) pages.protocol.operatorCode = c.value;
        if (c.field == ProtocolAccessCode) pages.protocol.accessCode = c.value;
        for (const auto& refusal : {CheckPage(pages, TPage::Protocol), CheckAllPages(pages)}) {
            EXPECT_EQ(refusal.has_value(), !c.allowed);
            if (refusal) {
                EXPECT_EQ(refusal->field, c.field);
                EXPECT_EQ(refusal->value, c.value);
            }
        }
    }
}

// The module's texts end at their first zero byte: a text with a zero character inside would
// arrive cut short, "inter" for "inter\0net".
TEST(FieldRulesTest, ATextWithAZeroCharacterIsRefused) {
    const QString zero(1, QChar(0));
    for (const TField field :
         {ProtocolApn, DeviceUserId, DeviceSerialNumber, ProtocolManufacturer}) {
        const TFieldRule& rule = FieldRule(field);
        EXPECT_TRUE(FieldAllows(rule, QStringLiteral("ab"))) << FieldCaption(rule).toStdString();
        EXPECT_FALSE(FieldAllows(rule, QStringLiteral("a") + zero + QStringLiteral("b")))
            << FieldCaption(rule).toStdString();
        EXPECT_FALSE(FieldAllows(rule, zero)) << FieldCaption(rule).toStdString();
    }
}

// A text too long is refused whatever it holds: the encoder cuts it to the item's size before
// it looks at the code page, so a character the module cannot hold past the cut would not stop
// the write.
TEST(FieldRulesTest, ATextTooLongIsRefusedEvenWithACharacterTheModuleCannotHold) {
    const TFieldRule& manufacturer = FieldRule(ProtocolManufacturer);
    EXPECT_FALSE(FieldAllows(manufacturer, QStringLiteral("ORBX\u4E2D")));
    // Within the size the code page's own refusal stops the write.
    EXPECT_TRUE(FieldAllows(manufacturer, QStringLiteral("ORB\u4E2D")));
    EXPECT_FALSE(FieldAllows(FieldRule(ProtocolSerialNumber), QStringLiteral("0000000001\u4E2D")));
}

TEST(FieldRulesTest, OnlyWhatAPageWouldWriteIsLookedAt) {
    TPageData pages;
    pages.device.netAddress = QStringLiteral("300");
    pages.counters.weight1Divider = QStringLiteral("0");
    // Neither box ticked: neither page writes those values.
    EXPECT_FALSE(CheckPage(pages, TPage::Device));
    EXPECT_FALSE(CheckPage(pages, TPage::Counters));
    EXPECT_FALSE(CheckAllPages(pages));

    pages.device.setDevice = true;
    const auto refusal = CheckAllPages(pages);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, DeviceNetAddress);
    EXPECT_EQ(refusal->value, QStringLiteral("300"));
    EXPECT_EQ(RefusalText(*refusal), QStringLiteral("Nothing written: Device / Network address = "
                                                    "\"300\" cannot be held by the module "
                                                    "(allowed: 0") +
                                         QChar(0x2013) + QStringLiteral("255)"));

    // The protocol page is always written whole.
    pages.device.setDevice = false;
    pages.protocol.serverPort = QStringLiteral("99999");
    const auto port = CheckAllPages(pages);
    ASSERT_TRUE(port);
    EXPECT_EQ(port->field, ProtocolServerPort);
    EXPECT_TRUE(RefusalText(*port).contains(QStringLiteral("Protocol / Server port")));
    EXPECT_TRUE(
        RefusalText(*port).contains(QStringLiteral("1") + QChar(0x2013) + QStringLiteral("65535")));
}

TEST(FieldRulesTest, AWrongCharacterIsNamedWithItsReason) {
    TPageData pages;
    pages.protocol.apn = QStringLiteral("\u0438nternet"); // Cyrillic i, the wrong layout
    const auto apn = CheckAllPages(pages);
    ASSERT_TRUE(apn);
    EXPECT_EQ(apn->field, ProtocolApn);
    EXPECT_EQ(
        RefusalText(*apn),
        QStringLiteral("Nothing written: Protocol / APN = \"\u0438nternet\" cannot be held by "
                       "the module (allowed: Latin letters, digits, dots and hyphens, at "
                       "most 99 characters): \"\u0438\" is a Cyrillic letter: switch the "
                       "keyboard layout to Latin (English)"));

    pages.protocol.apn.clear();
    pages.protocol.operatorCode = QStringLiteral("25O99");
    const auto code = CheckAllPages(pages);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->field, ProtocolOperatorCode);
    EXPECT_EQ(RefusalText(*code), QStringLiteral("Nothing written: Protocol / Operator code = "
                                                 "\"25O99\" cannot be held by the module "
                                                 "(allowed: 5 or 6 digits): \"O\" cannot be used "
                                                 "here"));
    // Too short: no character is at fault.
    EXPECT_EQ(CharacterProblem(FieldRule(ProtocolOperatorCode), QStringLiteral("2500")), QString());
}

// The module's item widths, written out from its item layouts: each number field takes every
// value of its width and nothing beyond (a field one byte too narrow would cut, one too wide
// would let a value through that the module keeps cut).
TEST(FieldRulesTest, EveryNumberFieldTakesItsWholeWidthAndNoMore) {
    struct Width {
        TField field;
        int64_t low, high;
    };
    constexpr int64_t byte = 255, word = 65535, dword = 4294967295;
    const Width widths[] = {
        {DeviceNetAddress, 0, byte},
        {ProtocolNetAddress, 0, word},
        {ProtocolClientPort, 1, word},
        {ProtocolServerPort, 1, word},
        {ProtocolPlusHour, 0, byte},
        {ProtocolPlusMin, 0, byte},
        {ProtocolRandomTimeout, 0, word},
        {ProtocolErrorTimeout, 0, word},
        {ProtocolErrorNumber, 0, byte},
        {ProtocolWaitCommandTimeout, 0, word},
        {ProtocolRepeatCount, 0, byte},
        {ProtocolRepeatTimeout, 0, word},
        {ProtocolModuleRxTimeout, 0, word},
        {ProtocolModuleAnswerTimeout, 0, word},
        {ProtocolRepeatAt, 0, byte},
        {ProtocolNetworkTimeout, 0, word},
        {ProtocolSendTimeout, 0, word},
        {TimeZone, -128, 127},
        {TimeLowerLimit, 0, word},
        {TimeUpperLimit, 0, word},
        {BatteryMax1, 0, dword},
        {BatteryCurrent1, 0, dword},
        {BatteryMax2, 0, dword},
        {BatteryCurrent2, 0, dword},
        {Counter1, 0, dword},
        {Counter2, 0, dword},
        {CounterMax1, 0, dword},
        {CounterMax2, 0, dword},
        {Weight1Multiplier, 0, dword},
        {Weight1Divider, 1, dword},
        {Weight2Multiplier, 0, dword},
        {Weight2Divider, 1, dword},
        {Timing1, 0, word},
        {Timing10, 0, word},
        {Timing2, 0, word},
        {Timing3, 0, word},
        {Timing4, 0, word},
        {Timing11, 0, word},
        {Timing5, 0, word},
        {Timing6, 0, word},
        {Timing7, 0, word},
        {Timing8, 0, word},
    };
    const auto text = [](int64_t value) { return QString::number(value); };
    for (const Width& w : widths) {
        const TFieldRule& rule = FieldRule(w.field);
        SCOPED_TRACE(FieldCaption(rule).toStdString());
        ASSERT_EQ(rule.field, w.field);
        ASSERT_EQ(rule.kind, TFieldKind::Number);
        EXPECT_TRUE(FieldAllows(rule, text(w.high)));
        EXPECT_FALSE(FieldAllows(rule, text(w.high + 1)));
        EXPECT_TRUE(FieldAllows(rule, text(w.low)));
        EXPECT_FALSE(FieldAllows(rule, text(w.low - 1)));
    }
    // Every number field of the table stands above: a new one gets its width written out too.
    int numbers = 0;
    for (int f = int(DeviceManufactureDate); f <= int(Timing8); ++f) {
        const TFieldRule& rule = FieldRule(TField(f));
        if (rule.field != TField(f) || rule.kind != TFieldKind::Number) continue;
        ++numbers;
        EXPECT_TRUE(std::any_of(std::begin(widths), std::end(widths), [&](const Width& w) {
            return w.field == rule.field;
        })) << FieldCaption(rule).toStdString();
    }
    EXPECT_EQ(numbers, int(std::size(widths)));
}

// The refusal goes to the information line, standard error and the journal: a secret's value
// shows as "**" there, in the refusal of a whole write and of the page's own.
TEST(FieldRulesTest, ARefusedSecretNeverShowsItsValue) {
    const QString secret = QStringLiteral("TopSecretCode-123");
    struct Case {
        TField field;
        QString value;
        const char* caption;
    };
    const Case cases[] = {
        {ProtocolAccessCode, secret, "Protocol / Access code = \"**\""},
        {ProtocolCipherKey, secret + secret, "Protocol / Key = \"**\""},
    };
    for (const Case& c : cases) {
        TPageData pages;
        if (c.field == ProtocolAccessCode)
            pages.protocol.accessCode = c.value;
        else
            pages.protocol.cipherKey = c.value;
        for (const auto& refusal : {CheckAllPages(pages), CheckPage(pages, TPage::Protocol)}) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->field, c.field);
            const QString text = RefusalText(*refusal);
            EXPECT_FALSE(text.contains(QStringLiteral("Secret"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.caption))) << text.toStdString();
        }
    }
    // Other texts keep their value: it is what the user has to mend.
    TPageData pages;
    pages.protocol.apn = QString(120, u'a');
    const auto apn = CheckAllPages(pages);
    ASSERT_TRUE(apn);
    EXPECT_TRUE(RefusalText(*apn).contains(QString(120, u'a')));
}

} // namespace
