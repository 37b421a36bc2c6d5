#pragma once
// Module texts kept in byte areas: what a reply's text item shows, and a text copied into a
// zero-terminated area in the module's code page.

#include <QString>
#include <cstddef>
#include <cstdint>

// The bytes of a module text in the module's code page, up to the first zero byte.
QString BytesText(const uint8_t* data, int length);
// Copies the text in the module's code page into a zero-terminated area of `size` bytes, cut to
// size - 1 characters. False, with the area untouched, when the code page cannot hold a
// character of the text.
bool TextToArea(const QString& text, char* area, std::size_t size);
