// The two threads of an open TComPort on Windows. The receive thread keeps one overlapped
// WaitCommEvent for EV_RXCHAR pending and waits on its event together with the wake-up event,
// for at most the receive wait; on a character it reads exactly the bytes the driver holds. The
// transmit thread writes each frame with one overlapped WriteFile. The end-of-reply rules are
// those of the POSIX threads: the break timeout counts from the last chunk received.

#include "core/link/ComPort.h"

#include "core/link/ReplyFrame.h"
#include "core/link/SerialDevice.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>
#include <windows.h>

namespace {

// While the driver cannot tell its queue (a port gone away), the receive thread looks at it
// again only this often.
constexpr DWORD kBackOffMs = 100;

HANDLE H(TComHandle handle) {
    return static_cast<HANDLE>(handle);
}

// Windows waits in whole milliseconds: a wait is rounded up, so a pause is never cut short.
DWORD WaitMs(int64_t timeoutUs) {
    if (timeoutUs < 0) return INFINITE;
    return DWORD(std::min<int64_t>((timeoutUs + 999) / 1000, INFINITE - 1));
}

int32_t WaitOf(uint32_t ms) {
    return ms > uint32_t{std::numeric_limits<int32_t>::max()} ? std::numeric_limits<int32_t>::max()
                                                              : static_cast<int32_t>(ms);
}

// An overlapped structure with a manual-reset event of its own.
class TOverlapped {
public:
    TOverlapped() { ov.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~TOverlapped() {
        if (ov.hEvent != nullptr) ::CloseHandle(ov.hEvent);
    }
    TOverlapped(const TOverlapped&) = delete;
    TOverlapped& operator=(const TOverlapped&) = delete;
    bool IsValid() const { return ov.hEvent != nullptr; }
    OVERLAPPED* Rearm() {
        HANDLE event = ov.hEvent;
        ::ResetEvent(event);
        ov = OVERLAPPED{};
        ov.hEvent = event;
        return &ov;
    }
    OVERLAPPED* Get() { return &ov; }
    HANDLE Event() const { return ov.hEvent; }

private:
    OVERLAPPED ov{};
};

} // namespace

// ---- receive thread ----

void ReadComThread::Execute() {
    using Clock = std::chrono::steady_clock;
    TComPort& p = *port;
    const HANDLE device = H(p.handle);
    TOverlapped commEvent;
    TOverlapped readDone;
    if (!commEvent.IsValid() || !readDone.IsValid()) return; // replies then end by timeouts
    ::SetCommMask(device, EV_RXCHAR);
    DWORD mask = 0;
    bool pending = false; // a WaitCommEvent is outstanding on commEvent
    // A reply ended on a chunk that did not fit: those bytes stay queued until the next Reset,
    // and the device is not watched meanwhile.
    bool held = false;
    // The driver could not be asked or read: only silence counts until the next pass.
    bool backOff = false;
    // Frame end: the bytes gathered so far have been looked at after a pause; when the last
    // chunk arrived.
    bool looked = true;
    Clock::time_point lastChunk{};
    while (!terminated.load(std::memory_order_acquire)) {
        p.receivePasses.fetch_add(1, std::memory_order_relaxed);
        const int32_t wait = p.receiveWait.load(std::memory_order_acquire);
        const bool watchDevice = !held && !backOff;
        bool ready = false;
        if (watchDevice && !pending) {
            mask = 0;
            if (::WaitCommEvent(device, &mask, commEvent.Rearm())) {
                if ((mask & EV_RXCHAR) == 0) continue; // some other event: wait again
                ready = true;
            } else if (::GetLastError() == ERROR_IO_PENDING)
                pending = true;
            else
                backOff = true;
        }
        // Bytes that arrived before the wait was armed raise no event of their own.
        if (watchDevice && !backOff && !ready && serial::QueuedInput(p.handle) > 0) ready = true;
        if (!ready) {
            // The break timeout and the frame-end pause count from the last chunk stored,
            // however often the wait wakes in between (Wine's WaitCommEvent on a
            // pseudo-terminal ends every millisecond with no event).
            int64_t timeoutUs = held ? -1 : (backOff && wait < 0) ? int64_t{kBackOffMs} * 1000 : -1;
            bool due = false;
            if (wait >= 0 && !held) {
                const int64_t sinceUs =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - lastChunk)
                        .count();
                int64_t restUs = int64_t{wait} * 1000 - sinceUs;
                if (!looked && p.frameEnd.load(std::memory_order_acquire)) {
                    const int64_t gapUs = p.frameGapUs.load(std::memory_order_acquire);
                    if (sinceUs >= gapUs) {
                        // A pause of a few characters: a whole reply ends here; anything else
                        // waits out the rest of the break timeout, so a reply in bursts still
                        // joins up.
                        looked = true;
                        if (ReplyIsWhole()) restUs = 0;
                    } else {
                        restUs = std::min(restUs, gapUs - sinceUs);
                        if (restUs <= 0) restUs = 1;
                    }
                }
                // Due: one look at the wake-up event still comes first, so that a Reset made
                // meanwhile is not answered with a stale end of reply.
                due = restUs <= 0;
                timeoutUs = std::max<int64_t>(restUs, 0);
            }
            const bool waitDevice = watchDevice && !backOff && pending;
            const HANDLE objects[2] = {static_cast<HANDLE>(wake.Handle()), commEvent.Event()};
            const DWORD r =
                ::WaitForMultipleObjects(waitDevice ? 2 : 1, objects, FALSE, WaitMs(timeoutUs));
            backOff = false;
            if (r == WAIT_OBJECT_0) {
                wake.Clear();
                held = false;
                looked = true;
                continue;
            }
            if (r == WAIT_TIMEOUT) {
                if (due) CompleteReply();
                continue; // otherwise the deadlines above are looked at again
            }
            if (r != WAIT_OBJECT_0 + 1) {
                ::Sleep(kBackOffMs);
                continue;
            }
            pending = false;
            DWORD unused = 0;
            if (!::GetOverlappedResult(device, commEvent.Get(), &unused, FALSE) ||
                (mask & EV_RXCHAR) == 0)
                continue;
        }
        const int queued = serial::QueuedInput(p.handle);
        if (queued < 0) {
            backOff = true;
            continue;
        }
        if (queued == 0) continue; // the bytes of this event were taken with the last chunk
        if (p.receiveWait.load(std::memory_order_acquire) < 0) lastChunk = Clock::now();
        p.receiveWait.store(WaitOf(p.breakTimeout.load(std::memory_order_relaxed)),
                            std::memory_order_release);
        const int32_t count = p.rxCount.load(std::memory_order_acquire);
        if (int64_t{count} + queued < int64_t{p.rxCapacity}) {
            DWORD n = 0;
            BOOL ok = ::ReadFile(device, p.rxBuffer + count, DWORD(queued), &n, readDone.Rearm());
            if (!ok && ::GetLastError() == ERROR_IO_PENDING)
                ok = ::GetOverlappedResult(device, readDone.Get(), &n, TRUE);
            if (ok && n > 0) {
                p.rxCount.store(count + static_cast<int32_t>(n), std::memory_order_release);
                looked = false;
                lastChunk = Clock::now();
            } else if (!ok) {
                backOff = true;
            }
            continue;
        }
        held = true;
        CompleteReply();
    }
    if (pending) {
        // Clearing the mask completes the outstanding wait; its structure must outlive it.
        ::SetCommMask(device, 0);
        ::CancelIo(device);
        DWORD unused = 0;
        ::GetOverlappedResult(device, commEvent.Get(), &unused, TRUE);
    }
}

