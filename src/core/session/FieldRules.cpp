#include "core/session/FieldRules.h"

#include "core/link/ModuleText.h"
#include "core/session/ConfigTexts.h"
#include "core/session/NavigationTexts.h"
#include "core/session/NumberFields.h"
#include "core/session/PageTexts.h"
#include "core/session/ProtocolData.h"
#include "core/session/StatusTexts.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <array>

namespace {

inline constexpr TextDef kRefusalText{
    "MainForm/ValueRefusedText",
    "Nothing written: %1 / %2 = \"%3\" cannot be held by the module (allowed: %4)"};
inline constexpr TextDef kRangeDateText{"MainForm/RangeDateText", "a real date, DD-MM-YYYY"};
inline constexpr TextDef kRangeDateTimeText{"MainForm/RangeDateTimeText",
                                            "a real date and time, DD-MM-YYYY hh:mm:ss"};
inline constexpr TextDef kRangeAddressText{"MainForm/RangeAddressText",
                                           "an IPv4 address such as 192.168.0.10"};
inline constexpr TextDef kRangeTextText{"MainForm/RangeTextText", "at most %1 characters"};
inline constexpr TextDef kRangeDigitsText{"MainForm/RangeDigitsText", "%1 or %2 digits"};
inline constexpr TextDef kRangeHostNameText{
    "MainForm/RangeHostNameText", "Latin letters, digits, dots and hyphens, at most %1 characters"};
inline constexpr TextDef kCyrillicCharText{
    "MainForm/CyrillicCharText",
    "\"%1\" is a Cyrillic letter: switch the keyboard layout to Latin (English)"};
inline constexpr TextDef kWrongCharText{"MainForm/WrongCharText", "\"%1\" cannot be used here"};
inline constexpr TextDef kCodePageFieldText{"MainForm/CodePageFieldText",
                                            "%1 / %2: the code page %3 has no \"%4\""};

constexpr int64_t kByte = 0xFF;
constexpr int64_t kWord = 0xFFFF;
constexpr int64_t kLong = 0xFFFFFFFF;

using enum TField;
using enum TFieldKind;
using namespace cfgtext;

// In the order of the pages and of their controls.
const std::array kRules = {
    TFieldRule{DeviceManufactureDate, TPage::Device, &kMainFormAssemblyDataLabelCaption, nullptr,
               "", Date},
    TFieldRule{DeviceSerialNumber, TPage::Device, &kMainFormSerialNumberLabelCaption, nullptr, "",
               Text, 0, 16},
    // The module keeps its network address in one byte.
    TFieldRule{DeviceNetAddress, TPage::Device, &kMainFormNetAdrLabelCaption, nullptr, "", Number,
               0, kByte},
    TFieldRule{DeviceUserId, TPage::Device, &kMainFormUserIDLabelCaption, nullptr, "", Text, 0, 16},
    TFieldRule{ProtocolManufacturer, TPage::Protocol, &kManufacturerCaption, nullptr, "", Text, 0,
               4},
    TFieldRule{ProtocolSerialNumber, TPage::Protocol, &kSerialNumberCaption, nullptr, "", Text, 0,
               10},
    TFieldRule{ProtocolNetAddress, TPage::Protocol, &kNetAddrCaption, nullptr, "", Number, 0,
               kWord},
    TFieldRule{ProtocolAccessCode, TPage::Protocol, &kPasswordCaption, nullptr, "", Text, 0, 16,
               true},
    TFieldRule{ProtocolCipherKey, TPage::Protocol, &kCipherKeyLabelCaption, nullptr, "", Text, 0,
               32, true},
    // The network's country code (3 digits) and operator code (2 or 3); nothing typed leaves
    // the choice to the module.
    TFieldRule{ProtocolOperatorCode, TPage::Protocol, &kOperatorCodeLabelCaption, nullptr, "", Text,
               5, 6, false, TTextForm::Digits},
    TFieldRule{ProtocolApn, TPage::Protocol, &kOperatorAPNLabelCaption, nullptr, "", Text, 0,
               kApnSize - 1, false, TTextForm::HostName},
    TFieldRule{ProtocolClientPort, TPage::Protocol, &kClientPortLabelCaption, nullptr, "", Number,
               1, kWord},
    TFieldRule{ProtocolServerAddress, TPage::Protocol, &kServerAddressLabelCaption, nullptr, "",
               Address},
    TFieldRule{ProtocolServerPort, TPage::Protocol, &kServerPortLabelCaption, nullptr, "", Number,
               1, kWord},
    TFieldRule{ProtocolPlusHour, TPage::Protocol, &kPlusHourMinLabelCaption, &kHourLabelCaption, "",
               Number, 0, kByte},
    TFieldRule{ProtocolPlusMin, TPage::Protocol, &kPlusHourMinLabelCaption, &kMinLabelCaption, "",
               Number, 0, kByte},
    TFieldRule{ProtocolRandomTimeout, TPage::Protocol, &kRandomTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolErrorTimeout, TPage::Protocol, &kErrorTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolErrorNumber, TPage::Protocol, &kErrorNumberLabelCaption, nullptr, "", Number,
               0, kByte},
    TFieldRule{ProtocolWaitCommandTimeout, TPage::Protocol, &kWaitCommandCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolRepeatCount, TPage::Protocol, &kRepeateSendCaption, nullptr, "", Number, 0,
               kByte},
    TFieldRule{ProtocolRepeatTimeout, TPage::Protocol, &kRepeateTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolModuleRxTimeout, TPage::Protocol, &kModuleRxTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolModuleAnswerTimeout, TPage::Protocol, &kModuleAnswerTimeoutLabelCaption,
               nullptr, "", Number, 0, kWord},
    TFieldRule{ProtocolRepeatAt, TPage::Protocol, &kRepeateATLabelCaption, nullptr, "", Number, 0,
               kByte},
    TFieldRule{ProtocolNetworkTimeout, TPage::Protocol, &kNetworkTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{ProtocolSendTimeout, TPage::Protocol, &kSendTimeoutLabelCaption, nullptr, "", Number,
               0, kWord},
    TFieldRule{TimeCurrentTime, TPage::Time, &kMainFormCurrentTimeLabelCaption, nullptr, "",
               DateTime},
    TFieldRule{TimeZone, TPage::Time, &kMainFormTimeZoneLabelCaption, nullptr, "", Number, -128,
               127},
    TFieldRule{TimeLowerLimit, TPage::Time, &kMainFormDiffTimeLimitLabelCaption, nullptr, " (1)",
               Number, 0, kWord},
    TFieldRule{TimeUpperLimit, TPage::Time, &kMainFormDiffTimeLimitLabelCaption, nullptr, " (2)",
               Number, 0, kWord},
    TFieldRule{TimeDaylightBegin, TPage::Time, &kMainFormDaylightBeginLabelCaption, nullptr, "",
               DateTime},
    TFieldRule{TimeDaylightEnd, TPage::Time, &kMainFormDaylightEndLabelCaption, nullptr, "",
               DateTime},
    TFieldRule{BatteryMax1, TPage::Battery, &kMainFormBattery1LabelCaption,
               &kMainFormBatteryMaxLabelCaption, "", Number, 0, kLong},
    TFieldRule{BatteryCurrent1, TPage::Battery, &kMainFormBattery1LabelCaption,
               &kMainFormBatteryCurLabelCaption, "", Number, 0, kLong},
    TFieldRule{BatteryMax2, TPage::Battery, &kMainFormBattery2LabelCaption,
               &kMainFormBatteryMaxLabelCaption, "", Number, 0, kLong},
    TFieldRule{BatteryCurrent2, TPage::Battery, &kMainFormBattery2LabelCaption,
               &kMainFormBatteryCurLabelCaption, "", Number, 0, kLong},
    TFieldRule{Counter1, TPage::Counters, &kMainFormCountersLabelCaption, nullptr, " 1", Number, 0,
               kLong},
    TFieldRule{Counter2, TPage::Counters, &kMainFormCountersLabelCaption, nullptr, " 2", Number, 0,
               kLong},
    TFieldRule{CounterMax1, TPage::Counters, &kMainFormMaxCounterLabelCaption, nullptr, " 1",
               Number, 0, kLong},
    TFieldRule{CounterMax2, TPage::Counters, &kMainFormMaxCounterLabelCaption, nullptr, " 2",
               Number, 0, kLong},
    TFieldRule{Weight1Multiplier, TPage::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 1 (*)", Number, 0, kLong},
    // A pulse weight divides by its divider: 0 would stop the module's counting.
    TFieldRule{Weight1Divider, TPage::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 1 (/)", Number, 1, kLong},
    TFieldRule{Weight2Multiplier, TPage::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 2 (*)", Number, 0, kLong},
    TFieldRule{Weight2Divider, TPage::Counters, &kMainFormPulseWeightLabelCaption, nullptr,
               " 2 (/)", Number, 1, kLong},
    TFieldRule{Timing1, TPage::Timeouts, &kMainFormPollingPeriodLabelCaption, nullptr, "", Number,
               0, kWord},
    TFieldRule{Timing10, TPage::Timeouts, &kMainFormDeactivatedPollingPeriodLabelCaption, nullptr,
               "", Number, 0, kWord},
    TFieldRule{Timing2, TPage::Timeouts, &kMainFormLightingTimeLabelCaption, nullptr, "", Number, 0,
               kWord},
    TFieldRule{Timing3, TPage::Timeouts, &kMainFormDelayBeforeLabelCaption, nullptr, "", Number, 0,
               kWord},
    TFieldRule{Timing4, TPage::Timeouts, &kMainFormDelayBetweenLabelCaption, nullptr, "", Number, 0,
               kWord},
    TFieldRule{Timing11, TPage::Timeouts, &kMainFormNoiseFilterLabelCaption, nullptr, "", Number, 0,
               kWord},
    TFieldRule{Timing5, TPage::Timeouts, &kMainFormActivationTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{Timing6, TPage::Timeouts, &kMainFormDeactivationTimeoutLabelCaption, nullptr, "",
               Number, 0, kWord},
    TFieldRule{Timing7, TPage::Timeouts, &kMainFormOptoOnTimeoutLabelCaption, nullptr, "", Number,
               0, kWord},
    TFieldRule{Timing8, TPage::Timeouts, &kMainFormOptoOffTimeoutLabelCaption, nullptr, "", Number,
               0, kWord},
};

// The value of a field in the page data, and whether a write of its page sends it.
struct TFieldValue {
    const QString* text;
    bool written;
};

TFieldValue ValueOf(const TPageData& d, TField field) {
    const TDeviceData& dev = d.device;
    const TProtocolData& p = d.protocol;
    const TTimeData& t = d.time;
    const bool battery = d.battery.set || d.battery.replaced;
    const bool counters = d.counters.set;
    const auto timing = [&](size_t i) { return TFieldValue{&d.timeouts.timing[i], true}; };
    switch (field) {
    case DeviceManufactureDate:
        return {&dev.manufactureDate, dev.setDevice && !dev.setManufactureDate};
    case DeviceSerialNumber:
        return {&dev.serialNumber, dev.setDevice};
    case DeviceNetAddress:
        return {&dev.netAddress, dev.setDevice};
    case DeviceUserId:
        return {&dev.userId, dev.setDevice};
    case ProtocolManufacturer:
        return {&p.manufacturerText, true};
    case ProtocolSerialNumber:
        return {&p.serialNumberText, true};
    case ProtocolNetAddress:
        return {&p.netAddrText, true};
    case ProtocolAccessCode:
        return {&p.accessCode, true};
    case ProtocolCipherKey:
        return {&p.cipherKey, true};
    case ProtocolOperatorCode:
        return {&p.operatorCode, true};
    case ProtocolApn:
        return {&p.apn, true};
    case ProtocolClientPort:
        return {&p.clientPort, true};
    case ProtocolServerAddress:
        return {&p.serverAddress, true};
    case ProtocolServerPort:
        return {&p.serverPort, true};
    case ProtocolPlusHour:
        return {&p.plusHour, true};
    case ProtocolPlusMin:
        return {&p.plusMin, true};
    case ProtocolRandomTimeout:
        return {&p.randomTimeout, true};
    case ProtocolErrorTimeout:
        return {&p.errorTimeout, true};
    case ProtocolErrorNumber:
        return {&p.errorNumber, true};
    case ProtocolWaitCommandTimeout:
        return {&p.waitCommandTimeout, true};
    case ProtocolRepeatCount:
        return {&p.repeatCount, true};
    case ProtocolRepeatTimeout:
        return {&p.repeatTimeout, true};
    case ProtocolModuleRxTimeout:
        return {&p.moduleRxTimeout, true};
    case ProtocolModuleAnswerTimeout:
        return {&p.moduleAnswerTimeout, true};
    case ProtocolRepeatAt:
        return {&p.repeatAt, true};
    case ProtocolNetworkTimeout:
        return {&p.networkTimeout, true};
    case ProtocolSendTimeout:
        return {&p.sendTimeout, true};
    case TimeCurrentTime:
        return {&t.currentTime, t.setPageClock};
    case TimeZone:
        return {&t.timeZone, true};
    case TimeLowerLimit:
        return {&t.lowerLimit, true};
    case TimeUpperLimit:
        return {&t.upperLimit, true};
    case TimeDaylightBegin:
        return {&t.daylightBegin, t.setDs && !t.disableDs && !t.autoDs};
    case TimeDaylightEnd:
        return {&t.daylightEnd, t.setDs && !t.disableDs && !t.autoDs};
    case BatteryMax1:
        return {&d.battery.battery1Max, battery};
    case BatteryCurrent1:
        return {&d.battery.battery1Current, d.battery.set && !d.battery.replaced};
    case BatteryMax2:
        return {&d.battery.battery2Max, battery};
    case BatteryCurrent2:
        return {&d.battery.battery2Current, d.battery.set && !d.battery.replaced};
    case Counter1:
        return {&d.counters.counter1, counters};
    case Counter2:
        return {&d.counters.counter2, counters};
    case CounterMax1:
        return {&d.counters.max1, counters};
    case CounterMax2:
        return {&d.counters.max2, counters};
    case Weight1Multiplier:
        return {&d.counters.weight1Multiplier, counters};
    case Weight1Divider:
        return {&d.counters.weight1Divider, counters};
    case Weight2Multiplier:
        return {&d.counters.weight2Multiplier, counters};
    case Weight2Divider:
        return {&d.counters.weight2Divider, counters};
    case Timing1:
        return timing(0);
    case Timing10:
        return timing(1);
    case Timing2:
        return timing(2);
    case Timing3:
        return timing(3);
    case Timing4:
        return timing(4);
    case Timing11:
        return timing(5);
    case Timing5:
        return timing(6);
    case Timing6:
        return timing(7);
    case Timing7:
        return timing(8);
    case Timing8:
        return timing(9);
    }
    return {nullptr, false};
}

bool RealDateTime(const QString& text, bool withTime) {
    // Blanks only between the date and the time: the date-time reader stops at anything else
    // and would write 00:00:00.
    static const QRegularExpression date(
        QStringLiteral("^\\s*(\\d{1,2})[-.](\\d{1,2})[-.](\\d{4})"
                       "(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    // Nothing typed is the module's unset date, as it is written (all zeros).
    if (text.trimmed().isEmpty()) return true;
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch()) return false;
    const int day = m.captured(1).toInt(), month = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    const bool hasTime = m.hasCaptured(4);
    if (withTime && !hasTime) return false;
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // The module's unset date: every part zero.
    if (day == 0 && month == 0 && (year == 0 || year == 2000) && hour == 0 && minute == 0 &&
        second == 0)
        return true;
    // The module keeps the year as year - 2000 in one byte.
    return year >= 2000 && year <= 2255 && QDate::isValid(year, month, day) &&
           QTime::isValid(hour, minute, second);
}

bool FormAllows(TTextForm form, QChar c) {
    if (c >= u'0' && c <= u'9') return true;
    if (form == TTextForm::Digits) return false;
    if (form == TTextForm::Any) return true;
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

// The first character the form does not take; -1 when there is none.
qsizetype FirstWrongChar(const TFieldRule& rule, const QString& text) {
    if (rule.kind != Text || rule.form == TTextForm::Any) return -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!FormAllows(rule.form, text[i])) return i;
    return -1;
}

} // namespace

const TFieldRule& FieldRule(TField field) {
    for (const TFieldRule& rule : kRules)
        if (rule.field == field) return rule;
    return kRules.front();
}

bool FieldAllows(const TFieldRule& rule, const QString& text) {
    switch (rule.kind) {
    case Number: {
        if (text.trimmed().isEmpty()) return true;
        const std::optional<int64_t> value = ParseDecimal(text);
        return value && *value >= rule.low && *value <= rule.high;
    }
    case Date:
        return RealDateTime(text, false);
    case DateTime:
        return RealDateTime(text, true);
    case Address: {
        std::array<uint8_t, 4> address{};
        return ParseServerAddress(text, address);
    }
    case Text: {
        const std::optional<std::string> bytes = EncodeModuleText(text);
        // A character outside the code page has its own refusal, before any frame too. The
        // module's texts end at their first zero byte: what follows one would never arrive.
        if (!bytes) {
            if (text.size() > rule.high) return false; // the encoder would cut the rest off
        } else if (int64_t(bytes->size()) > rule.high || bytes->find('\0') != std::string::npos) {
            return false;
        }
        if (FirstWrongChar(rule, text) >= 0) return false;
        return text.isEmpty() || text.size() >= rule.low;
    }
    }
    return true;
}

QString AllowedText(const TFieldRule& rule) {
    switch (rule.kind) {
    case Number:
        return QString::number(rule.low) + QChar(0x2013) + QString::number(rule.high);
    case Date:
        return Tr(kRangeDateText);
    case DateTime:
        return Tr(kRangeDateTimeText);
    case Address:
        return Tr(kRangeAddressText);
    case Text:
        switch (rule.form) {
        case TTextForm::Digits:
            return Tr(kRangeDigitsText).arg(rule.low).arg(rule.high);
        case TTextForm::HostName:
            return Tr(kRangeHostNameText).arg(rule.high);
        case TTextForm::Any:
            break;
        }
        return Tr(kRangeTextText).arg(rule.high);
    }
    return QString();
}

QString CharacterProblem(const TFieldRule& rule, const QString& text) {
    const qsizetype at = FirstWrongChar(rule, text);
    if (at < 0) return QString();
    const QChar c = text[at];
    const bool cyrillic = c.script() == QChar::Script_Cyrillic;
    return Tr(cyrillic ? kCyrillicCharText : kWrongCharText).arg(c);
}

QString PageCaption(TPage page) {
    switch (page) {
    case TPage::Device:
        return Tr(kMainFormDeviceButtonCaption);
    case TPage::Protocol:
        return Tr(kMainFormProtocolButtonCaption);
    case TPage::Time:
        return Tr(kMainFormTimeButtonCaption);
    case TPage::Battery:
        return Tr(kMainFormBatteryButtonCaption);
    case TPage::Counters:
        return Tr(kMainFormCountersButtonCaption);
    case TPage::Timeouts:
        return Tr(kMainFormTimeoutsButtonCaption);
    }
    return QString();
}

QString FieldCaption(const TFieldRule& rule) {
    QString caption = Tr(*rule.caption);
    if (rule.detail) caption += u' ' + Tr(*rule.detail);
    return caption + QString::fromUtf8(rule.suffix);
}

std::optional<TFieldRefusal> CheckPage(const TPageData& pages, TPage page) {
    for (const TFieldRule& rule : kRules) {
        if (rule.page != page) continue;
        const TFieldValue value = ValueOf(pages, rule.field);
        if (value.text && value.written && !FieldAllows(rule, *value.text))
            return TFieldRefusal{rule.field, *value.text};
    }
    return std::nullopt;
}

std::optional<TFieldRefusal> CheckAllPages(const TPageData& pages) {
    for (TPage page : {TPage::Device, TPage::Protocol, TPage::Time, TPage::Battery, TPage::Counters,
                       TPage::Timeouts})
        if (auto refusal = CheckPage(pages, page)) return refusal;
    return std::nullopt;
}

std::optional<TFieldRefusal> FirstTextNotInCodePage(const TPageData& pages) {
    for (const TFieldRule& rule : kRules) {
        if (rule.kind != Text) continue;
        const TFieldValue value = ValueOf(pages, rule.field);
        if (value.text && value.written && !ModuleCanHold(*value.text))
            return TFieldRefusal{rule.field, *value.text};
    }
    return std::nullopt;
}

QString CodePageRefusalText(const TFieldRefusal& refusal) {
    const TFieldRule& rule = FieldRule(refusal.field);
    QString missing;
    for (const QChar c : refusal.value)
        if (!ModuleCanHold(QStringView(&c, 1))) {
            missing = c;
            break;
        }
    return Tr(kCodePageFieldText)
        .arg(PageCaption(rule.page), FieldCaption(rule), CodePageName(ModuleCodePage()),
             rule.secret ? QStringLiteral("*") : missing);
}

QString RefusalText(const TFieldRefusal& refusal) {
    const TFieldRule& rule = FieldRule(refusal.field);
    const QString shown = rule.secret ? QStringLiteral("**") : refusal.value;
    QString text =
        Tr(kRefusalText).arg(PageCaption(rule.page), FieldCaption(rule), shown, AllowedText(rule));
    if (!rule.secret) {
        const QString problem = CharacterProblem(rule, refusal.value);
        if (!problem.isEmpty()) text += QStringLiteral(": ") + problem;
    }
    return text;
}
