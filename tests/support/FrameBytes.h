#pragma once
// Frames as the tests write them out: the bytes of a request or reply without their CRC, which
// WithCrc appends in wire order.

#include "core/link/ReplyFrame.h"

#include <cstdint>
#include <vector>

using Frame = std::vector<uint8_t>;

inline Frame WithCrc(Frame bytes) {
    const auto crc = Crc16(bytes.data(), static_cast<int>(bytes.size()));
    bytes.push_back(crc[0]);
    bytes.push_back(crc[1]);
    return bytes;
}
