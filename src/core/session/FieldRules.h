#pragma once
// What each value of the configuration pages may hold, as the module's item keeps it: a number
// of the item's width (or the narrower range its use allows), a real date and time, a dotted
// IPv4 address, or a text of at most so many characters of the module's code page. The pages'
// edits accept only such values while typing; a value that reaches a write anyway (from a
// configuration file, the settings or the command line) stops the write before any frame goes
// out, naming the page, the field and what it may hold.

#include "core/session/PageData.h"
#include "core/text/TextDef.h"

#include <QString>
#include <cstdint>
#include <optional>

enum class TFieldKind { Number, Date, DateTime, Address, Text };

// The characters a text may hold beyond the code page: an operator code is the network's
// country and operator codes (digits), an APN a host name (Latin letters, digits, dots and
// hyphens). The module takes any text there, but then never joins its network.
enum class TTextForm { Any, Digits, HostName };

enum class TField {
    DeviceManufactureDate,
    DeviceSerialNumber,
    DeviceNetAddress,
    DeviceUserId,
    ProtocolManufacturer,
    ProtocolSerialNumber,
    ProtocolNetAddress,
    ProtocolAccessCode,
    ProtocolCipherKey,
    ProtocolOperatorCode,
    ProtocolApn,
    ProtocolClientPort,
    ProtocolServerAddress,
    ProtocolServerPort,
    ProtocolPlusHour,
    ProtocolPlusMin,
    ProtocolRandomTimeout,
    ProtocolErrorTimeout,
    ProtocolErrorNumber,
    ProtocolWaitCommandTimeout,
    ProtocolRepeatCount,
    ProtocolRepeatTimeout,
    ProtocolModuleRxTimeout,
    ProtocolModuleAnswerTimeout,
    ProtocolRepeatAt,
    ProtocolNetworkTimeout,
    ProtocolSendTimeout,
    TimeCurrentTime,
    TimeZone,
    TimeLowerLimit,
    TimeUpperLimit,
    TimeDaylightBegin,
    TimeDaylightEnd,
    BatteryMax1,
    BatteryCurrent1,
    BatteryMax2,
    BatteryCurrent2,
    Counter1,
    Counter2,
    CounterMax1,
    CounterMax2,
    Weight1Multiplier,
    Weight1Divider,
    Weight2Multiplier,
    Weight2Divider,
    Timing1,
    Timing10,
    Timing2,
    Timing3,
    Timing4,
    Timing11,
    Timing5,
    Timing6,
    Timing7,
    Timing8,
};

// The configuration pages that hold fields.
enum class TPage { Device, Protocol, Time, Battery, Counters, Timeouts };

struct TFieldRule {
    TField field;
    TPage page;
    const TextDef* caption; // the field's label on its page
    const TextDef* detail;  // the label beside the field, where one label serves several
    const char* suffix;     // the field's number, where one label serves several
    TFieldKind kind;
    int64_t low = 0;                 // Number: the smallest value
    int64_t high = 0;                // Number: the largest value; Text: the most characters
    bool secret = false;             // a value no text may show (the access code, the cipher key)
    TTextForm form = TTextForm::Any; // Text: the characters it may hold; low: the fewest, if any
};

const TFieldRule& FieldRule(TField field);

// True when `text` is a value the rule allows. An empty number keeps the field's default, as
// it always has; the module's unset date (all zeros, or nothing typed) is a date it holds.
bool FieldAllows(const TFieldRule& rule, const QString& text);

// Why the rule refuses `text`, in the current language, where a character is the cause: ""О"
// is a Cyrillic letter: switch the keyboard layout to Latin"; empty otherwise.
QString CharacterProblem(const TFieldRule& rule, const QString& text);

// What the rule allows, in the current language: "1–65535", "at most 16 characters", ...
QString AllowedText(const TFieldRule& rule);
// The page's caption and the field's, in the current language ("Protocol", "Server port").
QString PageCaption(TPage page);
QString FieldCaption(const TFieldRule& rule);

struct TFieldRefusal {
    TField field;
    QString value;
};

// The first field of the page whose value would be written and which the module cannot hold as
// it stands; none when every written value fits. Values the page would not write (a box left
// unticked) are not looked at.
std::optional<TFieldRefusal> CheckPage(const TPageData& pages, TPage page);
// The same over every page, in the pages' order (a whole-configuration write).
std::optional<TFieldRefusal> CheckAllPages(const TPageData& pages);

// "Nothing written: Protocol / Server port = "99999" cannot be held by the module (allowed:
// 1–65535)", followed by the character at fault where there is one. A secret's value shows as "**":
// the text goes to the screen, standard error and the journal.
QString RefusalText(const TFieldRefusal& refusal);

// The first text the pages would write that holds a character the module's code page does not
// have (what an encoder refuses as TextNotInCodePage), and the words naming its field:
// "Device / User ID: the code page windows-1251 has no "ü"".
std::optional<TFieldRefusal> FirstTextNotInCodePage(const TPageData& pages);
QString CodePageRefusalText(const TFieldRefusal& refusal);
