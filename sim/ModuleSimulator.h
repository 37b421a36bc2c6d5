#pragma once
// A simulated module on a pseudo-terminal: a serving thread reads requests from the line, lets
// the model answer, puts the active faults into the reply and writes it back at once (or at the
// pace of a given baud rate). Every request is recorded for tests.

#include "sim/Faults.h"
#include "sim/ModuleModel.h"
#include "sim/SimLine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class TModuleSimulator {
public:
    using TFrame = std::vector<uint8_t>;
    // Called on the serving thread after each request with what was sent back (maybe nothing).
    using TObserver = std::function<void(const TFrame& request, const TFrame& reply)>;

    TModuleSimulator(); // opens the line and starts serving
    ~TModuleSimulator();
    TModuleSimulator(const TModuleSimulator&) = delete;
    TModuleSimulator& operator=(const TModuleSimulator&) = delete;

    // False when no pseudo-terminal could be opened; stays true after a hang-up fault.
    bool IsValid() const { return valid; }
    // The path the program opens, such as /dev/pts/3.
    const std::string& DevicePath() const { return devicePath; }
    TModuleModel& Model() { return model; }

    // Request frames received (CRC included), oldest first.
    std::vector<TFrame> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();
    // For each recorded request: when it had arrived in full, and when its reply began to go out
    // (or was dropped). Bounds the program's pauses from below: a reply cannot reach the program
    // before `replied`, and a request was sent before its `received`.
    struct TTiming {
        std::chrono::steady_clock::time_point received;
        std::chrono::steady_clock::time_point replied;
    };
    std::vector<TTiming> Timings() const;
    // Waits until at least `count` requests have been received; false on timeout.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

    void AddFault(TFault fault) { faults.Add(std::move(fault)); }
    void ClearFaults() { faults.Clear(); }
    // Paces replies as a line at this baud rate would (11 bits a byte at 8E1); 0 = at once.
    void SetBaudRate(int baud) { baudRate.store(baud); }
    void SetObserver(TObserver observer);
    // True once a hang-up fault has closed the line.
    bool HungUp() const { return hungUp.load(); }

    void Stop();

private:
    void Serve();
    void OnRequest(TFrame request);
    void Send(const TReplyPlan& plan);
    bool SleepUnlessStopped(std::chrono::steady_clock::time_point until);

    TSimLine line;
    std::string devicePath;
    TModuleModel model;
    TFaultSet faults;
    std::atomic<int> baudRate{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> hungUp{false};
    int wakeFd = -1;
    bool valid = false;

    mutable std::mutex recordMutex;
    mutable std::condition_variable recorded;
    std::vector<TFrame> requests;
    std::vector<TTiming> timings;
    TObserver observer;

    std::thread thread;
};

} // namespace sim
