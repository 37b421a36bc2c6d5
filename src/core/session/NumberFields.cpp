/*
 * Turns configuration text into field values: ParseDecimal trims the text and takes one sign and
 * decimal digits within 64 bits. Each width function keeps the number's low bits, or returns its
 * fallback when the text is no number.
 */
#include "core/session/NumberFields.h"

#include <limits>

std::optional<int64_t> ParseDecimal(const QString& text) {
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == u'-' || text[begin] == u'+')) {
        negative = text[begin] == u'-';
        ++begin;
    }
    // A lone sign or blank text is no number, so the field keeps its fallback.
    if (begin == end) return std::nullopt;
    // Accumulate as a negative number so that the full signed range is reachable.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (int i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        // Checked before the step, so value * 10 - digit never goes below the minimum:
        // "-9223372036854775808" parses, and one more digit does not.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" reaches the minimum but has no positive counterpart.
        if (value == kMin) return std::nullopt;
        value = -value;
    }
    return value;
}

uint32_t NumberField32(const QString& text, uint32_t fallback) {
    const auto value = ParseDecimal(text);
    // "-1" gives 0xFFFFFFFF; in the 16-bit field "65536" gives 0.
    return value ? uint32_t(uint64_t(*value)) : fallback;
}

uint16_t NumberField16(const QString& text, uint16_t fallback) {
    const auto value = ParseDecimal(text);
    return value ? uint16_t(uint64_t(*value)) : fallback;
}

uint8_t NumberField8(const QString& text, uint8_t fallback) {
    const auto value = ParseDecimal(text);
    return value ? uint8_t(uint64_t(*value)) : fallback;
}

int8_t NumberFieldSigned8(const QString& text, int8_t fallback) {
    const auto value = ParseDecimal(text);
    // "200" gives -56 through the byte's bit pattern.
    return value ? int8_t(uint8_t(uint64_t(*value))) : fallback;
}

QString UnsignedText(uint32_t value) {
    return QString::number(value);
}
