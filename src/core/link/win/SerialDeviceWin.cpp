// The Windows side of the serial layer: the device opened for overlapped I/O, the DCB and the
// COMMTIMEOUTS of the port settings, purges, break and the driver's queued byte count.

#include "core/link/SerialDevice.h"

#include <cerrno>
#include <windows.h>

namespace serial {

namespace {

HANDLE H(TComHandle handle) {
    return static_cast<HANDLE>(handle);
}

// The nearest errno, so that the message of a failed open reads the same on every system.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EBUSY; // a COM port opened by another program says "access denied"
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

} // namespace

std::string DevicePath(std::string_view name) {
    return "\\\\.\\" + std::string(name);
}

TComHandle OpenDevice(const std::string& path) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        return kNoComHandle;
    }
    return h;
}

std::string DeviceGroup(const std::string& /*path*/) {
    return std::string(); // no device groups on Windows
}

bool GroupMayUseDevice(const std::string& /*path*/) {
    return false;
}

void CloseDevice(TComHandle fd) {
    ::CloseHandle(H(fd));
}

TPortResult ApplyLineSettings(TComHandle fd, const TLineSettings& line) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(H(fd), &dcb)) return TPortResult::GetStateFailed;
    // Only these members change; XON/XOFF, special characters and limits keep the driver's.
    dcb.BaudRate = line.baud;
    dcb.fBinary = 1;
    dcb.fParity = line.parity != 0 ? 1 : 0;
    dcb.fOutxCtsFlow = line.ctsFlow ? 1 : 0;
    dcb.fOutxDsrFlow = line.dsrFlow ? 1 : 0;
    dcb.fDtrControl = line.dtrControl & 3;
    dcb.fDsrSensitivity = 0;
    dcb.fRtsControl = line.rtsControl & 3;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fAbortOnError = 0;
    dcb.ByteSize = line.dataBits;
    dcb.Parity = line.parity;
    dcb.StopBits = line.stopBits;
    if (!::SetCommState(H(fd), &dcb)) return TPortResult::SetStateFailed;
    return TPortResult::PortOk;
}

TPortResult ApplyDriverTimeouts(TComHandle fd, const TDriverTimeouts& timeouts) {
    COMMTIMEOUTS t{};
    if (!::GetCommTimeouts(H(fd), &t)) return TPortResult::GetTimeoutsFailed;
    t.ReadIntervalTimeout = timeouts.readInterval;
    t.ReadTotalTimeoutMultiplier = timeouts.readTotalMultiplier;
    t.ReadTotalTimeoutConstant = timeouts.readTotalConstant;
    t.WriteTotalTimeoutMultiplier = timeouts.writeTotalMultiplier;
    t.WriteTotalTimeoutConstant = timeouts.writeTotalConstant;
    if (!::SetCommTimeouts(H(fd), &t)) return TPortResult::SetTimeoutsFailed;
    return TPortResult::PortOk;
}

bool Purge(TComHandle fd, bool input, bool output) {
    DWORD flags = 0;
    if (input) flags |= PURGE_RXABORT | PURGE_RXCLEAR;
    if (output) flags |= PURGE_TXABORT | PURGE_TXCLEAR;
    return flags == 0 || ::PurgeComm(H(fd), flags) != 0;
}

bool DrainOutput(TComHandle /*fd*/) {
    return true; // the overlapped write completes when the driver has taken the frame
}

int QueuedInput(TComHandle fd) {
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(H(fd), &errors, &status)) return -1;
    return status.cbInQue > 0x7fffffffu ? 0x7fffffff : static_cast<int>(status.cbInQue);
}

bool SetBreak(TComHandle fd, bool on) {
    return (on ? ::SetCommBreak(H(fd)) : ::ClearCommBreak(H(fd))) != 0;
}

} // namespace serial
