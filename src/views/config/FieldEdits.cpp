#include "views/config/FieldEdits.h"

#include "core/session/NumberFields.h"
#include "widgets/ModuleTextValidator.h"
#include "widgets/TypingForms.h"

#include <QLineEdit>
#include <QValidator>

namespace {

inline constexpr TextDef kAllowedHint{"MainForm/AllowedHint", "Allowed: %1"};
inline constexpr TextDef kWrongValueHint{"MainForm/WrongValueHint",
                                         "This value cannot be held by the module: a write "
                                         "refuses it"};
inline constexpr TextDef kWrongValueText{"MainForm/WrongValueText",
                                         "%1 = \"%2\" cannot be held by the module (allowed: %3)"};

const char* const kFieldProperty = "kvtField";
// The hint the page gave the edit, and the whole hint shown with the lines added to it here.
const char* const kBaseHintProperty = "kvtBaseHint";
const char* const kFullHintProperty = "kvtFullHint";
const char* const kWrongProperty = "kvtWrong";

const TFieldRule* RuleOf(const QLineEdit* edit) {
    const QVariant field = edit->property(kFieldProperty);
    return field.isValid() ? &FieldRule(TField(field.toInt())) : nullptr;
}

// The page's hint, the allowed values, and why the value is wrong when it is.
void ShowHint(QLineEdit* edit, const TFieldRule& rule) {
    const QString base = edit->property(kBaseHintProperty).toString();
    QString hint = base.isEmpty() ? QString() : base + u'\n';
    hint += Tr(kAllowedHint).arg(AllowedText(rule));
    if (edit->property(kWrongProperty).toBool()) {
        hint += u'\n' + Tr(kWrongValueHint);
        const QString problem = CharacterProblem(rule, edit->text());
        if (!problem.isEmpty()) hint += u'\n' + problem;
    }
    edit->setProperty(kFullHintProperty, hint);
    edit->setToolTip(hint);
}

// A red frame around a value the module cannot hold; what was typed stays for the user to mend.
void MarkValue(QLineEdit* edit) {
    const TFieldRule* rule = RuleOf(edit);
    if (!rule) return;
    const bool wrong = !FieldAllows(*rule, edit->text());
    if (wrong == edit->property(kWrongProperty).toBool() && !wrong) return;
    edit->setProperty(kWrongProperty, wrong);
    edit->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid #FF0000; }")
                              : QString());
    if (edit->property(kFullHintProperty).isValid()) ShowHint(edit, *rule);
}

// Digits (a sign where the range has negative values). A number outside the range stays as
// typed (Intermediate): the edit marks it and a write refuses it.
class TRangeValidator : public QValidator {
public:
    TRangeValidator(const TFieldRule& rule, QObject* parent)
        : QValidator(parent), low(rule.low), high(rule.high) {}

    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        if (!IsSignedDigits(input)) return Invalid;
        if (input == u"-" || input == u"+") return Intermediate;
        const std::optional<int64_t> value = ParseDecimal(input);
        return value && *value >= low && *value <= high ? Acceptable : Intermediate;
    }

private:
    int64_t low, high;
};

// A date (and time) as it is typed, part by part: DD-MM-YYYY hh:mm:ss. One that is not a real
// date and time stays as typed, marked.
class TDateTimeValidator : public QValidator {
public:
    TDateTimeValidator(const TFieldRule& rule, QObject* parent)
        : QValidator(parent), rule(rule), length(rule.kind == TFieldKind::Date ? 10 : 19) {}

    State validate(QString& input, int&) const override {
        if (input.size() > length || !IsDateTimeTyping(input)) return Invalid;
        if (input.size() < length) return Intermediate;
        return FieldAllows(rule, input) ? Acceptable : Intermediate;
    }

private:
    const TFieldRule& rule;
    qsizetype length;
};

// Digits and dots; anything but four dotted octets of 0 to 255 stays as typed, marked.
class TAddressValidator : public QValidator {
public:
    TAddressValidator(const TFieldRule& rule, QObject* parent) : QValidator(parent), rule(rule) {}

    State validate(QString& input, int&) const override {
        if (!IsDigitsAndDots(input)) return Invalid;
        return !input.isEmpty() && FieldAllows(rule, input) ? Acceptable : Intermediate;
    }

private:
    const TFieldRule& rule;
};

} // namespace

void ApplyFieldRule(QLineEdit* edit, TField field) {
    const TFieldRule& rule = FieldRule(field);
    // A field the module only reports, or a box's or a list's, has nothing to check.
    if (rule.kind == TFieldKind::Free) return;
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
        edit->setValidator(new TAddressValidator(rule, edit));
        break;
    case TFieldKind::Text:
        LimitToModuleText(edit, int(rule.high));
        break;
    case TFieldKind::Free:
        break;
    }
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { MarkValue(edit); });
    MarkValue(edit);
}

void ReportTypedValues(QWidget* root, const std::function<void(TField, const QString&)>& notify) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!RuleOf(edit)) continue;
        // Said once, when typing makes the value wrong; a read that shows one marks it only.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, notify](const QString& text) {
            const TFieldRule& rule = *RuleOf(edit);
            const TField field = TField(edit->property(kFieldProperty).toInt());
            if (FieldAllows(rule, text)) {
                notify(field, QString());
                return;
            }
            const QString shown = rule.secret ? QStringLiteral("**") : text;
            QString line = Tr(kWrongValueText).arg(FieldCaption(rule), shown, AllowedText(rule));
            const QString problem = CharacterProblem(rule, text);
            if (!problem.isEmpty()) line += QStringLiteral(": ") + problem;
            notify(field, line);
        });
    }
}

void ReportWrongValues(QWidget* root, const std::function<void(const QString&)>& notify) {
    ReportTypedValues(root, [notify](TField, const QString& line) {
        if (!line.isEmpty()) notify(line);
    });
}

void AddAllowedHints(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        const TFieldRule* rule = RuleOf(edit);
        if (!rule) continue;
        // The page's own hint, unless it is still the one shown here.
        if (edit->toolTip() != edit->property(kFullHintProperty).toString())
            edit->setProperty(kBaseHintProperty, edit->toolTip());
        ShowHint(edit, *rule);
    }
}
