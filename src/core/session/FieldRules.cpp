/*
 * Checks page texts against each field's rule before a write, and builds the refusal messages.
 * Each field's rule and value binding come from the ConfigField table. ValueOf reads a field's
 * text from TPageData and whether its page's write sends it, FieldAllows judges the text by the
 * rule's kind, and CheckPage and CheckAllPages return the first refused field in table order.
 * FirstTextNotInCodePage separately finds a text the module's code page cannot hold. RefusalText
 * and CodePageRefusalText turn a refusal into a message, hiding the values of secret fields.
 */
#include "core/session/FieldRules.h"

#include "core/link/ModuleText.h"
#include "core/session/NavigationTexts.h"
#include "core/session/NumberFields.h"
#include "core/session/ProtocolData.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <array>

namespace {

// %1 is the page caption, %2 the field caption, %3 the value as shown and %4 the text from
// AllowedText.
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

using enum TFieldKind;

// The value of a field in the page data, and whether a write of its page sends it.
struct TFieldValue {
    // Null when the field has no binding or its binding is not a text; callers then skip the
    // field.
    const QString* text;
    bool written;
};

TFieldValue ValueOf(const TPageData& d, const TConfigField& field) {
    if (!field.value) return {nullptr, false};
    // Read only: the table's bindings take the page data as their owner writes it.
    const TFieldRef ref = field.value(const_cast<TPageData&>(d));
    QString* const* text = std::get_if<QString*>(&ref);
    if (!text) return {nullptr, false};
    // A field with no sent test counts as sent with every write of its page.
    return {*text, !field.sent || field.sent(d)};
}

bool RealDateTime(const QString& text, bool withTime) {
    // Blanks only between the date and the time: the date-time reader stops at anything else
    // and would write 00:00:00.
    static const QRegularExpression date(
        QStringLiteral("^\\s*(\\d{1,2})[-.](\\d{1,2})[-.](\\d{4})"
                       "(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    // Nothing typed is the module's unset date, as it is written (all zeros).
    if (text.trimmed().isEmpty()) return true;
    // "05-03-2024 10:20" matches with no seconds, which read as 0.
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch()) return false;
    const int day = m.captured(1).toInt(), month = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    const bool hasTime = m.hasCaptured(4);
    // A Date field also accepts a trailing time; only a DateTime field requires one.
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
    // Digits takes only 0-9, Any takes every character, and the remaining form takes Latin
    // letters, digits, '.' and '-'.
    if (c >= u'0' && c <= u'9') return true;
    if (form == TTextForm::Digits) return false;
    if (form == TTextForm::Any) return true;
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

// The first character the form does not take; -1 when there is none.
qsizetype FirstWrongChar(const TFieldRule& rule, const QString& text) {
    // Only Text fields with a restricted form can have a wrong character.
    if (rule.kind != Text || rule.form == TTextForm::Any) return -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!FormAllows(rule.form, text[i])) return i;
    return -1;
}

} // namespace

const TFieldRule& FieldRule(TField field) {
    return ConfigField(field).rule;
}

bool FieldAllows(const TFieldRule& rule, const QString& text) {
    switch (rule.kind) {
    case Number: {
        // A blank number passes here.
        if (text.trimmed().isEmpty()) return true;
        const std::optional<int64_t> value = ParseDecimal(text);
        // With a rule of 1..65535, "0" and "70000" are refused.
        return value && *value >= rule.low && *value <= rule.high;
    }
    case Date:
        return RealDateTime(text, false);
    case DateTime:
        return RealDateTime(text, true);
    case Address: {
        std::array<uint8_t, 4> address{};
        // The parsed bytes are discarded; only whether the text parses counts.
        return ParseServerAddress(text, address);
    }
    case Free:
        return true;
    case Text: {
        const std::optional<std::string> bytes = EncodeModuleText(text);
        // A character outside the code page has its own refusal, before any frame too. The
        // module's texts end at their first zero byte: what follows one would never arrive.
        if (!bytes) {
            // Without an encoding, the limit is applied to the character count.
            if (text.size() > rule.high) return false; // the encoder would cut the rest off
        } else if (int64_t(bytes->size()) > rule.high || bytes->find('\0') != std::string::npos) {
            return false;
        }
        if (FirstWrongChar(rule, text) >= 0) return false;
        // An empty text passes even with a minimum: with low 5, "" is allowed while "1234" is
        // refused.
        return text.isEmpty() || text.size() >= rule.low;
    }
    }
    return true;
}

QString AllowedText(const TFieldRule& rule) {
    switch (rule.kind) {
    case Number:
        // Bounds joined by an en dash, as in "1–65535".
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
        // The Any form falls through to the plain length limit.
        return Tr(kRangeTextText).arg(rule.high);
    case Free:
        break;
    }
    return QString();
}

QString CharacterProblem(const TFieldRule& rule, const QString& text) {
    const qsizetype at = FirstWrongChar(rule, text);
    if (at < 0) return QString();
    const QChar c = text[at];
    // A Cyrillic letter gets its own message, which asks for the Latin keyboard layout.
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
    case TPage::Params:
        return Tr(kMainFormParamsButtonCaption);
    }
    return QString();
}

