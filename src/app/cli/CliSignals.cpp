/*
 * Installs one handler for SIGINT and SIGTERM that keeps the first signal's number and tells the
 * registered session to interrupt. A TCliSignals object keeps the handlers in place while it lives
 * and puts the previous ones back when it goes. The constructor stores the session before the
 * handlers go in, and the destructor clears it only after they come out, so the pointer is set
 * whenever this handler is installed.
 */
#include "app/cli/CliSignals.h"

#include "core/session/ModuleSession.h"

#include <atomic>

namespace {

constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};

std::atomic<int> received{0};
std::atomic<TModuleSession*> interruptedSession{nullptr};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free flags");
static_assert(std::atomic<TModuleSession*>::is_always_lock_free,
              "the handler needs lock-free flags");

extern "C" void OnCliSignal(int number) {
#ifdef _WIN32
    std::signal(number, OnCliSignal); // the runtime resets it before each call
#endif
    TCliSignals::Note(number);
    if (TModuleSession* session = interruptedSession.load(std::memory_order_acquire))
        session->Interrupt();
}

} // namespace

TCliSignals::TCliSignals(TModuleSession& session) {
    interruptedSession.store(&session, std::memory_order_release);
#ifdef _WIN32
    // Ctrl+C comes as SIGINT on a thread of the runtime's own; there is no sigaction.
    for (size_t i = 0; i < kSignals.size(); ++i)
        previous[i] = std::signal(kSignals[i], OnCliSignal);
#else
    struct sigaction action {};
    action.sa_handler = OnCliSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep the serial threads' reads and waits free of EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);
#endif
}

TCliSignals::~TCliSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i)
#ifdef _WIN32
        if (previous[i] != SIG_ERR) std::signal(kSignals[i], previous[i]);
#else
        ::sigaction(kSignals[i], &previous[i], nullptr);
#endif
    interruptedSession.store(nullptr, std::memory_order_release);
}

int TCliSignals::Received() {
    return received.load(std::memory_order_acquire);
}

void TCliSignals::Note(int number) {
    int none = 0;
    // Only a 0 is replaced, so a SIGTERM after a SIGINT leaves 2 stored and the exit status stays
    // 130.
    received.compare_exchange_strong(none, number, std::memory_order_acq_rel);
}

int ExitStatusAfterSignals(int exit) {
    const int number = TCliSignals::Received();
    return number != 0 ? 128 + number : exit;
}
