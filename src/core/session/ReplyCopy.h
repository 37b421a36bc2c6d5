#pragma once
// A copy of the last reply, taken on the worker before each request to the host, so that no
// thread but the worker reads the port's buffer.

#include <cstdint>
#include <vector>

struct TReplyCopy {
    std::vector<uint8_t> bytes; // the whole reply as received, header and CRC included

    // The data between the 4-byte header and the CRC; null and 0 when there is none.
    const uint8_t* Data() const { return bytes.size() > 6 ? bytes.data() + 4 : nullptr; }
    int Length() const { return bytes.size() > 6 ? int(bytes.size()) - 6 : 0; }
};
