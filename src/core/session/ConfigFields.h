#pragma once
// The fields of the configuration pages, each declared once (ConfigFields.cpp): its key in a
// configuration file, the page data it binds to, its load default, the rule of what the module
// can hold, its page and caption, and which write sends it. The configuration file, the field
// rules, the comparison with the module and the pages' bindings all read this table.

#include "core/text/TextDef.h"

#include <QString>
#include <cstdint>
#include <span>
#include <variant>

struct TPageData;
struct TConfigImage;

// Every field, in the order of the pages and of their controls: the fields with a rule first
// (a write refuses the first one it finds in this order), then the check boxes, lists and
// fields the module only reports.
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
    // Without a rule: boxes, lists and what the module only reports.
    ProtocolManufacturerOn,
    ProtocolDeviceOn,
    ProtocolDeviceCode,
    ProtocolSerialNumberOn,
    ProtocolUseSerialNumber,
    ProtocolNetAddressOn,
    ProtocolUseNetAddress,
    ProtocolAccessCodeOn,
    ProtocolCipherOn,
    ProtocolCipherType,
    ProtocolWaitCommand,
    ProtocolFullDataSend,
    ProtocolScrambling,
    ProtocolAvoid,
    ProtocolServerType,
    ProtocolPeriod,
    ProtocolRepeatSend,
    ParamArea,
    DeviceId,
    DeviceSoftwareVersion,
    DeviceType,
    DeviceSet,
    DeviceSetManufactureDate,
    TimeWorkingTime,
    TimeSync,
    TimeSetPcClock,
    TimeSetPageClock,
    TimeDisableDs,
    TimeAutoDs,
    TimeSetDs,
    CounterDifference,
    CountersSet,
    BatterySet,
    BatteryReplaced,
};

inline constexpr int kFieldCount = int(TField::BatteryReplaced) + 1;

// The configuration pages that hold fields.
enum class TPage { Device, Protocol, Time, Battery, Counters, Timeouts, Params };

// What a field's value is: a number, a date (and time), a dotted IPv4 address, a text; a box,
// a list's item or a value the module reports has no rule.
enum class TFieldKind { Number, Date, DateTime, Address, Text, Free };

// The characters a text may hold beyond the code page: an operator code is the network's
// country and operator codes (digits), an APN a host name (Latin letters, digits, dots and
// hyphens). The module takes any text there, but then never joins its network.
enum class TTextForm { Any, Digits, HostName };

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

// The groups of a configuration document, in document order.
enum class TConfigGroup { Setting, Timeout, Parameter, Device, Counters, Battery };
inline constexpr const char* kConfigGroups[] = {"Setting", "Timeout",  "Parameter",
                                                "Device",  "Counters", "Battery"};

// How a field's value stands in a configuration file.
enum class TKeyForm {
    Bool,      // check box, "1" / "0"
    Index,     // drop-down list item index
    FirstItem, // item index written, never read back: the list takes its first item
    Text,      // field text, unchanged
    Number,    // field text written unchanged, read as an integer
    Password,  // scrambled access code
    CipherKey, // scrambled encryption key
    TimeZone,  // edit text written, read as one signed byte
    HexBlock,  // the parameter list area of the image, as element text
};

// Whether comparisons look at a field: with the module and between files; between files only
// (what the module changes by itself or only reports, the boxes that only say what a write
// sends, the secrets a module never gives back); never (the clock and working time as they
// stood when a file was saved).
enum class TCompared { Always, BetweenFiles, Never };

// The page data field of a key: a check box's flag, a list's item index or a text.
using TFieldRef = std::variant<std::monostate, bool*, int*, QString*>;

struct TConfigField {
    TFieldRule rule;                // id, page, caption and what the module can hold
    TConfigGroup group;             // the file key: group, then path below it
    const char* path;               // "Server/Port"
    TKeyForm form;                  // its form in the file
    TFieldRef (*value)(TPageData&); // null for the parameter list area
    const char* fallback;           // load default, in the file's form: "1", "18", "9999", "ORB"
    const char* start = nullptr;    // what the page data starts with, where not the load default
    // Read after all other keys: on the page, ticking a daylight saving flag fills its preset
    // dates, which must not replace the dates the file holds.
    bool late = false;
    int items = 0;  // entries of an Index key's list
    int write = -1; // the page's own write (`OpSetProtocol`, ...) that sends it
    TCompared compared = TCompared::Always;
    // Whether a write of its page sends the value as the page holds it (a refusal looks only at
    // those); null: always.
    bool (*sent)(const TPageData&) = nullptr;
    // Whether the module keeps what a write sent, so that a read-back can check it; null: always.
    bool (*kept)(const TPageData&, const TConfigImage&) = nullptr;
};

// Every field, in the document order of a configuration file.
std::span<const TConfigField> ConfigFields();
const TConfigField& ConfigField(TField field);
// The field of a file key ("Setting/Server/Port"); null for a key no configuration has.
const TConfigField* ConfigFieldOfKey(const QString& key);
// "Setting/Server/Port".
QString ConfigKeyName(const TConfigField& field);

// What the page data starts with: a text, a box, a list's item.
QString FieldStartText(TField field);
bool FieldStartFlag(TField field);
int FieldStartIndex(TField field);
