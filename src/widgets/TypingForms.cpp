/*
 * Checks typed text against simple forms by walking it character by character. The date-time check
 * reads the text as a chain of digit runs, each after its separator, and accepts it as soon as the
 * text ends.
 */
#include "widgets/TypingForms.h"

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Skips up to `most` digits from `at`.
qsizetype SkipDigits(QStringView text, qsizetype at, int most) {
    while (most-- > 0 && at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

} // namespace

bool IsDigits(QStringView text, int maxLength) {
    if (maxLength > 0 && text.size() > maxLength) return false;
    for (const QChar c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsWithin(QStringView text, int maxLength) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The line-break test comes before the count is raised. A maxLength of 0 or less refuses
        // any text that is not empty.
        if (text[i] == u'\n' || ++count > maxLength) return false;
        // A pair of surrogates is one character.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return true;
}

bool IsSignedDigits(QStringView text) {
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) text = text.mid(1);
    return IsDigits(text, 0);
}

bool IsDigitsAndDots(QStringView text) {
    for (const QChar c : text)
        if (!IsDigit(c) && c != u'.') return false;
    return true;
}

bool IsDateTimeTyping(QStringView text) {
    // Each part: the character before it and the most digits it takes.
    struct TPart {
        const char16_t* leads;
        int digits;
    };
    static constexpr TPart kParts[] = {{u"-.", 2}, {u"-.", 4}, {u" ", 2}, {u":", 2}, {u":", 2}};
    // Example: "12.03.20" reads day 12, then ".", month 03, then ".", and year digits 20 before
    // the text ends, so it is accepted. "123" fails because its third character is not a
    // separator.
    qsizetype at = SkipDigits(text, 0, 2);
    for (const TPart& part : kParts) {
        if (at == text.size()) return true;
        if (!QStringView(part.leads).contains(text[at])) return false;
        at = SkipDigits(text, at + 1, part.digits);
    }
    return at == text.size();
}
