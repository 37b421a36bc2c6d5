#pragma once
// A module as a service engineer meets it in the field, two years and more after it was fitted:
// a configuration, archives and events that tell one story (see DemoHistory), and a live status
// whose clock runs, whose counters advance while water runs, and which goes through a
// transmission at each scheduled time and at each transmit command. What the program writes to
// the clock, the counters and the batteries it takes up as a module does. Used by the program's
// demo mode and by kvt-nbiot-sim.

#include "sim/ArchiveItems.h"
#include "sim/DemoHistory.h"
#include "sim/ModuleModel.h"
#include "sim/StatusItems.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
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

    // What the program's writes leave for the next tick to take up. Shared with the write
    // handlers, which run on the line's thread and may outlive the module.
    struct TInbox;

private:
    struct TWeights {
        uint32_t mul1 = 1, div1 = 1, mul2 = 1, div2 = 1;
        auto operator<=>(const TWeights&) const = default;
    };
    struct TBatteries {
        uint32_t maximum1 = 0, current1 = 0, maximum2 = 0, current2 = 0;
        uint32_t since = 0; // working time the current charges were measured at
    };

    void SetStoryConfiguration();
    void InstallWriteHandlers();
    void PublishEvents();
    void TakeInbox();
    void Flow();
    void RecordPeriodStarts(std::time_t clock);
    void RunTransfers(std::time_t clock);
    void Publish(std::time_t clock);
    void PublishArchives();
    TWeights Weights() const;
    void Run();

    std::time_t Now() const { return frozenAt ? *frozenAt : std::time(nullptr); }
    std::time_t ModuleNow() const { return Now() + clockOffset; }
    uint32_t WorkingTime() const;

    TModuleModel& model;
    const std::optional<std::time_t> frozenAt;
    const std::time_t startedAt;
    std::unique_ptr<TStatusItems> status;
    std::unique_ptr<TArchiveItems> archives;
    std::unique_ptr<TDemoHistory> history;
    std::shared_ptr<TInbox> inbox;

    // The live module, touched by Tick only.
    std::mutex tickMutex;
    uint32_t ticks = 0;
    std::time_t clockOffset = 0;
    TReading reading;
    std::map<uint8_t, std::vector<TArchivePoint>> records; // newest first
    std::map<uint8_t, std::time_t> periodStarts;           // the last start each archive saw
    std::map<uint8_t, uint16_t> nextOrders;
    TWeights weights;
    TBatteries batteries;
    TTransfers transfers;
    std::optional<std::time_t> pendingSession;
    int session = -1; // the session's step, -1 between sessions
    int transmitsSeen = 0;

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

} // namespace sim