QString FieldCaption(const TFieldRule& rule) {
    if (!rule.caption) return QString();
    QString caption = Tr(*rule.caption);
    // Caption, then the detail after a blank, then the suffix as UTF-8.
    if (rule.detail) caption += u' ' + Tr(*rule.detail);
    return caption + QString::fromUtf8(rule.suffix);
}

std::optional<TFieldRefusal> CheckPage(const TPageData& pages, TPage page) {
    // In the order of the page's controls.
    for (int f = 0; f < kFieldCount; ++f) {
        const TConfigField& field = ConfigField(TField(f));
        const TFieldRule& rule = field.rule;
        // Free fields are never refused, so they are skipped.
        if (rule.page != page || rule.kind == Free) continue;
        const TFieldValue value = ValueOf(pages, field);
        // Only texts that the page's write sends are checked, and the first one refused ends the
        // search.
        if (value.text && value.written && !FieldAllows(rule, *value.text))
            return TFieldRefusal{rule.field, *value.text};
    }
    return std::nullopt;
}

std::optional<TFieldRefusal> CheckAllPages(const TPageData& pages) {
    // The Params page is not among the pages checked here.
    for (TPage page : {TPage::Device, TPage::Protocol, TPage::Time, TPage::Battery, TPage::Counters,
                       TPage::Timeouts})
        if (auto refusal = CheckPage(pages, page)) return refusal;
    return std::nullopt;
}

std::optional<TFieldRefusal> FirstTextNotInCodePage(const TPageData& pages) {
    for (int f = 0; f < kFieldCount; ++f) {
        const TConfigField& field = ConfigField(TField(f));
        const TFieldRule& rule = field.rule;
        // Every Text field on every page, since the code page applies to all module texts.
        if (rule.kind != Text) continue;
        const TFieldValue value = ValueOf(pages, field);
        if (value.text && value.written && !ModuleCanHold(*value.text))
            return TFieldRefusal{rule.field, *value.text};
    }
    return std::nullopt;
}

QString CodePageRefusalText(const TFieldRefusal& refusal) {
    const TFieldRule& rule = FieldRule(refusal.field);
    QString missing;
    // The first character the code page lacks is the one named in the message.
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
    // A secret value is shown as "**" whatever its length.
    const QString shown = rule.secret ? QStringLiteral("**") : refusal.value;
    QString text =
        Tr(kRefusalText).arg(PageCaption(rule.page), FieldCaption(rule), shown, AllowedText(rule));
    // No character problem is added for a secret field, since it would quote a character of the
    // value.
    if (!rule.secret) {
        const QString problem = CharacterProblem(rule, refusal.value);
        if (!problem.isEmpty()) text += QStringLiteral(": ") + problem;
    }
    return text;
}
