/*
 * Holds one constant table that describes every configuration field, in the order the fields
 * appear in a configuration file. Each row ties a field id and its input rule to a key (group name
 * plus path), a member of TPageData, fallback and start text, the request that writes it, and
 * optional predicates. One predicate says whether a write sends the page's value, and another says
 * whether the module keeps it. The field ids are indexed into the table at compile time, and
 * static checks prove that each id appears exactly once. The public functions find a row by id or
 * by key name, build key names, and read a field's start text as text, flag or index.
 */
#include "core/session/ConfigFields.h"

#include "core/session/ConfigTexts.h"
#include "core/session/PageData.h"
#include "core/session/PageTexts.h"
#include "core/session/SessionRequests.h"

#include <QHash>
#include <array>
#include <cstdlib>

namespace {

// Kept as int64_t so that all three serve as plain upper bounds of Number rules in the table. For
// example, a port checked against 1..kWord accepts 1 to 65535, and a counter checked against
// 0..kLong accepts up to 4294967295.
constexpr int64_t kByte = 0xFF;
constexpr int64_t kWord = 0xFFFF;
// This bound stays positive only because of the 64-bit type. In a 32-bit signed int, 0xFFFFFFFF
// could not be held as 4294967295, so the counter, weight and battery limits would break.
constexpr int64_t kLong = 0xFFFFFFFF;

// When a write of the page sends the value as typed.
bool DeviceWritten(const TPageData& d) {
    // The `.sent` test for the serial number, net address and user id: each of these goes as typed
    // exactly when the set-device box is ticked.
    return d.device.setDevice;
}
// With its own box ticked, the manufacture date written is today's.
bool TypedManufactureDate(const TPageData& d) {
    // Example: setDevice 1 and setManufactureDate 0 gives true, so the typed date goes. With both
    // ticked it gives false and today's date is written instead. With setDevice 0 it gives false.
    return d.device.setDevice && !d.device.setManufactureDate;
}
// The `.sent` test of the current-time row: the page's clock text is sent only when its own flag
// is on.
bool PageClockSet(const TPageData& d) {
    // Reads only the page's flag; the other time boxes have no effect here.
    return d.time.setPageClock;
}
// Traced case by case: disableDs 1 gives false even though DaylightDatesSent is true. autoDs 1
// also gives false. Only setDs 1 with both disableDs 0 and autoDs 0 gives true, so the typed begin
// and end dates are sent only in that case.
bool TypedDaylightDates(const TPageData& d) {
    // disableDs is tested before autoDs, so disabling wins over automatic daylight saving when
    // both boxes are ticked.
    return d.time.setDs && !d.time.disableDs && !d.time.autoDs;
}
// The `.sent` test of both battery maxima: they go when either the set box or the replaced box is
// ticked.
bool BatteryOn(const TPageData& d) {
    // The two boxes are simply ORed here. Telling a plain set apart from a replacement is left to
    // BatteryChargesSet.
    return d.battery.set || d.battery.replaced;
}
// New batteries are written full: their charges are the capacities.
bool BatteryChargesSet(const TPageData& d) {
    // Example: set 1 and replaced 0 gives true, so the typed current charges go. With replaced 1
    // this gives false for the charges, while BatteryOn stays true, so the maxima are still sent.
    return d.battery.set && !d.battery.replaced;
}
// The `.sent` test of weights, counter values and maxima: all go only with the counters box
// ticked.
bool CountersSetOn(const TPageData& d) {
    // Only the counters box is read; whether the module keeps the values is decided separately by
    // CountersSent and Counter2Sent.
    return d.counters.set;
}

// When the module keeps what a write sent. The device blocks go as one, the manufacture date
// with them (today's date when its box is ticked).
bool DeviceSent(const TPageData& d, const TConfigImage&) {
    // Ignores the image. It uses the same condition as DeviceWritten, but takes the two-argument
    // form the `.kept` slot of a row uses.
    return d.device.setDevice;
}
// Time synchronisation goes only to firmware that keeps it.
bool SyncKept(const TPageData&, const TConfigImage& image) {
    // Depends only on the image's firmware version, never on the page's boxes. It is the `.kept`
    // test of time sync, time zone and both time limits, so on firmware below
    // kFirmwareGuardedIdentity those values are never kept.
    return image.firmwareVersion >= kFirmwareGuardedIdentity;
}
// The daylight saving dates go when a box sends the page's dates (automatic daylight saving
// sends zeros instead).
bool DaylightDatesSent(const TPageData& d, const TConfigImage&) {
    // Traced: disableDs 1 gives true. disableDs 0 with autoDs 1 gives false. disableDs 0, autoDs 0
    // and setDs 1 gives true. All three off gives false.
    return d.time.disableDs || (!d.time.autoDs && d.time.setDs);
}
// The `.kept` test for counter 1's weight and maximum: kept whenever the counters box was on,
// whatever the firmware.
bool CountersSent(const TPageData& d, const TConfigImage&) {
    // The image is not read, unlike Counter2Sent.
    return d.counters.set;
}
// Counter 2's own maximum and weight go only to firmware that keeps them.
bool Counter2Sent(const TPageData& d, const TConfigImage& image) {
    // Both conditions must hold. With counters set on firmware below kFirmwareOwnCounter2, counter
    // 2's weight and maximum are still sent (their `.sent` is CountersSetOn) but not kept.
    return d.counters.set && image.firmwareVersion >= kFirmwareOwnCounter2;
}

// KVT_FIELD(protocol.apn) becomes a captureless lambda that returns &d.protocol.apn as a
// TFieldRef. The accessor carries no state and can appear in the constexpr table below. The
// ParamArea row has no member accessor (nullptr) and uses the HexBlock form instead.
#define KVT_FIELD(name) [](TPageData& d) -> TFieldRef { return &d.name; }

using enum TField;
using enum TFieldKind;
using enum TConfigGroup;
using K = TKeyForm;
using P = TPage;
using namespace cfgtext;

// Every field in the document order of a configuration file.
// clang-format off
constexpr TConfigField kFields[] = {
    {.rule = {ProtocolManufacturerOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Manufacturer/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.manufacturer),
     .fallback = "1", .write = OpSetProtocol},
    {.rule = {ProtocolManufacturer, P::Protocol, &kManufacturerCaption, nullptr, "", Text, 0, 4},
     .group = Setting, .path = "Manufacturer/Text", .form = K::Text,
     .value = KVT_FIELD(protocol.manufacturerText), .fallback = "ORB", .write = OpSetProtocol},
    {.rule = {ProtocolDeviceOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Device/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.device), .fallback = "1",
     .write = OpSetProtocol},
    {.rule = {ProtocolDeviceCode, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Device/Index", .form = K::FirstItem, .value = KVT_FIELD(protocol.deviceCode),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolSerialNumberOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "SerialNumber/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.serialNumber),
     .fallback = "1", .write = OpSetProtocol},
    {.rule = {ProtocolUseSerialNumber, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "SerialNumber/Use", .form = K::Bool, .value = KVT_FIELD(protocol.useSerialNumber),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolSerialNumber, P::Protocol, &kSerialNumberCaption, nullptr, "", Text, 0, 10},
     .group = Setting, .path = "SerialNumber/Text", .form = K::Text,
     .value = KVT_FIELD(protocol.serialNumberText), .fallback = "00000000", .write = OpSetProtocol},
    {.rule = {ProtocolNetAddressOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "NetAddr/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.netAddr),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolUseNetAddress, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "NetAddr/Use", .form = K::Bool, .value = KVT_FIELD(protocol.useNetAddr),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolNetAddress, P::Protocol, &kNetAddrCaption, nullptr, "", Number, 0, kWord},
     .group = Setting, .path = "NetAddr/Text", .form = K::Text,
     .value = KVT_FIELD(protocol.netAddrText), .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolAccessCodeOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Password/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.password),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolAccessCode, P::Protocol, &kPasswordCaption, nullptr, "", Text, 0, 16, true},
     .group = Setting, .path = "Password/Hex", .form = K::Password,
     .value = KVT_FIELD(protocol.accessCode), .fallback = "", .write = OpSetProtocol,
     .compared = TCompared::BetweenFiles},
    {.rule = {ProtocolCipherOn, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Cipher/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.cipher), .fallback = "0",
     .write = OpSetProtocol},
    {.rule = {ProtocolCipherType, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Cipher/Index", .form = K::Index, .value = KVT_FIELD(protocol.cipherType),
     .fallback = "0", .items = kCipherCount, .write = OpSetProtocol},
    {.rule = {ProtocolCipherKey, P::Protocol, &kCipherKeyLabelCaption, nullptr, "", Text, 0, 32,
               true}, .group = Setting, .path = "Cipher/Hex", .form = K::CipherKey,
     .value = KVT_FIELD(protocol.cipherKey), .fallback = "", .write = OpSetProtocol,
     .compared = TCompared::BetweenFiles},
    {.rule = {ProtocolWaitCommand, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "WaitCommand/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.waitCommand),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolFullDataSend, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "FullDataSend", .form = K::Bool, .value = KVT_FIELD(protocol.fullDataSend),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolScrambling, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Operator/Scrambling", .form = K::Index, .value = KVT_FIELD(protocol.scrambling),
     .fallback = "1", .items = kBooleanListCount, .write = OpSetProtocol},
    {.rule = {ProtocolAvoid, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Operator/Avoid", .form = K::Index, .value = KVT_FIELD(protocol.avoid),
     .fallback = "1", .items = kBooleanListCount, .write = OpSetProtocol},
    {.rule = {ProtocolOperatorCode, P::Protocol, &kOperatorCodeLabelCaption, nullptr, "", Text, 5,
               6, false, TTextForm::Digits}, .group = Setting, .path = "Operator/Code",
     .form = K::Text, .value = KVT_FIELD(protocol.operatorCode), .fallback = "25701",
     .write = OpSetProtocol},
    {.rule = {ProtocolApn, P::Protocol, &kOperatorAPNLabelCaption, nullptr, "", Text, 0,
               kApnSize - 1, false, TTextForm::HostName}, .group = Setting, .path = "Operator/APN",
     .form = K::Text, .value = KVT_FIELD(protocol.apn), .fallback = "nbiot", .write = OpSetProtocol},
    {.rule = {ProtocolClientPort, P::Protocol, &kClientPortLabelCaption, nullptr, "", Number, 1,
               kWord}, .group = Setting, .path = "Client/Port", .form = K::Number,
     .value = KVT_FIELD(protocol.clientPort), .fallback = "5555", .write = OpSetProtocol},
    {.rule = {ProtocolServerType, P::Protocol, nullptr, nullptr, "", Free}, .group = Setting,
     .path = "Server/Type", .form = K::Index, .value = KVT_FIELD(protocol.serverType),
     .fallback = "0", .items = kServerTypeCount, .write = OpSetProtocol},
    {.rule = {ProtocolServerAddress, P::Protocol, &kServerAddressLabelCaption, nullptr, "",
               Address}, .group = Setting, .path = "Server/Address", .form = K::Text,
     .value = KVT_FIELD(protocol.serverAddress), .fallback = "127.0.0.1", .write = OpSetProtocol},
    {.rule = {ProtocolServerPort, P::Protocol, &kServerPortLabelCaption, nullptr, "", Number, 1,
               kWord}, .group = Setting, .path = "Server/Port", .form = K::Number,
     .value = KVT_FIELD(protocol.serverPort), .fallback = "9999", .write = OpSetProtocol},

    {.rule = {ProtocolPeriod, P::Protocol, nullptr, nullptr, "", Free}, .group = Timeout,
     .path = "Period", .form = K::Index, .value = KVT_FIELD(protocol.period), .fallback = "18",
     .items = kPeriodCount, .write = OpSetProtocol},
    {.rule = {ProtocolPlusHour, P::Protocol, &kPlusHourMinLabelCaption, &kHourLabelCaption, "",
               Number, 0, kByte}, .group = Timeout, .path = "PlusHour", .form = K::Number,
     .value = KVT_FIELD(protocol.plusHour), .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolPlusMin, P::Protocol, &kPlusHourMinLabelCaption, &kMinLabelCaption, "",
               Number, 0, kByte}, .group = Timeout, .path = "PlusMin", .form = K::Number,
     .value = KVT_FIELD(protocol.plusMin), .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolRandomTimeout, P::Protocol, &kRandomTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Timeout, .path = "Random", .form = K::Number,
     .value = KVT_FIELD(protocol.randomTimeout), .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolErrorTimeout, P::Protocol, &kErrorTimeoutLabelCaption, nullptr, "", Number,
               0, kWord}, .group = Timeout, .path = "Error", .form = K::Number,
     .value = KVT_FIELD(protocol.errorTimeout), .fallback = "60", .write = OpSetProtocol},
    {.rule = {ProtocolErrorNumber, P::Protocol, &kErrorNumberLabelCaption, nullptr, "", Number, 0,
               kByte}, .group = Timeout, .path = "ErrorNumber", .form = K::Number,
     .value = KVT_FIELD(protocol.errorNumber), .fallback = "3", .write = OpSetProtocol},
    {.rule = {ProtocolWaitCommandTimeout, P::Protocol, &kWaitCommandCaption, nullptr, "", Number,
               0, kWord}, .group = Timeout, .path = "WaitCommand", .form = K::Number,
     .value = KVT_FIELD(protocol.waitCommandTimeout), .fallback = "10000", .start = "5000",
     .write = OpSetProtocol},
    {.rule = {ProtocolRepeatSend, P::Protocol, nullptr, nullptr, "", Free}, .group = Timeout,
     .path = "Repeate/Enable", .form = K::Bool, .value = KVT_FIELD(protocol.repeatSend),
     .fallback = "0", .write = OpSetProtocol},
    {.rule = {ProtocolRepeatCount, P::Protocol, &kRepeateSendCaption, nullptr, "", Number, 0,
               kByte}, .group = Timeout, .path = "Repeate/Count", .form = K::Number,
     .value = KVT_FIELD(protocol.repeatCount), .fallback = "3", .write = OpSetProtocol},
    {.rule = {ProtocolRepeatTimeout, P::Protocol, &kRepeateTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Timeout, .path = "Repeate/Timeout", .form = K::Number,
     .value = KVT_FIELD(protocol.repeatTimeout), .fallback = "3000", .write = OpSetProtocol},
    {.rule = {ProtocolModuleRxTimeout, P::Protocol, &kModuleRxTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Timeout, .path = "Module/RxTimeout", .form = K::Number,
     .value = KVT_FIELD(protocol.moduleRxTimeout), .fallback = "20", .write = OpSetProtocol},
    {.rule = {ProtocolModuleAnswerTimeout, P::Protocol, &kModuleAnswerTimeoutLabelCaption,
               nullptr, "", Number, 0, kWord}, .group = Timeout, .path = "Module/AnswerTimeout",
     .form = K::Number, .value = KVT_FIELD(protocol.moduleAnswerTimeout), .fallback = "3000",
     .write = OpSetProtocol},
    {.rule = {ProtocolRepeatAt, P::Protocol, &kRepeateATLabelCaption, nullptr, "", Number, 0,
               kByte}, .group = Timeout, .path = "Module/RepeateAT", .form = K::Number,
     .value = KVT_FIELD(protocol.repeatAt), .fallback = "3", .write = OpSetProtocol},
    {.rule = {ProtocolNetworkTimeout, P::Protocol, &kNetworkTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Timeout, .path = "Module/NetworkTimeout",
     .form = K::Number, .value = KVT_FIELD(protocol.networkTimeout), .fallback = "120",
     .write = OpSetProtocol},
    {.rule = {ProtocolSendTimeout, P::Protocol, &kSendTimeoutLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Timeout, .path = "Module/SendTimeout", .form = K::Number,
     .value = KVT_FIELD(protocol.sendTimeout), .fallback = "3000", .write = OpSetProtocol},

    {.rule = {ParamArea, P::Params, nullptr, nullptr, "", Free}, .group = Parameter, .path = "Hex/",
     .form = K::HexBlock, .value = nullptr, .fallback = "", .write = OpSetParams},

    {.rule = {DeviceId, P::Device, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Setting/ID", .form = K::Text, .value = KVT_FIELD(device.id), .fallback = "",
     .compared = TCompared::BetweenFiles},
    {.rule = {DeviceSoftwareVersion, P::Device, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Setting/SoftVer", .form = K::Text, .value = KVT_FIELD(device.softwareVersion),
     .fallback = "", .compared = TCompared::BetweenFiles},
    {.rule = {DeviceType, P::Device, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Setting/Type", .form = K::Text, .value = KVT_FIELD(device.type), .fallback = "",
     .compared = TCompared::BetweenFiles},
    {.rule = {DeviceManufactureDate, P::Device, &kMainFormAssemblyDataLabelCaption, nullptr, "",
               Date}, .group = Device, .path = "Setting/AssemblyData", .form = K::Text,
     .value = KVT_FIELD(device.manufactureDate), .fallback = "", .write = OpSetDevice,
     .sent = TypedManufactureDate, .kept = DeviceSent},
    {.rule = {DeviceSerialNumber, P::Device, &kMainFormSerialNumberLabelCaption, nullptr, "",
               Text, 0, 16}, .group = Device, .path = "Setting/SerialNumber", .form = K::Text,
     .value = KVT_FIELD(device.serialNumber), .fallback = "", .write = OpSetDevice,
     .sent = DeviceWritten, .kept = DeviceSent},
    {.rule = {DeviceNetAddress, P::Device, &kMainFormNetAdrLabelCaption, nullptr, "", Number, 0,
               kByte}, .group = Device, .path = "Setting/NetAdr", .form = K::Text,
     .value = KVT_FIELD(device.netAddress), .fallback = "", .write = OpSetDevice,
     .sent = DeviceWritten, .kept = DeviceSent},
    {.rule = {DeviceUserId, P::Device, &kMainFormUserIDLabelCaption, nullptr, "", Text, 0, 16},
     .group = Device, .path = "Setting/UserID", .form = K::Text, .value = KVT_FIELD(device.userId),
     .fallback = "", .write = OpSetDevice, .sent = DeviceWritten, .kept = DeviceSent},
    {.rule = {DeviceSet, P::Device, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Setting/SetDevice", .form = K::Bool, .value = KVT_FIELD(device.setDevice),
     .fallback = "0", .write = OpSetDevice, .compared = TCompared::BetweenFiles},
    {.rule = {DeviceSetManufactureDate, P::Device, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Setting/SetManuf", .form = K::Bool, .value = KVT_FIELD(device.setManufactureDate),
     .fallback = "0", .write = OpSetDevice, .compared = TCompared::BetweenFiles},
    {.rule = {TimeCurrentTime, P::Time, &kMainFormCurrentTimeLabelCaption, nullptr, "", DateTime},
     .group = Device, .path = "Time/CurrentTime", .form = K::Text,
     .value = KVT_FIELD(time.currentTime), .fallback = "", .write = OpSetTime,
     .compared = TCompared::Never, .sent = PageClockSet},
    {.rule = {TimeWorkingTime, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/WorkingTime", .form = K::Text, .value = KVT_FIELD(time.workingTime),
     .fallback = "", .compared = TCompared::Never},
    {.rule = {TimeSync, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/TimeSync", .form = K::Bool, .value = KVT_FIELD(time.timeSync), .fallback = "1",
     .start = "0", .write = OpSetTime, .kept = SyncKept},
    {.rule = {TimeZone, P::Time, &kMainFormTimeZoneLabelCaption, nullptr, "", Number, -128, 127},
     .group = Device, .path = "Time/TimeZone", .form = K::TimeZone,
     .value = KVT_FIELD(time.timeZone), .fallback = "3", .start = "", .write = OpSetTime,
     .kept = SyncKept},
    {.rule = {TimeLowerLimit, P::Time, &kMainFormDiffTimeLimitLabelCaption, nullptr, " (1)",
               Number, 0, kWord}, .group = Device, .path = "Time/LowerLimit", .form = K::Text,
     .value = KVT_FIELD(time.lowerLimit), .fallback = "0", .start = "", .write = OpSetTime,
     .kept = SyncKept},
    {.rule = {TimeUpperLimit, P::Time, &kMainFormDiffTimeLimitLabelCaption, nullptr, " (2)",
               Number, 0, kWord}, .group = Device, .path = "Time/UpperLimit", .form = K::Text,
     .value = KVT_FIELD(time.upperLimit), .fallback = "0", .start = "", .write = OpSetTime,
     .kept = SyncKept},
    {.rule = {TimeDaylightBegin, P::Time, &kMainFormDaylightBeginLabelCaption, nullptr, "",
               DateTime}, .group = Device, .path = "Time/SummerTime", .form = K::Text,
     .value = KVT_FIELD(time.daylightBegin), .fallback = "", .late = true, .write = OpSetTime,
     .sent = TypedDaylightDates, .kept = DaylightDatesSent},
    {.rule = {TimeDaylightEnd, P::Time, &kMainFormDaylightEndLabelCaption, nullptr, "", DateTime},
     .group = Device, .path = "Time/WinterTime", .form = K::Text,
     .value = KVT_FIELD(time.daylightEnd), .fallback = "", .late = true, .write = OpSetTime,
     .sent = TypedDaylightDates, .kept = DaylightDatesSent},
    {.rule = {TimeSetPcClock, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/PCTimeFlag", .form = K::Bool, .value = KVT_FIELD(time.setPcClock),
     .fallback = "0", .write = OpSetTime, .compared = TCompared::BetweenFiles},
    {.rule = {TimeSetPageClock, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/CTTimeFlag", .form = K::Bool, .value = KVT_FIELD(time.setPageClock),
     .fallback = "0", .write = OpSetTime, .compared = TCompared::BetweenFiles},
    {.rule = {TimeDisableDs, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/DisableDSFlag", .form = K::Bool, .value = KVT_FIELD(time.disableDs),
     .fallback = "0", .write = OpSetTime, .compared = TCompared::BetweenFiles},
    {.rule = {TimeAutoDs, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/AutoDSFlag", .form = K::Bool, .value = KVT_FIELD(time.autoDs), .fallback = "0",
     .write = OpSetTime, .compared = TCompared::BetweenFiles},
    {.rule = {TimeSetDs, P::Time, nullptr, nullptr, "", Free}, .group = Device,
     .path = "Time/SetDSFlag", .form = K::Bool, .value = KVT_FIELD(time.setDs), .fallback = "0",
     .write = OpSetTime, .compared = TCompared::BetweenFiles},
    {.rule = {Timing1, P::Timeouts, &kMainFormPollingPeriodLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/PollingPeriod", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[0]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing10, P::Timeouts, &kMainFormDeactivatedPollingPeriodLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Device, .path = "Timeout/DeactPeriod", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[1]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing2, P::Timeouts, &kMainFormLightingTimeLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/LightingTime", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[2]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing3, P::Timeouts, &kMainFormDelayBeforeLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/DelayBefore", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[3]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing4, P::Timeouts, &kMainFormDelayBetweenLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/DelayBetween", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[4]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing11, P::Timeouts, &kMainFormNoiseFilterLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/NoiseFilter", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[5]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing5, P::Timeouts, &kMainFormActivationTimeoutLabelCaption, nullptr, "", Number,
               0, kWord}, .group = Device, .path = "Timeout/ActivationTimeout", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[6]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing6, P::Timeouts, &kMainFormDeactivationTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord}, .group = Device, .path = "Timeout/DeactivationTimeout",
     .form = K::Text, .value = KVT_FIELD(timeouts.timing[7]), .fallback = "",
     .write = OpSetTimeouts},
    {.rule = {Timing7, P::Timeouts, &kMainFormOptoOnTimeoutLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/OptoOnTimeout", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[8]), .fallback = "", .write = OpSetTimeouts},
    {.rule = {Timing8, P::Timeouts, &kMainFormOptoOffTimeoutLabelCaption, nullptr, "", Number, 0,
               kWord}, .group = Device, .path = "Timeout/OptoOffTimeout", .form = K::Text,
     .value = KVT_FIELD(timeouts.timing[9]), .fallback = "", .write = OpSetTimeouts},

    {.rule = {Weight1Multiplier, P::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 1 (*)", Number, 0, kLong}, .group = Counters, .path = "WeightMul1",
     .form = K::Text, .value = KVT_FIELD(counters.weight1Multiplier), .fallback = "",
     .write = OpSetCounters, .sent = CountersSetOn, .kept = CountersSent},
    {.rule = {Weight1Divider, P::Counters, &kMainFormPulseWeightLabelCaption, nullptr, " 1 (/)",
               Number, 1, kLong}, .group = Counters, .path = "WeightDiv1", .form = K::Text,
     .value = KVT_FIELD(counters.weight1Divider), .fallback = "", .write = OpSetCounters,
     .sent = CountersSetOn, .kept = CountersSent},
    {.rule = {Weight2Multiplier, P::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 2 (*)", Number, 0, kLong}, .group = Counters, .path = "WeightMul2",
     .form = K::Text, .value = KVT_FIELD(counters.weight2Multiplier), .fallback = "",
     .write = OpSetCounters, .sent = CountersSetOn, .kept = Counter2Sent},
    {.rule = {Weight2Divider, P::Counters, &kMainFormPulseWeightLabelCaption, nullptr, " 2 (/)",
               Number, 1, kLong}, .group = Counters, .path = "WeightDiv2", .form = K::Text,
     .value = KVT_FIELD(counters.weight2Divider), .fallback = "", .write = OpSetCounters,
     .sent = CountersSetOn, .kept = Counter2Sent},
    {.rule = {CounterDifference, P::Counters, nullptr, nullptr, "", Free}, .group = Counters,
     .path = "Difference", .form = K::Text, .value = KVT_FIELD(counters.difference), .fallback = "",
     .compared = TCompared::BetweenFiles},
    {.rule = {Counter1, P::Counters, &kMainFormCountersLabelCaption, nullptr, " 1", Number, 0,
               kLong}, .group = Counters, .path = "Counter1", .form = K::Text,
     .value = KVT_FIELD(counters.counter1), .fallback = "", .write = OpSetCounters,
     .compared = TCompared::BetweenFiles, .sent = CountersSetOn},
    {.rule = {Counter2, P::Counters, &kMainFormCountersLabelCaption, nullptr, " 2", Number, 0,
               kLong}, .group = Counters, .path = "Counter2", .form = K::Text,
     .value = KVT_FIELD(counters.counter2), .fallback = "", .write = OpSetCounters,
     .compared = TCompared::BetweenFiles, .sent = CountersSetOn},
    {.rule = {CounterMax1, P::Counters, &kMainFormMaxCounterLabelCaption, nullptr, " 1", Number,
               0, kLong}, .group = Counters, .path = "Maximum1", .form = K::Text,
     .value = KVT_FIELD(counters.max1), .fallback = "", .write = OpSetCounters,
     .sent = CountersSetOn, .kept = CountersSent},
    {.rule = {CounterMax2, P::Counters, &kMainFormMaxCounterLabelCaption, nullptr, " 2", Number,
               0, kLong}, .group = Counters, .path = "Maximum2", .form = K::Text,
     .value = KVT_FIELD(counters.max2), .fallback = "", .write = OpSetCounters,
     .sent = CountersSetOn, .kept = Counter2Sent},
    {.rule = {CountersSet, P::Counters, nullptr, nullptr, "", Free}, .group = Counters,
     .path = "CountersFlag", .form = K::Bool, .value = KVT_FIELD(counters.set), .fallback = "0",
     .write = OpSetCounters, .compared = TCompared::BetweenFiles},

    {.rule = {BatteryMax1, P::Battery, &kMainFormBattery1LabelCaption,
               &kMainFormBatteryMaxLabelCaption, "", Number, 0, kLong}, .group = Battery,
     .path = "Max1", .form = K::Number, .value = KVT_FIELD(battery.battery1Max),
     .fallback = "1200000", .start = "6000000", .write = OpSetBattery,
     .compared = TCompared::BetweenFiles, .sent = BatteryOn},
    {.rule = {BatteryCurrent1, P::Battery, &kMainFormBattery1LabelCaption,
               &kMainFormBatteryCurLabelCaption, "", Number, 0, kLong}, .group = Battery,
     .path = "Cur1", .form = K::Number, .value = KVT_FIELD(battery.battery1Current),
     .fallback = "1200000", .start = "", .write = OpSetBattery, .compared = TCompared::BetweenFiles,
     .sent = BatteryChargesSet},
    {.rule = {BatteryMax2, P::Battery, &kMainFormBattery2LabelCaption,
               &kMainFormBatteryMaxLabelCaption, "", Number, 0, kLong}, .group = Battery,
     .path = "Max2", .form = K::Number, .value = KVT_FIELD(battery.battery2Max),
     .fallback = "17000000", .start = "6000000", .write = OpSetBattery,
     .compared = TCompared::BetweenFiles, .sent = BatteryOn},
    {.rule = {BatteryCurrent2, P::Battery, &kMainFormBattery2LabelCaption,
               &kMainFormBatteryCurLabelCaption, "", Number, 0, kLong}, .group = Battery,
     .path = "Cur2", .form = K::Number, .value = KVT_FIELD(battery.battery2Current),
     .fallback = "17000000", .start = "", .write = OpSetBattery,
     .compared = TCompared::BetweenFiles, .sent = BatteryChargesSet},
    {.rule = {BatterySet, P::Battery, nullptr, nullptr, "", Free}, .group = Battery,
     .path = "BatteryFlag", .form = K::Bool, .value = KVT_FIELD(battery.set), .fallback = "0",
     .write = OpSetBattery, .compared = TCompared::BetweenFiles},
    {.rule = {BatteryReplaced, P::Battery, nullptr, nullptr, "", Free}, .group = Battery,
     .path = "BatteryNewFlag", .form = K::Bool, .value = KVT_FIELD(battery.replaced),
     .fallback = "0", .write = OpSetBattery, .compared = TCompared::BetweenFiles},
};
// clang-format on

#undef KVT_FIELD

// Each field's place in the table.
constexpr std::array<int, size_t(kFieldCount)> kPlaces = [] {
    // Indexed by field id. Each slot gets the row position of that id in kFields.
    std::array<int, size_t(kFieldCount)> places{};
    // -1 marks an id with no row, which the second static_assert below rejects.
    places.fill(-1);
    // A duplicate id overwrites the earlier row's position. An id at or above kFieldCount would
    // index past the array during constant evaluation, and that fails the build instead of writing
    // out of range.
    for (size_t i = 0; i < std::size(kFields); ++i)
        places[size_t(kFields[i].rule.field)] = int(i);
    // The lambda is run once at compile time, so lookups by id cost one array read.
    return places;
}();

// This count check and the no-minus-one check together prove each id appears exactly once. With
// equal counts, a duplicate must leave some other id unfilled. Example: three ids A, B, C and rows
// A, A, C leave B at -1, and the second assert fails.
static_assert(std::size(kFields) == size_t(kFieldCount), "every field once in the table");
static_assert(
    [] {
        // Any slot left at -1 makes the lambda return false and stops compilation with the given
        // message.
        for (const int place : kPlaces)
            if (place < 0) return false;
        return true;
    }(),
    "every field once in the table");

// Reads only leading decimal digits and is constexpr, so the static_assert below can check the
// Period row's fallback "18" against kPeriodDefault. Trace for "18": 0*10+1 = 1, then 1*10+8 = 18.
constexpr int Parse(const char* text) {
    int value = 0;
    // Stops at the first character that is not a digit. Text starting with a sign or a space
    // therefore parses as 0.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

// The schedule a module's unknown code shows is the one a file without it loads.
static_assert(Parse(kFields[kPlaces[size_t(ProtocolPeriod)]].fallback) == kPeriodDefault);

// A row that sets no start (null) falls back to its fallback. Rows that set start to "" override a
// non-empty fallback, for example TimeZone with fallback "3", or the battery charges with
// fallbacks "1200000" and "17000000".
const char* StartOf(const TConfigField& field) {
    // Example: WaitCommandTimeout has start "5000" and fallback "10000", so this returns "5000".
    // Manufacturer/Enable has no start, so it returns its fallback "1".
    return field.start ? field.start : field.fallback;
}

} // namespace

// Rows come in table order, the document order of a configuration file. The span views static
// constexpr storage and stays valid for the whole run.
std::span<const TConfigField> ConfigFields() {
    return kFields;
}

// `field` must be an id below kFieldCount. The static asserts prove that kPlaces then never yields
// -1. Example: ConfigField(ProtocolPeriod) returns the row whose fallback is "18".
const TConfigField& ConfigField(TField field) {
    return kFields[kPlaces[size_t(field)]];
}

// Joins the group's name from kConfigGroups, a slash and the row's path. Example: the Period row
// gives "<Timeout group name>/Period", and the ParamArea row's key ends in "/Hex/" because its
// path already ends with a slash.
QString ConfigKeyName(const TConfigField& field) {
    // Group names and paths are narrow literals, read as Latin-1.
    return QString::fromLatin1(kConfigGroups[int(field.group)]) + QLatin1Char('/') +
           QString::fromLatin1(field.path);
}

// The index is a function-local static, built on the first call only. Its initialisation runs once
// even with concurrent first calls, and later calls skip the walk over the table.
const TConfigField* ConfigFieldOfKey(const QString& key) {
    // Looked up for every value of every row of a list check.
    static const QHash<QString, const TConfigField*> index = [] {
        // Maps each full key name to the address of its row in kFields. That address stays valid
        // because the table is static.
        QHash<QString, const TConfigField*> keys;
        // If two rows ever produced the same key name, insert would replace the first, so the
        // later row wins.
        for (const TConfigField& field : kFields)
            keys.insert(ConfigKeyName(field), &field);
        // The built hash is returned by value into the static.
        return keys;
    }();
    // An unknown key gives nullptr. Matching is exact and case-sensitive, since the hash compares
    // whole QStrings.
    return index.value(key, nullptr);
}

// Returns the field's start text, or its fallback when it has no start.
QString FieldStartText(TField field) {
    // StartOf never returns null: when start is null, the fallback is used.
    const char* start = StartOf(ConfigField(field));
    // A start that has no characters gives a null QString rather than the text. TimeZone does
    // this, even though its fallback is "3".
    return *start ? QString::fromLatin1(start) : QString();
}

// Parsed with atoi, so only a leading number counts. TimeSync's start "0" gives false even though
// its fallback is "1", and Manufacturer/Enable, which has no start, gives true from its fallback
// "1". Text that does not begin with a number yields false.
bool FieldStartFlag(TField field) {
    // Any non-zero number counts as set, not only 1.
    return std::atoi(StartOf(ConfigField(field))) != 0;
}

// Also parsed with atoi. Period has no start, so its fallback "18" gives 18, and ServerType's
// fallback "0" gives 0.
int FieldStartIndex(TField field) {
    // Text that does not begin with a number gives index 0.
    return std::atoi(StartOf(ConfigField(field)));
}
