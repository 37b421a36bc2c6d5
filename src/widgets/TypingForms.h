#pragma once
// What an edit lets be typed, checked character by character: the few forms the pages use.
// Each edit would otherwise compile a regular expression of its own when built, a good part of
// the window's start for forms this simple.

#include <QStringView>
#include <QValidator>

// Up to maxLength ASCII digits (any number of them when maxLength is 0 or less).
bool IsDigits(QStringView text, int maxLength);
// Up to maxLength characters (counted as Unicode code points), no line break.
bool IsWithin(QStringView text, int maxLength);
// ASCII digits after an optional sign.
bool IsSignedDigits(QStringView text);
// ASCII digits and dots.
bool IsDigitsAndDots(QStringView text);
// A date and time as typed so far: DD-MM-YYYY hh:mm:ss, each part at most its length, "." as
// well as "-" between the date's parts, any part (and all after it) not typed yet.
bool IsDateTimeTyping(QStringView text);

// Typing held to one of the forms above that take a length (IsDigits, IsWithin): what does not
// fit is refused, anything that fits is whole.
class TTypingValidator : public QValidator {
public:
    using TFits = bool (*)(QStringView text, int maxLength);
    TTypingValidator(TFits fits, int maxLength, QObject* parent)
        : QValidator(parent), fits(fits), maxLength(maxLength) {}
    State validate(QString& input, int&) const override {
        return fits(input, maxLength) ? Acceptable : Invalid;
    }

private:
    TFits fits;
    int maxLength;
};
