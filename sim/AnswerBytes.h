#pragma once
// Building blocks of the simulator's answers: a bare status and little-endian data fields.

#include "sim/ModuleModel.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sim {

inline TAnswer Status(uint8_t status) {
    TAnswer answer;
    answer.status = status;
    return answer;
}

inline void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void PutDouble(std::vector<uint8_t>& out, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
}

// A module date-time: seconds, minutes, hours, day, month, year - 2000.
inline void PutTime(std::vector<uint8_t>& out, const std::array<uint8_t, 6>& time) {
    out.insert(out.end(), time.begin(), time.end());
}

} // namespace sim
