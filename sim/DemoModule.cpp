#include "DemoModule.h"

#include "ConfigItems.h"

#include <chrono>
#include <ctime>

namespace sim {

namespace {

TDateTime ModuleTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return {uint8_t(local.tm_sec),     uint8_t(local.tm_min),
            uint8_t(local.tm_hour),    uint8_t(local.tm_mday),
            uint8_t(local.tm_mon + 1), uint8_t((local.tm_year + 1900 - 2000) & 0xFF)};
}

// Transfer states the status cycles through while the demo runs.
constexpr uint8_t kDemoStates[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x10, 0x00};

} // namespace

TDemoModule::TDemoModule(TModuleModel& model, std::optional<std::time_t> frozenAt)
    : model(model), frozenAt(frozenAt) {
    InstallConfigItems(model, "1.04");
    archives = std::make_unique<TArchiveItems>(model);
    status = std::make_unique<TStatusItems>(model);
    FillArchives();
    status->SetBatteries({3600000, 3310000, -12, 6000000, 5120000, -85});
    status->SetProgress({0x03, 0x01});
    // The debug block: the OFF value and 256 records of the BUF trace.
    model.SetItem(127, 0, 0, 1, {0x02, 0x04});
    for (int i = 0; i < 256; ++i)
        model.SetItem(127, uint8_t(i), 0, 0, {uint8_t(i), uint8_t(0xA0 + i % 16), 0x00, 0x01});
    Tick();
    if (!frozenAt) thread = std::thread([this] { Run(); });
}

TDemoModule::~TDemoModule() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void TDemoModule::Run() {
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) {
        lock.unlock();
        Tick();
        lock.lock();
    }
}

void TDemoModule::Tick() {
    const std::time_t now = Now();
    ++seconds;
    pulses1 += 1 + seconds % 3;
    if (seconds % 7 == 0) ++pulses2;

    TStatusBlock block;
    block.now = ModuleTime(now);
    block.alarm = ModuleTime(now + 3600 - now % 3600);
    block.flags = 1;
    block.state = kDemoStates[(seconds / 5) % std::size(kDemoStates)];
    block.csq = uint8_t(18 + seconds % 5);
    block.cgatt = 1;
    block.successCount = int32_t(412 + seconds / 60);
    block.failCount = 3;
    block.successTime = ModuleTime(now - 1800);
    block.failTime = ModuleTime(now - 86400 * 3);
    status->SetStatus(block);
    status->SetWorkingTime(86400 * 97 + seconds);

    TCounterValues counters;
    counters.pulses1 = pulses1;
    counters.pulses2 = pulses2;
    counters.pulseDifference = pulses1 - pulses2;
    counters.counter1 = pulses1 / 1000.0;
    counters.counter2 = pulses2 / 1000.0;
    counters.difference = counters.counter1 - counters.counter2;
    counters.time1 = counters.time2 = counters.differenceTime = ModuleTime(now);
    status->SetCounters(counters);
}

void TDemoModule::FillArchives() {
    const std::time_t now = Now();
    const auto accArchive = [&](uint8_t p, int count, int stepDays, uint32_t perStep) {
        std::vector<TAccRecord> records;
        uint32_t pulses = pulses1;
        for (int i = 0; i < count; ++i) {
            TAccRecord r;
            r.pulses1 = pulses;
            r.pulses2 = pulses2;
            r.pulseDifference = pulses - pulses2;
            r.counter1 = pulses / 1000.0;
            r.counter2 = pulses2 / 1000.0;
            r.difference = r.counter1 - r.counter2;
            r.time = ModuleTime(now - std::time_t(i) * stepDays * 86400);
            r.time[0] = r.time[1] = r.time[2] = 0;
            r.order = uint16_t(count - i);
            records.push_back(r);
            pulses -= perStep + uint32_t(i % 4) * 17;
        }
        archives->SetAccArchive(p, records);
    };
    accArchive(kDailyArchive, 30, 1, 310);
    accArchive(kMonthlyArchive, 12, 30, 9400);
    accArchive(kYearlyArchive, 3, 365, 110000);

    for (int kind = 1; kind <= 28; ++kind) {
        TEventSummary s;
        s.form = uint8_t(kind % 4);
        s.on = kind % 5 == 0;
        s.count = uint16_t(kind * 3 % 17);
        s.first = ModuleTime(now - 86400 * 90 - kind * 3600);
        s.last = ModuleTime(now - kind * 7200);
        s.totalSeconds = uint32_t(kind * 360);
        s.lastSeconds = uint32_t(kind * 15);
        s.counter1 = pulses1 - uint32_t(kind * 100);
        s.counter2 = pulses2;
        archives->SetEventSummary(kind, s);
    }
    std::vector<TEventRecord> events;
    for (int i = 0; i < 20; ++i) {
        TEventRecord e;
        e.code = uint16_t(1 + (i * 5) % 28);
        e.marker = i % 6 == 0;
        e.time = ModuleTime(now - std::time_t(i) * 43200);
        if (e.code == 1) e.time = WithRestartCause(e.time, 0x0A);
        e.order = uint16_t(20 - i);
        events.push_back(e);
    }
    archives->SetEventArchive(events);
    archives->SetEventMask({0x3F, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
}

} // namespace sim
