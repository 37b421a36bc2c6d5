#pragma once
// Requests carry no length (a function 16 write is as long as its data), so a request is
// recognised by its CRC: the received bytes end in the CRC of what precedes them.

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// Offset of the first request frame that starts with address 0 and reaches the end of the
// received bytes with a valid CRC (at least 4 bytes), or nothing while none does. Bytes before
// the offset are stray and are dropped.
std::optional<size_t> FindRequest(const std::vector<uint8_t>& received);

} // namespace sim
