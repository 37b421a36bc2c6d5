// Windows: Ctrl+C comes as SIGINT on a thread of the runtime's own, so the handler may post
// the stop to the thread that made the object; there is no socket to wake it with.

#include "app/cli/StopSignals.h"

#include "app/cli/CliSignals.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <array>
#include <atomic>
#include <csignal>

namespace {

constexpr std::array<int, 2> kStopSignals{SIGINT, SIGTERM};
std::atomic<TStopSignals::TState*> currentStop{nullptr};

} // namespace

struct TStopSignals::TState {
    std::function<void()> stop;
    QObject receiver; // lives in the thread that made the object
    std::array<void (*)(int), 2> previous{};
};

namespace {

extern "C" void OnStopSignal(int number) {
    std::signal(number, OnStopSignal); // the runtime resets it before each call
    TCliSignals::Note(number);
    if (TStopSignals::TState* state = currentStop.load(std::memory_order_acquire))
        QMetaObject::invokeMethod(
            &state->receiver, [state] { state->stop(); }, Qt::QueuedConnection);
}

} // namespace

TStopSignals::TStopSignals(std::function<void()> stop) : state(std::make_unique<TState>()) {
    state->stop = std::move(stop);
    currentStop.store(state.get(), std::memory_order_release);
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        state->previous[i] = std::signal(kStopSignals[i], OnStopSignal);
}

TStopSignals::~TStopSignals() {
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        if (state->previous[i] != SIG_ERR) std::signal(kStopSignals[i], state->previous[i]);
    currentStop.store(nullptr, std::memory_order_release);
}
