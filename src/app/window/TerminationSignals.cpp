#include "app/window/TerminationSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// [0] written by the handler, [1] read by the notifier.
std::array<int, 2> sockets{-1, -1};
// What each signal did before; a SIGHUP ignored at start (nohup) stays ignored.
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> handled{};
std::atomic<int> writeSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free descriptor");

extern "C" void OnTerminationSignal(int number) {
    // Async-signal-safe: one write that never blocks, errno as the interrupted code left it.
    const int savedErrno = errno;
    const int fd = writeSocket.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TTerminationSignals::TTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()) != 0) return;
    // A full socket drops the byte rather than blocking the handler: one pending byte is enough.
    ::fcntl(sockets[0], F_SETFL, ::fcntl(sockets[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(sockets[1], F_SETFL, ::fcntl(sockets[1], F_GETFL) | O_NONBLOCK);
    writeSocket.store(sockets[0], std::memory_order_relaxed);
    notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TTerminationSignals::Received);
    valid = true;

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep the serial threads' reads and waits free of EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &previous[i]);
        handled[i] = !(kSignals[i] == SIGHUP && previous[i].sa_handler == SIG_IGN);
        if (handled[i]) ::sigaction(kSignals[i], &action, nullptr);
    }
}

TTerminationSignals::~TTerminationSignals() {
    if (notifier == nullptr) return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (handled[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
    writeSocket.store(-1, std::memory_order_relaxed);
    delete notifier;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets = {-1, -1};
}

void TTerminationSignals::Received() {
    unsigned char bytes[16];
    while (::read(sockets[1], bytes, sizeof bytes) > 0) {
    }
    if (interrupt) interrupt();
    if (window == nullptr) {
        QCoreApplication::quit();
        return;
    }
    // A dialog waiting for an answer would hold the close up: it is cancelled, as its own
    // close button would.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != window && widget->isVisible() && widget->isModal()) widget->close();
    window->close();
}
