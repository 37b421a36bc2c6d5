// Windows: Ctrl+C, Ctrl+Break and a closed console come as SIGINT and SIGBREAK, raised on a
// thread of the runtime's own; SIGTERM only by raise(). The handler posts the close to the
// user-interface thread, where the Linux build's socket would wake it.

#include "app/window/TerminationSignals.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <array>
#include <atomic>
#include <csignal>

namespace {

constexpr std::array<int, 3> kTerminationSignals{SIGTERM, SIGINT, SIGBREAK};
using TSignalHandler = void (*)(int);
std::array<TSignalHandler, kTerminationSignals.size()> previousHandlers{};
// Set by the instance: posts its Received() to the thread it lives in.
std::atomic<void (*)()> postSignal{nullptr};

extern "C" void OnTerminationSignal(int number) {
    // The runtime resets the handler before calling it: the next signal finds it again.
    std::signal(number, OnTerminationSignal);
    if (void (*call)() = postSignal.load(std::memory_order_acquire)) call();
}

TTerminationSignals* signalTarget = nullptr;

} // namespace

TTerminationSignals::TTerminationSignals() {
    signalTarget = this;
    postSignal.store(
        +[] {
            TTerminationSignals* target = signalTarget;
            QMetaObject::invokeMethod(
                target, [target] { target->Received(); }, Qt::QueuedConnection);
        },
        std::memory_order_release);
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        previousHandlers[i] = std::signal(kTerminationSignals[i], OnTerminationSignal);
    valid = true;
}

TTerminationSignals::~TTerminationSignals() {
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        if (previousHandlers[i] != SIG_ERR)
            std::signal(kTerminationSignals[i], previousHandlers[i]);
    postSignal.store(nullptr, std::memory_order_release);
}

void TTerminationSignals::Received() {
    if (interrupt) interrupt();
    if (window == nullptr) {
        QCoreApplication::quit();
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != window && widget->isVisible() && widget->isModal()) widget->close();
    window->close();
}
