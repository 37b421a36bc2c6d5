#pragma once
// A bounded little-endian view of reply data: every read says whether the bytes are there, so
// a short reply is shown as missing fields instead of being read past its end.

#include <cstdint>
#include <cstring>

struct TByteView {
    const uint8_t* data = nullptr;
    int length = 0;

    bool Has(int offset, int size) const {
        return data != nullptr && offset >= 0 && size >= 0 && length >= offset + size;
    }
    uint8_t U8(int offset) const { return Has(offset, 1) ? data[offset] : 0; }
    uint16_t U16(int offset) const {
        return Has(offset, 2) ? uint16_t(data[offset] | data[offset + 1] << 8) : 0;
    }
    uint32_t U32(int offset) const {
        if (!Has(offset, 4)) return 0;
        return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
               uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
    }
    int32_t I32(int offset) const { return static_cast<int32_t>(U32(offset)); }
    double Double(int offset) const {
        if (!Has(offset, 8)) return 0.0;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | data[offset + i];
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The bytes from `offset` on; null where the data does not reach (no pointer is formed
    // outside the data, not even one that is never read).
    const uint8_t* At(int offset) const { return Has(offset, 0) ? data + offset : nullptr; }
};
