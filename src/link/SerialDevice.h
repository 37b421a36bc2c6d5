#pragma once
// Thin POSIX layer under TComPort: device naming, opening for exclusive use, line settings
// through termios2 (any baud rate), queue purges, drain, break and the queued byte count.
// Kept apart because the kernel's termios2 header cannot live beside <termios.h>.

#include "Port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace serial {

struct TLineSettings {
    uint32_t baud = 2400;
    uint8_t dataBits = 8;
    uint8_t parity = 2;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stopBits = 0;    // 0 one, 1 one and a half, 2 two
    uint32_t dtrControl = 1; // bits 0-1: 0 off, 1 on, 2 handshake
    uint32_t rtsControl = 1; // bits 0-1: 0 off, 1 on, 2 handshake, 3 toggle
    bool ctsFlow = false;    // output waits for CTS
    bool dsrFlow = false;    // output waits for DSR
};

// "ttyUSB0" -> /dev/ttyUSB0, "/dev/pts/3" as given, "COM3" -> /dev/ttyS2.
std::string DevicePath(std::string_view name);

// Opens a terminal device read/write, non-blocking, not as controlling terminal, for exclusive
// use. Returns the descriptor, or -1 with errno saying why (EBUSY when another program holds
// the device, ENOTTY for a file that is no terminal).
int OpenDevice(const std::string& path);
// The name of the group that owns the device (its number when it has no name), empty when the
// device cannot be examined.
std::string DeviceGroup(const std::string& path);
void CloseDevice(int fd);

// Raw mode with the given line settings and modem lines. Returns 0, GetStateFailed or
// SetStateFailed (also for what the platform cannot do).
TPortResult ApplyLineSettings(int fd, const TLineSettings& line);

bool Purge(int fd, bool input, bool output);
// Waits until the output queue has gone out. True when done or when the device cannot tell.
bool DrainOutput(int fd);
// Bytes waiting in the input queue, -1 when the device cannot tell (hung up).
int QueuedInput(int fd);
bool SetBreak(int fd, bool on);

} // namespace serial
