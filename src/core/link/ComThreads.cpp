// The two threads of an open TComPort.

#include "core/link/ComPort.h"

#include "core/link/ReplyFrame.h"
#include "core/link/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace {

// While the device reports ready but gives nothing (a hung-up line), the receive thread looks
// at it again only this often.
constexpr int kBackOffMs = 100;

// poll() to the microsecond (the pause that lets a reply end at its checksum is a few
// characters, not whole milliseconds); a negative timeout waits for ever.
int PollFor(pollfd* fds, nfds_t count, int64_t timeoutUs) {
    if (timeoutUs < 0) return ::ppoll(fds, count, nullptr, nullptr);
    const timespec limit{time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
    return ::ppoll(fds, count, &limit, nullptr);
}

int PollTimeout(uint32_t ms) {
    return ms > uint32_t{std::numeric_limits<int>::max()} ? std::numeric_limits<int>::max()
                                                          : static_cast<int>(ms);
}

} // namespace

// ---- receive thread ----

void ReadComThread::Execute() {
    using Clock = std::chrono::steady_clock;
    TComPort& p = *port;
    const int fd = p.handle;
    // A reply ended on a chunk that did not fit: those bytes stay queued until the next Reset,
    // and the device is not watched meanwhile (it would stay readable).
    bool held = false;
    // The device said "ready" but gave no bytes: hung up or failing. Only silence counts then.
    bool backOff = false;
    // Frame end: the bytes gathered so far have been looked at after a pause; the silence
    // already waited since the last chunk; when the last chunk arrived.
    bool looked = true;
    int64_t waitedUs = 0;
    Clock::time_point lastChunk{};
    while (!terminated.load(std::memory_order_acquire)) {
        p.receivePasses.fetch_add(1, std::memory_order_relaxed);
        const int32_t wait = p.receiveWait.load(std::memory_order_acquire);
        pollfd fds[2] = {{wake.Fd(), POLLIN, 0}, {fd, POLLIN, 0}};
        const bool watchDevice = !held && !backOff;
        const int timeout = held ? -1 : (backOff && wait < 0) ? kBackOffMs : wait;
        int64_t timeoutUs = timeout < 0 ? -1 : int64_t{timeout} * 1000;
        const bool gathering = wait >= 0 && !held && !backOff;
        const bool look = gathering && !looked && p.frameEnd.load(std::memory_order_acquire);
        if (look)
            timeoutUs = std::min<int64_t>(timeoutUs, p.frameGapUs.load(std::memory_order_acquire));
        else if (gathering && waitedUs > 0)
            timeoutUs = std::max<int64_t>(0, timeoutUs - waitedUs);
        const int r = PollFor(fds, watchDevice ? 2 : 1, timeoutUs);
        backOff = false;
        if (r < 0) {
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(kBackOffMs));
            continue;
        }
        if (fds[0].revents != 0) {
            wake.Clear();
            held = false;
            looked = true;
            waitedUs = 0;
            continue;
        }
        if (r == 0) {
            if (look) {
                // A pause of a few characters: a whole reply ends here; anything else waits
                // out the rest of the break timeout, so a reply in bursts still joins up.
                looked = true;
                if (ReplyIsWhole()) {
                    waitedUs = 0;
                    CompleteReply();
                    continue;
                }
                waitedUs =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - lastChunk)
                        .count();
                if (waitedUs < int64_t{wait} * 1000) continue;
            }
            // Silence for the break timeout after the last chunk ends the reply; the end of an
            // idle back-off only means the device is watched again.
            waitedUs = 0;
            if (wait >= 0 && !held) CompleteReply();
            continue;
        }
        const int queued = serial::QueuedInput(fd);
        if (queued <= 0) {
            backOff = true;
            continue;
        }
        p.receiveWait.store(PollTimeout(p.breakTimeout.load(std::memory_order_relaxed)),
                            std::memory_order_release);
        const int32_t count = p.rxCount.load(std::memory_order_acquire);
        if (int64_t{count} + queued < int64_t{p.rxCapacity}) {
            const ssize_t n = ::read(fd, p.rxBuffer + count, static_cast<size_t>(queued));
            if (n > 0) {
                p.rxCount.store(count + static_cast<int32_t>(n), std::memory_order_release);
                looked = false;
                waitedUs = 0;
                lastChunk = Clock::now();
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                backOff = true; // end of file or EIO: the line went away
            }
            continue;
        }
        held = true;
        CompleteReply();
    }
}

// ---- transmit thread ----

std::unique_ptr<WriteComThread> WriteComThread::Start(TComPort* port) {
    std::unique_ptr<WriteComThread> t(new WriteComThread(port));
    if (!t->wake.IsValid()) return nullptr;
    try {
        t->thread = std::thread(&WriteComThread::Execute, t.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return t;
}

bool WriteComThread::Send(int fd, const uint8_t* data, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        if (Stopping()) return false;
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Output queue full (slow line or flow control): wait for room or for a wake-up.
            pollfd fds[2] = {{fd, POLLOUT, 0}, {wake.Fd(), POLLIN, 0}};
            const int r = ::poll(fds, 2, -1);
            if (r < 0 && errno != EINTR) return false;
            if (fds[1].revents != 0) wake.Clear();
            if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
            continue;
        }
        return false; // EIO on a hung-up line, or nothing written
    }
    return true;
}

void WriteComThread::Execute() {
    TComPort& p = *port;
    const int fd = p.handle;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            resumed.wait(
                lock, [this] { return requested || terminated.load(std::memory_order_acquire); });
            if (terminated.load(std::memory_order_acquire)) break;
            requested = false;
        }
        const int32_t count = p.txCount.load(std::memory_order_acquire);
        if (count <= 0) continue; // cleared by Reset before this thread got to it
        wake.Clear();
        bool ok = Send(fd, p.txBuffer, count);
        if (terminated.load(std::memory_order_acquire)) break;
        if (ok) ok = serial::DrainOutput(fd);
        if (abort.load(std::memory_order_acquire)) ok = false;
        p.txOk.store(ok ? 1 : 0, std::memory_order_release);
        p.txCount.store(0, std::memory_order_release);
    }
}
