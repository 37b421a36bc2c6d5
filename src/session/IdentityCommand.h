#pragma once
// The module's guarded identity write (command 0x68) for the manufacture date and the serial
// number, firmware 1.04 and later. Frame: address, 0x68, item code, guard, data, CRC-16.
// The module simulator includes this header so both ends share the item codes and the guard.

#include "PacketLink.h"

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

// Sends one identity write with retries. -99 when a stop was requested, -101 without a port.
int SendIdentityWrite(TLinkContext& link, uint8_t item, uint8_t guard, const uint8_t* data,
                      int count);
