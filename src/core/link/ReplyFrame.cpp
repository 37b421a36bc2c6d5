#include "core/link/ReplyFrame.h"

namespace {

// The reflected CRC-16 (polynomial 0xA001) entry for one index byte.
constexpr uint16_t CrcEntry(unsigned index) {
    uint16_t crc = static_cast<uint16_t>(index);
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    return crc;
}

// The two byte tables of the Modbus table-driven CRC: kCrcHi is applied to the register's low
// byte variable and kCrcLo to its high byte variable (Modbus naming).
constexpr std::array<uint8_t, 256> MakeCrcHi() {
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(CrcEntry(i) & 0xFF);
    return table;
}
constexpr std::array<uint8_t, 256> MakeCrcLo() {
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(CrcEntry(i) >> 8);
    return table;
}
constexpr std::array<uint8_t, 256> kCrcHi = MakeCrcHi();
constexpr std::array<uint8_t, 256> kCrcLo = MakeCrcLo();
static_assert(kCrcHi[1] == 0xC1 && kCrcLo[1] == 0xC0 && kCrcHi[255] == 0x40 && kCrcLo[255] == 0x40);

} // namespace

uint16_t Crc16Value(const uint8_t* data, int count) {
    uint8_t hi = 0xFF; // Modbus naming: holds the register's low byte
    uint8_t lo = 0xFF;
    for (int i = 0; i < count; ++i) {
        const uint8_t index = hi ^ data[i];
        hi = lo ^ kCrcHi[index];
        lo = kCrcLo[index];
    }
    return static_cast<uint16_t>((lo << 8) | hi);
}

std::array<uint8_t, 2> Crc16(const uint8_t* data, int count) {
    const uint16_t crc = Crc16Value(data, count);
    return {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
}

bool IsWholeReply(const uint8_t* reply, int32_t count, uint32_t header) {
    if ((header & kReplyHeaderKnown) == 0 || reply == nullptr || count < 6) return false;
    if (reply[0] != (header & 0xFF) || (reply[1] & 0x7F) != ((header >> 8) & 0xFF) ||
        reply[2] != ((header >> 16) & 0xFF))
        return false;
    const uint16_t crc = Crc16Value(reply, count - 2);
    return reply[count - 2] == (crc >> 8) && reply[count - 1] == (crc & 0xFF);
}
