#pragma once
// Texts the module keeps (user ID, serial number, APN, server names, passwords) are one byte a
// character in an 8-bit code page. The systems modules are set up with write them in
// Windows-1251, so that is the default; Latin-1 is the other choice. The code page is one
// setting for the whole process, like the system code page it stands in for, and every text
// that goes to or comes from the module passes through these functions. Configuration and
// settings files hold Unicode and never pass through here.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class TCodePage { Windows1251, Latin1 };

inline constexpr const char* kDefaultCodePageName = "windows-1251";

// "windows-1251" or "latin1", in any letter case; nothing for another name.
std::optional<TCodePage> CodePageFromName(QStringView name);
QString CodePageName(TCodePage page);

void SetModuleCodePage(TCodePage page);
TCodePage ModuleCodePage();

// The text of size bytes in the module's code page; every byte gives one character.
QString DecodeModuleText(const uint8_t* data, std::size_t size);
// The bytes of text in the module's code page, or nothing when a character has no byte there
// (it is never replaced by "?").
std::optional<std::string> EncodeModuleText(QStringView text);
bool ModuleCanHold(QStringView text);
// The first character of text that the module's code page cannot hold, or -1.
qsizetype FirstUnheldCharacter(QStringView text);
