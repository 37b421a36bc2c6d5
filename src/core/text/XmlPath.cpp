/*
 * Trims text, splits a slash-separated key path into element steps and a final name, checks
 * whether a string is a usable XML name, and reads a signed 32-bit integer from element text. Each
 * function keeps no state, and ParseXmlPath trims every piece through XmlTrim.
 */
#include "core/text/XmlPath.h"

#include "core/text/XmlFile.h"

#include <cstdint>

// Every UTF-16 unit at or below the space character counts as blank, so tabs, line breaks and
// control characters are stripped from both ends, while other Unicode spaces stay.
QString XmlTrim(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

// Example: "a//b/ c " splits into "a", "", "b", " c "; the empty step is dropped, giving steps a,
// b and final "c". A path ending in "/" gives an empty final.
TXmlPath ParseXmlPath(const QString& path) {
    TXmlPath result;
    const QStringList pieces = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        QString step = XmlTrim(pieces[i]);
        if (!step.isEmpty()) result.steps.append(step);
    }
    // split always yields at least one piece, so last() is valid even for an empty path, which
    // gives no steps and an empty final.
    result.final = XmlTrim(pieces.last());
    return result;
}

namespace {

bool IsNameStart(char32_t c) {
    return c == U':' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    return IsNameStart(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

bool IsXmlName(const QString& name) {
    // Converting to UTF-32 joins surrogate pairs, so characters above 0xFFFF are tested as single
    // code points.
    const std::u32string chars = name.toStdU32String();
    if (chars.empty() || !IsNameStart(chars[0])) return false;
    for (char32_t c : chars)
        if (!IsNameChar(c)) return false;
    return true;
}

// Takes an optional sign, then "$" or "0x"/"0X" for hexadecimal, then at least one ASCII digit;
// spaces or any other character fail, and value is written only on success.
bool XmlTextToInt(const QString& text, int32_t* value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i == n) return false;
    // Decimal must fit the signed range; hexadecimal may use all 32 bits ("$FFFFFFFF" is -1).
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Checking the limit after every digit keeps magnitude small enough that the 64-bit sum
        // cannot overflow; "2147483648" fails while "-2147483648" passes.
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        if (magnitude > limit) return false;
    }
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negation works on the unsigned bits: "-2147483648" gives 0x80000000, the lowest int32 value.
    if (negative) bits = 0u - bits;
    *value = static_cast<int32_t>(bits);
    return true;
}
