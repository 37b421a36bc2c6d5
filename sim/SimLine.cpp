/*
 * Opens a pseudo-terminal pair and puts both ends in raw mode. The simulator keeps the master end,
 * which is made non-blocking, and also keeps its own descriptor for the slave end. Reads use poll
 * to wait for the first byte and end at a short gap once bytes have arrived. Writes retry short
 * writes and wait through poll whenever the queue is full.
 */
#include "sim/SimLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

TSimLine::TSimLine() {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // On failure both descriptors stay -1: IsValid() is false, and every other method returns at
    // once.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    if (tcgetattr(master, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master, TCSANOW, &tio);
    }
    int flags = fcntl(master, F_GETFL);
    // Non-blocking, so Drain ends as soon as the queue is empty and a write to a full queue
    // returns EAGAIN instead of hanging.
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    masterFd = master;
    keepSlaveFd = slave;
    slavePath = name;
}

TSimLine::~TSimLine() {
    HangUp();
}

bool TSimLine::WriteRaw(const std::vector<uint8_t>& bytes) {
    return WriteRaw(bytes.data(), bytes.size());
}

bool TSimLine::WriteRaw(const uint8_t* bytes, size_t count) {
    if (masterFd < 0) return false;
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(masterFd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{masterFd, POLLOUT, 0};
            // Gives up, and the whole write fails, after a second without room or on a poll error.
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

std::vector<uint8_t> TSimLine::ReadAvailable(std::chrono::milliseconds timeout,
                                             std::chrono::milliseconds quiet) {
    std::vector<uint8_t> out;
    if (masterFd < 0) return out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t chunk[512];
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Once bytes have arrived, the wait is cut to `quiet`, so a request ends at its first gap
        // of about 5 ms.
        if (!out.empty() && wait > quiet) wait = quiet;
        pollfd p{masterFd, POLLIN, 0};
        // The cast truncates, so a remaining 0.7 ms would become a zero-timeout poll that spins;
        // adding 1 ms prevents that.
        int r = ::poll(&p, 1, static_cast<int>(wait.count()) + 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (!out.empty()) break;
            continue;
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Hang-up with no data: bytes already collected are returned, otherwise the loop keeps
            // waiting until the deadline.
            if (!(p.revents & POLLIN)) {
                // Nobody holds the slave open: nothing can arrive before the next open.
                if (!out.empty()) break;
                continue;
            }
        }
        ssize_t n = ::read(masterFd, chunk, sizeof chunk);
        if (n > 0)
            out.insert(out.end(), chunk, chunk + n);
        else if (!out.empty())
            break;
    }
    return out;
}

void TSimLine::Drain() {
    if (masterFd < 0) return;
    uint8_t chunk[512];
    // Ends when read returns 0, or -1 with EAGAIN once the queue is empty.
    while (::read(masterFd, chunk, sizeof chunk) > 0) {
    }
}

void TSimLine::HangUp() {
    // Safe to call twice, because the descriptors are reset to -1; the destructor calls it again.
    if (masterFd >= 0) ::close(masterFd);
    if (keepSlaveFd >= 0) ::close(keepSlaveFd);
    masterFd = -1;
    keepSlaveFd = -1;
}

} // namespace sim
