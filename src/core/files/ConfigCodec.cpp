/*
 * Encodes configuration values as upper-case hexadecimal text. There are two forms: a plain byte
 * area, and a reversible exclusive-or scramble for secrets. Scrambling and unscrambling share
 * Mask, which depends on the text length, the character position and the addend. Text scrambled
 * with one addend therefore comes back only with that same addend, and only when all its pairs are
 * read.
 */
#include "core/files/ConfigCodec.h"

#include <algorithm>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns 0 to 15 for a digit of either case, and -1 for anything else.
int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// The byte of the pair at `index`, or -1 when either character is not a hexadecimal digit.
int PairValue(const QString& text, int index) {
    // The caller must keep 2 * index + 1 within the text. Both callers bound index by size / 2, so
    // an odd last character is never read.
    const int high = HexDigitValue(text[2 * index]);
    const int low = HexDigitValue(text[2 * index + 1]);
    return (high < 0 || low < 0) ? -1 : high * 16 + low;
}

void AppendHexByte(QString& out, uint8_t byte) {
    out += QLatin1Char(kHexDigits[byte >> 4]);
    out += QLatin1Char(kHexDigits[byte & 0x0F]);
}

// The sum wraps within a byte, and only the length's low byte counts. For example, length 3,
// position 1 and addend 0x5C give 0x3B + 0x5C = 0x97, and 0x97 ^ 0x03 = 0x94.
uint8_t Mask(int length, int position, uint8_t addend) {
    const auto positionByte = static_cast<uint8_t>(kScrambleMultiplier * position + addend);
    return static_cast<uint8_t>(length) ^ positionByte;
}

} // namespace

QString ScrambleText(const QString& text, uint8_t addend) {
    QString out;
    out.reserve(text.size() * 2);
    const int length = static_cast<int>(text.size());
    for (int k = 1; k <= length; ++k) {
        // Only the low byte is kept, so a character above U+00FF does not come back the same.
        const auto low = static_cast<uint8_t>(text[k - 1].unicode() & 0xFF);
        AppendHexByte(out, low ^ Mask(length, k, addend));
    }
    return out;
}

QString UnscrambleText(const QString& hex, uint8_t addend) {
    // The length is the number of pairs, which equals the original text length, so Mask matches
    // the one used when scrambling.
    const int length = static_cast<int>(hex.size() / 2);
    QString out;
    out.reserve(length);
    for (int k = 1; k <= length; ++k) {
        const int byte = PairValue(hex, k - 1);
        if (byte < 0) return QString();
        out += QChar(static_cast<char16_t>(static_cast<uint8_t>(byte) ^ Mask(length, k, addend)));
    }
    return out;
}

QString HexBlockText(const uint8_t* area, int size) {
    QString out;
    out.reserve(size * 2);
    for (int i = 0; i < size; ++i)
        AppendHexByte(out, area[i]);
    return out;
}

int HexBlockToArea(const QString& text, uint8_t* area, int size) {
    // The area is cleared first, so a short or broken text leaves the remaining bytes zero rather
    // than stale.
    std::fill(area, area + size, uint8_t{0});
    const int pairs = std::min(static_cast<int>(text.size() / 2), size);
    for (int i = 0; i < pairs; ++i) {
        const int byte = PairValue(text, i);
        // Bytes decoded before the bad pair stay in the area, and the return value counts only
        // those bytes.
        if (byte < 0) return i;
        area[i] = static_cast<uint8_t>(byte);
    }
    return pairs;
}
