#pragma once
// Value forms of configuration files that are not plain control texts: the scrambled access
// code and encryption key, and the parameter list area as a block of hexadecimal digits.

#include <QString>
#include <cstdint>

// The constants of the scrambled texts, shared by writing and reading: the position byte of the
// character at position k (from 1) is kScrambleMultiplier * k + the addend of its key, low byte.
inline constexpr uint8_t kScrambleMultiplier = 0x3B;
inline constexpr uint8_t kPasswordAddend = 0x5C;
inline constexpr uint8_t kCipherKeyAddend = 0xA7;

// Each character's low byte, exclusive-or the text length's low byte and the position byte, as
// two upper-case hexadecimal digits. Texts are expected to be plain ASCII.
QString ScrambleText(const QString& text, uint8_t addend);
// Reverses ScrambleText over length / 2 pairs (either letter case); any character that is not a
// hexadecimal digit gives an empty text.
QString UnscrambleText(const QString& hex, uint8_t addend);

// The area as two upper-case hexadecimal digits a byte, in area order.
QString HexBlockText(const uint8_t* area, int size);
// Zero-fills the area, then decodes pairs from the start of the text into it, stopping at the
// end of the text, at the first character that is not a hexadecimal digit, or when the area is
// full. Returns the number of bytes decoded.
int HexBlockToArea(const QString& text, uint8_t* area, int size);
