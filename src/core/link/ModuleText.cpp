/*
 * Converts module text between UTF-16 and the one-byte code page chosen for the whole process.
 * Decoding maps every byte, through the table for Windows-1251 bytes from 0x80 and straight for
 * ASCII and Latin-1, so it cannot fail. Encoding and the hold tests go the other way through
 * ByteOf, which searches the same table. Each call reads the page once, so a text is converted
 * under a single page even if the setting changes meanwhile.
 */
#include "core/link/ModuleText.h"

#include <array>
#include <atomic>

namespace {

// Windows-1251 from 0x80 up. 0x98 has no character of its own; it maps to U+0098 as Windows
// does, so that every byte read from a module goes back unchanged.
constexpr std::array<char16_t, 128> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Written at start-up and by a settings change, read by the worker: a whole value either way.
std::atomic<TCodePage> currentPage{TCodePage::Windows1251};

// The byte of one UTF-16 unit in the given code page, or -1.
int ByteOf(char16_t unit, TCodePage page) {
    // ASCII is the same in both pages. Latin-1 is the first 256 code points, so U+00E9 gives 0xE9
    // and U+0100 gives -1.
    if (unit < 0x80) return unit;
    if (page == TCodePage::Latin1) return unit <= 0xFF ? unit : -1;
    // A linear search of the 128 entries; the byte is 0x80 plus the index found. No entry is a
    // surrogate, so a character outside the BMP never encodes.
    for (std::size_t i = 0; i < kWindows1251High.size(); ++i)
        if (kWindows1251High[i] == unit) return int(0x80 + i);
    return -1;
}

} // namespace

std::optional<TCodePage> CodePageFromName(QStringView name) {
    // Surrounding blanks are trimmed; "Latin1" matches, "latin-1" does not.
    const QString trimmed = name.trimmed().toString();
    if (trimmed.compare(QLatin1String(kDefaultCodePageName), Qt::CaseInsensitive) == 0)
        return TCodePage::Windows1251;
    if (trimmed.compare(QLatin1String("latin1"), Qt::CaseInsensitive) == 0)
        return TCodePage::Latin1;
    return std::nullopt;
}

QString CodePageName(TCodePage page) {
    return page == TCodePage::Latin1 ? QStringLiteral("latin1")
                                     : QString::fromLatin1(kDefaultCodePageName);
}

void SetModuleCodePage(TCodePage page) {
    currentPage.store(page, std::memory_order_release);
}

TCodePage ModuleCodePage() {
    return currentPage.load(std::memory_order_acquire);
}

QString DecodeModuleText(const uint8_t* data, std::size_t size) {
    // The result has exactly size characters, one UTF-16 unit per byte.
    QString text(qsizetype(size), Qt::Uninitialized);
    const TCodePage page = ModuleCodePage();
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        const char16_t unit = byte < 0x80 || page == TCodePage::Latin1
                                  ? char16_t(byte)
                                  : kWindows1251High[byte - 0x80];
        text[qsizetype(i)] = QChar(unit);
    }
    return text;
}

std::optional<std::string> EncodeModuleText(QStringView text) {
    const TCodePage page = ModuleCodePage();
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const int byte = ByteOf(c.unicode(), page);
        // Stops at the first character with no byte; no partial string is returned.
        if (byte < 0) return std::nullopt;
        bytes.push_back(char(byte));
    }
    return bytes;
}

qsizetype FirstUnheldCharacter(QStringView text) {
    const TCodePage page = ModuleCodePage();
    // The index counts UTF-16 units.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (ByteOf(text[i].unicode(), page) < 0) return i;
    return -1;
}

bool ModuleCanHold(QStringView text) {
    return FirstUnheldCharacter(text) < 0;
}
