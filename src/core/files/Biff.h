#pragma once
// BIFF8 building blocks for the .xls writer: little-endian record bodies and the record stream.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A record body holds at most this many bytes; longer data goes on in CONTINUE records.
inline constexpr qsizetype kBiffMaxBody = 8224;

namespace biff {
enum RecordId : uint16_t {
    Eof = 0x000A,
    Selection = 0x001D,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    Pane = 0x0041,
    Codepage = 0x0042,
    ColInfo = 0x007D,
    WsBool = 0x0081,
    BoundSheet = 0x0085,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Row = 0x0208,
    Window2 = 0x023E,
    Style = 0x0293,
    Bof = 0x0809,
};
} // namespace biff

class TBiffBody {
public:
    TBiffBody& U8(uint8_t v) {
        bytes.append(char(v));
        return *this;
    }
    TBiffBody& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    TBiffBody& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    // UTF-16 code units, little-endian, no length.
    TBiffBody& Utf16(const QString& text) {
        for (QChar ch : text)
            U16(ch.unicode());
        return *this;
    }
    // ShortXLUnicodeString: u8 length, u8 flags = 1 (uncompressed), the code units.
    TBiffBody& ShortString(const QString& text) {
        return U8(uint8_t(text.size())).U8(1).Utf16(text);
    }

    qsizetype Size() const { return bytes.size(); }
    const QByteArray& Bytes() const { return bytes; }

private:
    QByteArray bytes;
};

class TBiffStream {
public:
    // Appends one record: id, body length, body. The body must fit one record.
    void Record(uint16_t id, const TBiffBody& body) {
        Q_ASSERT(body.Size() <= kBiffMaxBody);
        TBiffBody head;
        head.U16(id).U16(uint16_t(body.Size()));
        bytes += head.Bytes();
        bytes += body.Bytes();
    }
    qsizetype Position() const { return bytes.size(); }
    void PatchU32(qsizetype at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    void PadTo(qsizetype size) {
        if (bytes.size() < size) bytes.append(QByteArray(size - bytes.size(), '\0'));
    }
    QByteArray& Bytes() { return bytes; }

private:
    QByteArray bytes;
};

// The shared string table (SST with its CONTINUE records) and its index (EXTSST) for the given
// unique, non-empty strings; totalRefs counts the cells that refer to them.
void WriteSharedStrings(TBiffStream& stream, const QList<QString>& strings, uint32_t totalRefs);