// ---- transmit thread ----

std::unique_ptr<WriteComThread> WriteComThread::Start(TComPort* port) {
    std::unique_ptr<WriteComThread> t(new WriteComThread(port));
    if (!t->wake.IsValid() || !t->ioDone.IsValid()) return nullptr;
    try {
        t->thread = std::thread(&WriteComThread::Execute, t.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return t;
}

bool WriteComThread::Send(TComHandle handle, const uint8_t* data, int32_t count) {
    const HANDLE device = H(handle);
    OVERLAPPED ov{};
    ov.hEvent = static_cast<HANDLE>(ioDone.Handle());
    ioDone.Clear();
    DWORD written = 0;
    if (!::WriteFile(device, data, DWORD(count), nullptr, &ov)) {
        if (::GetLastError() != ERROR_IO_PENDING) return false;
        // Waits for the write without limit, but gives it up when Reset or Close asks.
        const HANDLE objects[2] = {ov.hEvent, static_cast<HANDLE>(wake.Handle())};
        for (;;) {
            const DWORD r = ::WaitForMultipleObjects(2, objects, FALSE, INFINITE);
            if (r == WAIT_OBJECT_0) break;
            if (r == WAIT_OBJECT_0 + 1) wake.Clear();
            if (r == WAIT_OBJECT_0 + 1 && !Stopping()) continue;
            ::CancelIo(device);
            ::GetOverlappedResult(device, &ov, &written, TRUE);
            return false;
        }
    }
    if (!::GetOverlappedResult(device, &ov, &written, TRUE)) return false;
    return written == DWORD(count);
}

void WriteComThread::Execute() {
    TComPort& p = *port;
    const TComHandle handle = p.handle;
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
        bool ok = Send(handle, p.txBuffer, count);
        if (terminated.load(std::memory_order_acquire)) break;
        if (abort.load(std::memory_order_acquire)) ok = false;
        p.txOk.store(ok ? 1 : 0, std::memory_order_release);
        p.txCount.store(0, std::memory_order_release);
    }
}
