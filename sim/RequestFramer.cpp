/*
 * Finds where a request begins by trying, in turn, each byte with address 0 as a start, and
 * accepting the first whose span up to the last two bytes has those two bytes as its CRC.
 */
#include "sim/RequestFramer.h"

#include "core/link/PacketLink.h"

namespace sim {

std::optional<size_t> FindRequest(const std::vector<uint8_t>& received) {
    const size_t n = received.size();
    for (size_t start = 0; start + 4 <= n; ++start) {
        if (received[start] != 0) continue;
        const auto crc = Crc16(received.data() + start, static_cast<int>(n - start - 2));
        if (received[n - 2] == crc[0] && received[n - 1] == crc[1]) return start;
    }
    return std::nullopt;
}

} // namespace sim
