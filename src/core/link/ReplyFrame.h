#pragma once
// The frame rules a reply can be checked by on its own: the CRC-16 that ends every frame, and
// whether the bytes gathered so far form a whole reply to the request in flight. The receive
// side uses the second to end a reply at its checksum instead of after the break timeout.

#include <array>
#include <cstdint>

// CRC-16/MODBUS value of the bytes.
uint16_t Crc16Value(const uint8_t* data, int count);
// The CRC in wire order: high byte first.
std::array<uint8_t, 2> Crc16(const uint8_t* data, int count);

// The first three bytes of a request (address, function, echo) packed for the receive side,
// with the bit that says they are known.
inline constexpr uint32_t kReplyHeaderKnown = 1u << 24;
constexpr uint32_t PackReplyHeader(const uint8_t* request) {
    return kReplyHeaderKnown | request[0] | uint32_t(request[1]) << 8 | uint32_t(request[2]) << 16;
}

// At least 6 bytes, the request's address, function (bit 7 aside) and echo, and a CRC that
// checks out. Allocates nothing; costs one CRC over the bytes.
bool IsWholeReply(const uint8_t* reply, int32_t count, uint32_t header);
