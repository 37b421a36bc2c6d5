#pragma once
// SIGINT and SIGTERM on the command line, handled as the window handles them: the running
// operation is aborted at its next poll and ends Interrupted (so its journal record says so),
// nothing further is started, and the process exits with 128 + the signal's number. The
// handler only stores lock-free flags; the previous handlers come back when the object goes.

#include <array>
#include <csignal>

class TModuleSession;

class TCliSignals {
public:
    // Handlers in place from here on; one instance at a time.
    explicit TCliSignals(TModuleSession& session);
    ~TCliSignals();
    TCliSignals(const TCliSignals&) = delete;
    TCliSignals& operator=(const TCliSignals&) = delete;

    // The first SIGINT or SIGTERM the process took; 0 when none. Async-signal-safe, so that a
    // handler of another part (the commissioning round's) can tell it too.
    static int Received();
    static void Note(int number);

private:
#ifdef _WIN32
    std::array<void (*)(int), 2> previous{};
#else
    std::array<struct sigaction, 2> previous{};
#endif
};

// The exit status of a command: 128 + the signal's number once SIGINT or SIGTERM came (130,
// 143), else `exit` as it is.
int ExitStatusAfterSignals(int exit);
