#pragma once
// Ctrl+C and SIGTERM during a commissioning round: the handler only notes the signal and wakes
// the thread that made this object, which then calls `stop` between the round's exchanges. The
// previous handlers come back when the object goes. The exit status tells the signal
// (TCliSignals::Received).

#include <functional>
#include <memory>

class TStopSignals {
public:
    explicit TStopSignals(std::function<void()> stop);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    struct TState; // the platform's own: a socket pair on Linux, a posted call on Windows

private:
    std::unique_ptr<TState> state;
};
