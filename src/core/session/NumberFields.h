#pragma once
// How numeric fields of the configuration are read: a signed decimal integer (blanks around it
// allowed), a default for any other text, cut to the field's width keeping the bit pattern, and
// shown back as an unsigned decimal (a signed decimal for signed fields).

#include <QString>
#include <cstdint>
#include <optional>

// The signed decimal integer of the text, or nothing when the text is not one or does not fit
// 64 bits. An optional sign, then digits only; blanks (and control characters) around are
// ignored.
std::optional<int64_t> ParseDecimal(const QString& text);

// The text's number cut to the field's width; `fallback` when the text is not a number.
uint32_t NumberField32(const QString& text, uint32_t fallback);
uint16_t NumberField16(const QString& text, uint16_t fallback);
uint8_t NumberField8(const QString& text, uint8_t fallback);
int8_t NumberFieldSigned8(const QString& text, int8_t fallback);

// Unsigned decimal text of a field value.
QString UnsignedText(uint32_t value);
