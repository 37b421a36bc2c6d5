#pragma once
// A loopback TCP proxy in front of a PostgreSQL server that can go silent: connections stay
// open, nothing passes either way, as with a server or a network that stopped answering.

#include "ChaosChecks.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class TPgProxy {
public:
    explicit TPgProxy(TPgServer server);
    ~TPgProxy();
    TPgProxy(const TPgProxy&) = delete;
    TPgProxy& operator=(const TPgProxy&) = delete;

    bool Listening() const { return listener >= 0; }
    int Port() const { return port; }
    // Nothing passes from `after` on, for `length`.
    void GoSilent(std::chrono::milliseconds after, std::chrono::milliseconds length);
    // Passes again at once.
    void Speak();

private:
    void Run();
    int ConnectToServer() const;
    bool Silent() const;

    const TPgServer server;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::chrono::steady_clock::time_point silentFrom;
    std::chrono::steady_clock::time_point silentUntil;
    std::thread thread;
};
