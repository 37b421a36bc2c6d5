/*
 * Turns SIGINT and SIGTERM into a call of `stop` on the constructing thread's event loop. The
 * handler writes the signal number as one byte into one end of a socket pair, and a
 * QSocketNotifier on the other end drains it and calls `stop`. stopSocket shares the write end
 * with the handler. If socketpair fails, no handler is installed and both signals keep their
 * previous actions.
 */
#include "app/cli/StopSignals.h"

#include "app/cli/CliSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// -1 while no object is live, so the handler then only notes the signal.
std::atomic<int> stopSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free descriptor");

extern "C" void OnStopSignal(int number) {
    TCliSignals::Note(number); // the exit status tells the signal
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const int fd = stopSocket.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // The result is ignored: on a full, non-blocking socket the byte is dropped, and the bytes
        // already pending still wake the reader.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

constexpr std::array<int, 2> kStopSignals{SIGINT, SIGTERM};

} // namespace

struct TStopSignals::TState {
    std::array<int, 2> sockets{-1, -1};
    std::array<struct sigaction, 2> previous{};
    std::unique_ptr<QSocketNotifier> notifier;
};

TStopSignals::TStopSignals(std::function<void()> stop) : state(std::make_unique<TState>()) {
    std::array<int, 2>& sockets = state->sockets;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()) != 0) return;
    for (const int fd : sockets)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    stopSocket.store(sockets[0], std::memory_order_relaxed);
    state->notifier = std::make_unique<QSocketNotifier>(sockets[1], QSocketNotifier::Read);
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated,
                     [fd = sockets[1], stop = std::move(stop)] {
                         unsigned char bytes[16];
                         // Several signals arriving together are read in one pass, so they lead to
                         // a single call of `stop`.
                         while (::read(fd, bytes, sizeof bytes) > 0) {
                         }
                         stop();
                     });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep the serial threads free of EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &state->previous[i]);
}

TStopSignals::~TStopSignals() {
    // A missing notifier means socketpair failed, so there is nothing to restore or close.
    if (!state->notifier) return;
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &state->previous[i], nullptr);
    // Cleared before the sockets close, so no later handler call can write to a closed descriptor.
    stopSocket.store(-1, std::memory_order_relaxed);
    state->notifier.reset();
    ::close(state->sockets[0]);
    ::close(state->sockets[1]);
}
