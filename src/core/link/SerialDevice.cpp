#include "core/link/SerialDevice.h"

#include "core/link/Port.h"

#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace serial {

namespace {

bool IsComName(std::string_view name, unsigned* number) {
    if (name.size() < 4 || name.size() > 6) return false;
    for (int i = 0; i < 3; ++i) {
        if ((name[i] | 0x20) != "com"[i]) return false;
    }
    unsigned n = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n == 0) return false;
    *number = n;
    return true;
}

// A pseudo-terminal has no modem lines: ENOTTY/EINVAL there means "no such line".
bool SetModemLine(int fd, int line, bool on) {
    int bits = line;
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;
}

int Ioctl(int fd, unsigned long request, long arg) {
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r != 0 && errno == EINTR);
    return r;
}

} // namespace

std::string DevicePath(std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(name);
    unsigned number = 0;
    if (IsComName(name, &number)) return "/dev/ttyS" + std::to_string(number - 1);
    return "/dev/" + std::string(name);
}

int OpenDevice(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // Only terminals: a name must not turn the port into some other file.
    int error = 0;
    if (!::isatty(fd)) error = ENOTTY;
    // Another program's lock says what a second open of an exclusive terminal says.
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    ::ioctl(fd, TIOCEXCL);
    return fd;
}

std::string DeviceGroup(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::string();
    // The reentrant lookup: no static entry shared with any other caller in the process. A group
    // with a long member list needs a larger buffer.
    struct group entry {};
    struct group* found = nullptr;
    for (size_t size = 4096; size <= (size_t{1} << 20); size *= 2) {
        std::vector<char> buffer(size);
        const int r = ::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found);
        if (r == 0 && found != nullptr) return found->gr_name;
        if (r != ERANGE) break;
    }
    return std::to_string(info.st_gid);
}

bool GroupMayUseDevice(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return info.st_gid != 0 && (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

void CloseDevice(int fd) {
    if (fd < 0) return;
    // The exclusive mode stays on the device otherwise and would lock out the next open.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

TPortResult ApplyLineSettings(int fd, const TLineSettings& line) {
    using enum TPortResult;
    tcflag_t size = 0;
    switch (line.dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return SetStateFailed;
    }
    // With 5 data bits the UART turns "two stop bits" into one and a half; otherwise one and a
    // half is not available at all.
    if (line.stopBits > 2) return SetStateFailed;
    if (line.stopBits == 1 && line.dataBits != 5) return SetStateFailed;
    if (line.stopBits == 2 && line.dataBits == 5) return SetStateFailed;
    if (line.parity > 4 || line.baud == 0 || line.dsrFlow) return SetStateFailed;
    const uint32_t dtr = line.dtrControl & 3;
    const uint32_t rts = line.rtsControl & 3;
    if (dtr > 1) return SetStateFailed;
    // RTS handshake exists only as part of CRTSCTS; RTS toggle not at all.
    if (rts == 3 || (rts == 2 && !line.ctsFlow)) return SetStateFailed;

    termios2 t{};
    if (Ioctl(fd, TCGETS2, reinterpret_cast<long>(&t)) != 0) return GetStateFailed;
    // Input parity checking stays off: with it Linux hands a byte with a parity error over as
    // 0x00 (or marked with 0xFF 0x00), where the module's line delivers it as received and the
    // link ignores line errors. The parity bit is still sent and expected on the wire.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                   IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    t.c_cflag |= CREAD | CLOCAL | size | BOTHER;
    switch (line.parity) {
    case 1:
        t.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        t.c_cflag |= PARENB;
        break;
    case 3:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 4:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (line.stopBits != 0) t.c_cflag |= CSTOPB;
    if (line.ctsFlow) t.c_cflag |= CRTSCTS;
    t.c_ispeed = line.baud;
    t.c_ospeed = line.baud;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (Ioctl(fd, TCSETS2, reinterpret_cast<long>(&t)) != 0) return SetStateFailed;

    if (!SetModemLine(fd, TIOCM_DTR, dtr == 1)) return SetStateFailed;
    if (rts < 2 && !SetModemLine(fd, TIOCM_RTS, rts == 1)) return SetStateFailed;
    return PortOk;
}

TPortResult ApplyDriverTimeouts(int /*fd*/, const TDriverTimeouts& /*timeouts*/) {
    return TPortResult::PortOk;
}

bool Purge(int fd, bool input, bool output) {
    if (!input && !output) return true;
    const long queue = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    return Ioctl(fd, TCFLSH, queue) == 0;
}

bool DrainOutput(int fd) {
    // TCSBRK with a non-zero argument is tcdrain().
    if (Ioctl(fd, TCSBRK, 1) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;
}

int QueuedInput(int fd) {
    int queued = 0;
    if (::ioctl(fd, FIONREAD, &queued) != 0) return -1;
    return queued;
}

bool SetBreak(int fd, bool on) {
    return Ioctl(fd, on ? TIOCSBRK : TIOCCBRK, 0) == 0;
}

} // namespace serial
