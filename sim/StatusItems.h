#pragma once
// The module's live side for the status poll: working time, the status block (of any length,
// to show fields a short reply does not reach), the counters in both forms, batteries and the
// two progress bytes; and the restart and transmit commands, which need a login and are counted.

#include "sim/ArchiveItems.h"
#include "sim/ModuleModel.h"

#include <atomic>
#include <memory>

namespace sim {

struct TStatusBlock {
    TDateTime now{}, alarm{};
    uint8_t flags = 1; // bit 0: activated
    uint8_t reserved = 0;
    uint8_t state = 0x55, failState = 0;
    uint8_t csq = 0, cgatt = 0;
    int32_t successCount = 0, failCount = 0;
    TDateTime successTime{}, failTime{};
};
// The 38 bytes of a status block.
std::vector<uint8_t> StatusBlockBytes(const TStatusBlock& block);

struct TCounterValues {
    double difference = 0, counter1 = 0, counter2 = 0; // with pulse weight
    uint32_t pulseDifference = 0, pulses1 = 0, pulses2 = 0;
    TDateTime differenceTime{}, time1{}, time2{};
};
std::vector<uint8_t> CountersDoubles(const TCounterValues& values); // 42 bytes, function 4
std::vector<uint8_t> CountersPulses(const TCounterValues& values);  // 30 bytes, function 3

struct TBatteryValues {
    uint32_t maximum1 = 0, current1 = 0;
    int32_t hourly1 = 0;
    uint32_t maximum2 = 0, current2 = 0;
    int32_t hourly2 = 0;
};
std::vector<uint8_t> BatteryBytes(const TBatteryValues& values); // 24 bytes

class TStatusItems {
public:
    // Installs a full status with plain values and the command handler in front of the
    // function 16 handler already there.
    explicit TStatusItems(TModuleModel& model);

    void SetWorkingTime(uint32_t seconds);
    void SetStatus(const TStatusBlock& block);
    void SetStatusBytes(std::vector<uint8_t> bytes); // any length
    void SetCounters(const TCounterValues& values);
    void SetBatteries(const TBatteryValues& values);
    void SetProgress(std::vector<uint8_t> bytes);

    // Commands accepted so far.
    int RestartCount() const { return counts->restarts.load(); }
    int TransmitCount() const { return counts->transmits.load(); }

private:
    struct TCounts {
        std::atomic<int> restarts{0};
        std::atomic<int> transmits{0};
    };
    TModuleModel& model;
    std::shared_ptr<TCounts> counts = std::make_shared<TCounts>();
};

} // namespace sim
