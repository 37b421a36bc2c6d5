/*
 * Installs typing validators on line edits by each field's rule and tags each such edit with its
 * field through a dynamic property, so AddAllowedHints can later find it and append the allowed
 * values to its tool tip. Number fields get a range check, dates and date-times a part-by-part
 * check, addresses a dotted-octet check, and texts the module text limit.
 */
#include "FieldEdits.h"

#include "ModuleTextValidator.h"
#include "NumberFields.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

inline constexpr TextDef kAllowedHint{"MainForm/AllowedHint", "Allowed: %1"};

const char* const kFieldProperty = "kvtField";

// Digits (a sign where the range has negative values); Invalid beyond the range, Intermediate
// below it while more digits could still reach it.
class TRangeValidator : public QValidator {
public:
    TRangeValidator(const TFieldRule& rule, QObject* parent)
        : QValidator(parent), low(rule.low), high(rule.high) {}

    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]*$"));
        if (!form.match(input).hasMatch()) return Invalid;
        // A leading sign is refused outright when the range has no negative values.
        if ((input[0] == u'-' && low >= 0) || (input[0] == u'+' && low >= 0)) return Invalid;
        if (input == u"-" || input == u"+") return Intermediate;
        const std::optional<int64_t> value = ParseDecimal(input);
        if (!value) return Invalid;
        // Above high is Invalid; below low stays Intermediate only when the value is not negative,
        // since more digits can still raise it. For 10 to 99, "5" is Intermediate, "50" Acceptable
        // and "150" Invalid; for -5 to 5, "-7" is Invalid.
        if (*value > high || (*value < low && *value < 0)) return Invalid;
        return *value < low ? Intermediate : Acceptable;
    }

private:
    int64_t low, high;
};

// A date (and time) as it is typed, part by part: DD-MM-YYYY hh:mm:ss. A whole one must be a
// real date and time.
class TDateTimeValidator : public QValidator {
public:
    TDateTimeValidator(const TFieldRule& rule, QObject* parent)
        : QValidator(parent), rule(rule), length(rule.kind == TFieldKind::Date ? 10 : 19) {}

    State validate(QString& input, int&) const override {
        static const QRegularExpression form(
            QStringLiteral("^[0-9]{0,2}([-.][0-9]{0,2}([-.][0-9]{0,4}( [0-9]{0,2}(:[0-9]{0,2}"
                           "(:[0-9]{0,2})?)?)?)?)?$"));
        if (input.size() > length || !form.match(input).hasMatch()) return Invalid;
        // Each part typed whole must be one a date and time can have (00 stays: the module's
        // unset date is all zeros).
        static const QRegularExpression separators(QStringLiteral("[-. :]"));
        const QStringList parts = input.split(separators);
        static constexpr int kLargest[] = {31, 12, 9999, 23, 59, 59};
        // Only parts typed to full width are checked: a day of "3" passes, "32" is refused.
        for (qsizetype i = 0; i < parts.size() && i < 6; ++i)
            if (parts[i].size() == (i == 2 ? 4 : 2) && parts[i].toInt() > kLargest[i])
                return Invalid;
        // Only a full-length input reaches FieldAllows for the whole-date check.
        if (input.size() < length) return Intermediate;
        return FieldAllows(rule, input) ? Acceptable : Invalid;
    }

private:
    // Held by reference, so the rule must outlive the validator.
    const TFieldRule& rule;
    qsizetype length;
};

// Up to four dotted octets of 0 to 255.
class TAddressValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        static const QRegularExpression form(
            QStringLiteral("^([0-9]{1,3})?(\\.([0-9]{1,3})?){0,3}$"));
        if (!form.match(input).hasMatch()) return Invalid;
        for (const QString& octet : input.split(u'.'))
            if (!octet.isEmpty() && octet.toInt() > 255) return Invalid;
        return input.count(u'.') == 3 && !input.endsWith(u'.') ? Acceptable : Intermediate;
    }
};

} // namespace

void ApplyFieldRule(QLineEdit* edit, TField field) {
    const TFieldRule& rule = FieldRule(field);
    // The property is what AddAllowedHints looks for; each validator is parented to its edit, so
    // Qt deletes it with the edit.
    edit->setProperty(kFieldProperty, int(field));
    switch (rule.kind) {
    case TFieldKind::Number:
        edit->setValidator(new TRangeValidator(rule, edit));
        break;
    case TFieldKind::Date:
    case TFieldKind::DateTime:
        edit->setValidator(new TDateTimeValidator(rule, edit));
        break;
    case TFieldKind::Address:
        edit->setValidator(new TAddressValidator(edit));
        break;
    case TFieldKind::Text:
        LimitToModuleText(edit, int(rule.high));
        break;
    }
}

void AddAllowedHints(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        const QVariant field = edit->property(kFieldProperty);
        if (!field.isValid()) continue;
        const QString line = Tr(kAllowedHint).arg(AllowedText(FieldRule(TField(field.toInt()))));
        const QString hint = edit->toolTip();
        // A hint already ending with the line is left as it is, so a second call does not add it
        // twice.
        if (hint.endsWith(line)) continue;
        edit->setToolTip(hint.isEmpty() ? line : hint + u'\n' + line);
    }
}
