#pragma once
// The item codes and the guard of the module's identity write (command 0x68): the program and the
// module simulator share them.

#include <cstdint>

// Item codes of the command: the same numbers as the read items they replace.
inline constexpr uint8_t kIdentityItemSerialNumber = 18;
inline constexpr uint8_t kIdentityItemManufactureDate = 19;

// The guard proves that the writer has just read the serial number that the module holds: the
// module recomputes it from its own serial number bytes (all of them, as R(18, 0, 0, 0) answers
// them) and refuses the command when the guard differs. It starts at 0x5A and, for each byte,
// rotates left by one bit and adds the byte with exclusive or.
constexpr uint8_t IdentityGuard(const uint8_t* serial, int count) {
    uint8_t guard = 0x5A;
    for (int i = 0; i < count; ++i)
        guard = static_cast<uint8_t>(((guard << 1) | (guard >> 7)) ^ serial[i]);
    return guard;
}
