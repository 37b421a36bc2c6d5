// Layout: the stream's sectors from sector 0, one directory sector (the root entry and the
// stream), the FAT sectors, and DIFAT sectors once the header's 109 FAT slots are full.

#include "core/files/CompoundFile.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int kSector = 512;
constexpr uint32_t kIdsPerSector = kSector / 4;
constexpr uint32_t kHeaderFatSlots = 109;
constexpr uint32_t kDifSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

void PutU16(QByteArray& b, qsizetype at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void PutU32(QByteArray& b, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t Ceil(uint64_t value, uint64_t unit) {
    return uint32_t((value + unit - 1) / unit);
}

qsizetype SectorOffset(uint32_t sector) {
    return qsizetype(sector + 1) * kSector; // the header takes the first 512 bytes
}

// One 128-byte directory entry: name, type, the red-black tree links (all black), start, size.
void PutEntry(QByteArray& file, qsizetype at, const QString& name, uint8_t type, uint32_t child,
              uint32_t start, uint32_t size) {
    for (qsizetype i = 0; i < name.size(); ++i)
        PutU16(file, at + 2 * i, name[i].unicode());
    PutU16(file, at + 64, uint16_t((name.size() + 1) * 2));
    file[at + 66] = char(type);
    file[at + 67] = 1; // black
    PutU32(file, at + 68, kNoStream);
    PutU32(file, at + 72, kNoStream);
    PutU32(file, at + 76, child);
    PutU32(file, at + 116, start);
    PutU32(file, at + 120, size);
}

} // namespace

bool BuildCompoundFile(const QString& streamName, const QByteArray& stream, QByteArray* file) {
    if (streamName.isEmpty() || streamName.size() > 31) return false;
    if (stream.size() < kCompoundMinStreamSize) return false;
    if (uint64_t(stream.size()) > std::numeric_limits<uint32_t>::max() / 2) return false;

    const uint32_t streamSectors = Ceil(uint64_t(stream.size()), kSector);
    // FAT and DIFAT sectors count themselves: grow them until every sector has its entry.
    uint32_t fatSectors = 1;
    uint32_t difSectors = 0;
    for (;;) {
        const uint64_t total = uint64_t(streamSectors) + 1 + fatSectors + difSectors;
        const uint32_t neededFat = Ceil(total, kIdsPerSector);
        const uint32_t neededDif =
            neededFat > kHeaderFatSlots ? Ceil(neededFat - kHeaderFatSlots, kIdsPerSector - 1) : 0;
        if (neededFat == fatSectors && neededDif == difSectors) break;
        fatSectors = neededFat;
        difSectors = neededDif;
    }
    const uint32_t directory = streamSectors;
    const uint32_t firstFat = directory + 1;
    const uint32_t firstDif = firstFat + fatSectors;
    const uint32_t totalSectors = firstDif + difSectors;

    QByteArray out(SectorOffset(totalSectors), '\0');

    // Header.
    static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    PutU16(out, 24, 0x003E); // minor version
    PutU16(out, 26, 0x0003); // major version 3
    PutU16(out, 28, 0xFFFE); // little-endian
    PutU16(out, 30, 9);      // 512-byte sectors
    PutU16(out, 32, 6);      // 64-byte mini sectors
    PutU32(out, 44, fatSectors);
    PutU32(out, 48, directory);
    PutU32(out, 56, uint32_t(kCompoundMinStreamSize)); // mini stream cutoff
    PutU32(out, 60, kEndOfChain);                      // no mini FAT
    PutU32(out, 68, difSectors > 0 ? firstDif : kEndOfChain);
    PutU32(out, 72, difSectors);
    for (uint32_t i = 0; i < kHeaderFatSlots; ++i)
        PutU32(out, 76 + 4 * i, i < fatSectors ? firstFat + i : kFree);

    // The stream.
    std::memcpy(out.data() + SectorOffset(0), stream.constData(), size_t(stream.size()));

    // Directory: the root (no mini stream) with the stream as its only child; two unused entries.
    const qsizetype dir = SectorOffset(directory);
    PutEntry(out, dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    PutEntry(out, dir + 128, streamName, 2, kNoStream, 0, uint32_t(stream.size()));
    for (int e = 2; e < 4; ++e) {
        PutU32(out, dir + 128 * e + 68, kNoStream);
        PutU32(out, dir + 128 * e + 72, kNoStream);
        PutU32(out, dir + 128 * e + 76, kNoStream);
    }

    // FAT: the stream's chain, the directory's single sector, then the FAT and DIFAT sectors.
    auto setFat = [&](uint32_t sector, uint32_t value) {
        PutU32(out, SectorOffset(firstFat) + 4 * qsizetype(sector), value);
    };
    for (uint32_t s = 0; s < fatSectors * kIdsPerSector; ++s)
        setFat(s, kFree);
    for (uint32_t s = 0; s < streamSectors; ++s)
        setFat(s, s + 1 < streamSectors ? s + 1 : kEndOfChain);
    setFat(directory, kEndOfChain);
    for (uint32_t s = 0; s < fatSectors; ++s)
        setFat(firstFat + s, kFatSector);
    for (uint32_t s = 0; s < difSectors; ++s)
        setFat(firstDif + s, kDifSector);

    // DIFAT: 127 further FAT sector numbers per sector, then the next DIFAT sector.
    for (uint32_t d = 0; d < difSectors; ++d) {
        const qsizetype at = SectorOffset(firstDif + d);
        for (uint32_t i = 0; i < kIdsPerSector - 1; ++i) {
            const uint32_t fat = kHeaderFatSlots + d * (kIdsPerSector - 1) + i;
            PutU32(out, at + 4 * i, fat < fatSectors ? firstFat + fat : kFree);
        }
        PutU32(out, at + 4 * (kIdsPerSector - 1),
               d + 1 < difSectors ? firstDif + d + 1 : kEndOfChain);
    }

    *file = std::move(out);
    return true;
}
