/*
 * Runs a simulated module on a pseudo-terminal with one serving thread. Serve polls the line and
 * an eventfd, gathers bytes until FindRequest locates a request, and drops fragments after a short
 * silence. OnRequest lets the model answer, applies the faults, records the request and its
 * timing, sends the reply, then calls the observer. Send writes the reply at once or paced per
 * byte and in bursts. Stop sets the stopping flag and writes to the eventfd so a blocked poll
 * returns; each sleep in Send checks that flag.
 */
#include "sim/ModuleSimulator.h"

#include "sim/RequestFramer.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes of an unfinished request are dropped after this much silence.
constexpr int kSilenceMs = 5;
// More than any request can be: stray bytes beyond it are dropped from the front.
constexpr size_t kMaxPending = 4096;
// At 9600 baud this gives 11 × 1000000 / 9600 = 1145 µs a byte, by integer division.
constexpr int kBitsPerByte = 11; // start, 8 data, parity, stop

} // namespace

TModuleSimulator::TModuleSimulator() {
    devicePath = line.DevicePath();
    // Polled beside the line only to wake the thread for Stop; its counter is never read, so it
    // stays readable once written.
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    valid = line.IsValid() && wakeFd >= 0;
    // The thread starts last, after the line, model and fault set are built, since it uses them at
    // once.
    if (valid) thread = std::thread([this] { Serve(); });
}

TModuleSimulator::~TModuleSimulator() {
    Stop();
    // Stop joins the thread first, so the eventfd is never closed under a running poll.
    if (wakeFd >= 0) ::close(wakeFd);
}

void TModuleSimulator::Stop() {
    stopping.store(true);
    if (wakeFd >= 0) {
        const uint64_t one = 1;
        // Makes a blocked poll return; the thread then finds stopping set and leaves its loop.
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
    // After a first Stop, or when no thread was started, joinable is false, so calling Stop again
    // (as the destructor does) only repeats the wake write.
    if (thread.joinable()) thread.join();
}

std::vector<TModuleSimulator::TFrame> TModuleSimulator::Requests() const {
    std::lock_guard lock(recordMutex);
    return requests;
}

std::vector<TModuleSimulator::TTiming> TModuleSimulator::Timings() const {
    std::lock_guard lock(recordMutex);
    return timings;
}

size_t TModuleSimulator::RequestCount() const {
    std::lock_guard lock(recordMutex);
    return requests.size();
}

void TModuleSimulator::ClearRequests() {
    std::lock_guard lock(recordMutex);
    requests.clear();
    timings.clear();
}

bool TModuleSimulator::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(recordMutex);
    // The predicate is checked first, so a count already reached returns true at once;
    // ClearRequests lowers the count again.
    return recorded.wait_for(lock, timeout, [&] { return requests.size() >= count; });
}

void TModuleSimulator::SetObserver(TObserver newObserver) {
    std::lock_guard lock(recordMutex);
    observer = std::move(newObserver);
}

void TModuleSimulator::Serve() {
    std::vector<uint8_t> received;
    received.reserve(kMaxPending);
    uint8_t chunk[1024];
    while (!stopping.load()) {
        pollfd fds[2] = {{line.MasterFd(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // Waits without limit while nothing is pending; with a fragment pending, kSilenceMs of
        // quiet ends it.
        const int r = ::poll(fds, 2, received.empty() ? -1 : kSilenceMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) continue; // woken to stop
        if (r == 0) {
            received.clear(); // a fragment followed by silence
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(fds[0].fd, chunk, sizeof chunk);
            if (n <= 0) continue;
            received.insert(received.end(), chunk, chunk + n);
            // Keeps the newest kMaxPending bytes.
            if (received.size() > kMaxPending)
                received.erase(received.begin(), received.end() - kMaxPending);
            // Bytes before the start found are dropped along with the rest of the buffer once the
            // request is taken.
            if (const auto start = FindRequest(received)) {
                TFrame request(received.begin() + static_cast<std::ptrdiff_t>(*start),
                               received.end());
                received.clear();
                OnRequest(std::move(request));
            }
        } else if (fds[0].revents != 0) {
            // The line is gone: wait for the stop request only.
            pollfd wake{wakeFd, POLLIN, 0};
            ::poll(&wake, 1, 100);
        }
    }
}

void TModuleSimulator::OnRequest(TFrame request) {
    const auto received = Clock::now();
    // The faults are applied before anything is recorded, so the replied time includes the model's
    // and the faults' work.
    const TReplyPlan plan = faults.Apply(request, model.Answer(request));
    {
        std::lock_guard lock(recordMutex);
        requests.push_back(request);
        timings.push_back({received, Clock::now()});
    }
    // Notified after the lock is released; waiters recheck their count themselves.
    recorded.notify_all();
    Send(plan);

    TObserver notify;
    {
        std::lock_guard lock(recordMutex);
        // Copied under the lock and called outside it: recordMutex is not recursive, and an
        // observer may call Requests or SetObserver.
        notify = observer;
    }
    // The observer sees the bytes after the faults; a hang-up gives it empty bytes.
    if (notify) notify(request, plan.bytes);
}

void TModuleSimulator::Send(const TReplyPlan& plan) {
    if (plan.hangUp) {
        hungUp.store(true); // before the program can see the line go
        line.HangUp();
        return;
    }
    const auto& bytes = plan.bytes;
    if (bytes.empty()) return;
    const int baud = baudRate.load();
    const auto byteTime = baud > 0 ? std::chrono::microseconds(kBitsPerByte * 1000000LL / baud)
                                   : std::chrono::microseconds(0);
    // A burst size of 0 sends the whole reply as one burst.
    const size_t burst = plan.burstSize > 0 ? static_cast<size_t>(plan.burstSize) : bytes.size();

    auto next = Clock::now();
    for (size_t offset = 0; offset < bytes.size(); offset += burst) {
        if (offset > 0 && plan.gapMs > 0) {
            // The gap counts from when the previous burst ended or from now, whichever is later.
            next = std::max(next, Clock::now()) + std::chrono::milliseconds(plan.gapMs);
            if (!SleepUnlessStopped(next)) return;
        }
        const size_t end = std::min(bytes.size(), offset + burst);
        if (byteTime.count() == 0) {
            // A failed write abandons the rest of the reply.
            if (!line.WriteRaw(bytes.data() + offset, end - offset)) return;
            continue;
        }
        // A byte reaches the program once its last bit has crossed the wire, as from a UART.
        for (size_t i = offset; i < end; ++i) {
            // A writer that has fallen behind restarts its schedule from now instead of sending
            // the missed bytes in a rush, and the first byte after idle waits one full byte time;
            // 10 bytes at 9600 baud take about 11.5 ms.
            next = std::max(next, Clock::now() - byteTime) + byteTime;
            if (!SleepUnlessStopped(next)) return;
            if (!line.WriteRaw(bytes.data() + i, 1)) return;
        }
    }
}

bool TModuleSimulator::SleepUnlessStopped(Clock::time_point until) {
    while (Clock::now() < until) {
        if (stopping.load()) return false;
        // Sleeps in slices of at most 10 ms, so a Stop is noticed within about that long.
        std::this_thread::sleep_until(
            std::min(until, Clock::now() + std::chrono::milliseconds(10)));
    }
    return !stopping.load();
}

} // namespace sim
