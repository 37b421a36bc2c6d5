#pragma once
// The module's guarded identity write (command 0x68) for the manufacture date and the serial
// number, firmware 1.04 and later. Frame: address, 0x68, item code, guard, data, CRC-16.

#include "core/link/IdentityGuard.h"
#include "core/link/PacketLink.h"

#include <cstdint>

// Sends one identity write with retries. -99 when a stop was requested, -101 without a port.
int SendIdentityWrite(TLinkContext& link, uint8_t item, uint8_t guard, const uint8_t* data,
                      int count);
