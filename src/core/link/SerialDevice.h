#pragma once
// Thin system layer under TComPort: device naming, opening for exclusive use, line settings,
// driver timeouts, queue purges, drain, break and the queued byte count. POSIX (termios2, any
// baud rate; kept apart because the kernel's termios2 header cannot live beside <termios.h>) or
// Windows (win/SerialDeviceWin.cpp), chosen at build time.

#include "core/link/ComHandle.h"
#include "core/link/Port.h"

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

struct TDriverTimeouts {
    uint32_t readInterval = 0;
    uint32_t readTotalMultiplier = 0;
    uint32_t readTotalConstant = 0;
    uint32_t writeTotalMultiplier = 0;
    uint32_t writeTotalConstant = 0;
};

// "ttyUSB0" -> /dev/ttyUSB0, "/dev/pts/3" as given, "COM3" -> /dev/ttyS2; on Windows "COM3" ->
// \\.\COM3.
std::string DevicePath(std::string_view name);

// Opens a terminal device read/write, non-blocking, not as controlling terminal, for exclusive
// use. Returns the descriptor, or kNoComHandle with errno saying why (EBUSY when another program
// holds the device, ENOTTY for a file that is no terminal). On Windows: opened for overlapped
// I/O, without sharing; the system's error is told as the nearest errno.
TComHandle OpenDevice(const std::string& path);
// The name of the group that owns the device (its number when it has no name), empty when the
// device cannot be examined.
std::string DeviceGroup(const std::string& path);
// True when the device's group may read and write it and is not the superuser's own: a user
// who joins that group can open it.
bool GroupMayUseDevice(const std::string& path);
void CloseDevice(TComHandle fd);

// Raw mode with the given line settings and modem lines. Returns 0, GetStateFailed or
// SetStateFailed (also for what the platform cannot do).
TPortResult ApplyLineSettings(TComHandle fd, const TLineSettings& line);
// The driver's read and write timeouts: 0, GetTimeoutsFailed or SetTimeoutsFailed. POSIX reads
// never block, so there they are only kept (always 0).
TPortResult ApplyDriverTimeouts(TComHandle fd, const TDriverTimeouts& timeouts);

bool Purge(TComHandle fd, bool input, bool output);
// Waits until the output queue has gone out. True when done or when the device cannot tell.
bool DrainOutput(TComHandle fd);
// Bytes waiting in the input queue, -1 when the device cannot tell (hung up).
int QueuedInput(TComHandle fd);
bool SetBreak(TComHandle fd, bool on);

} // namespace serial
