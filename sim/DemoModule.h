#pragma once
// A module as a service engineer meets it in the field: a realistic configuration, filled
// archives and events, and a live status whose clock runs, counters advance and transfer state
// changes. Used by the program's demo mode and by kvt-nbiot-sim.

#include "ArchiveItems.h"
#include "ModuleModel.h"
#include "StatusItems.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sim {

class TDemoModule {
public:
    // Fills the model and starts the live status (updated once a second). With `frozenAt` the
    // clock stands still at that time and nothing ticks: the same module on every run.
    explicit TDemoModule(TModuleModel& model, std::optional<std::time_t> frozenAt = std::nullopt);
    ~TDemoModule();
    TDemoModule(const TDemoModule&) = delete;
    TDemoModule& operator=(const TDemoModule&) = delete;

    // One step of the live status; the background thread calls it every second.
    void Tick();

private:
    void FillArchives();
    void Run();
    std::time_t Now() const { return frozenAt ? *frozenAt : std::time(nullptr); }

    TModuleModel& model;
    std::optional<std::time_t> frozenAt;
    std::unique_ptr<TStatusItems> status;
    std::unique_ptr<TArchiveItems> archives;
    uint32_t seconds = 0;
    uint32_t pulses1 = 123456;
    uint32_t pulses2 = 654;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

} // namespace sim
