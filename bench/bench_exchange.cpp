// Time of one function 3 read through the real serial port with the simulator answering at once.
// An exchange cannot be shorter than the break timeout; what it costs above that is the link's
// own overhead (polling, thread hand-overs, the pseudo-terminal).

#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "sim/ModuleSimulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

// Opens the simulator's pseudo-terminal through TComPort with a 10 ms break timeout and times 500
// function 3 reads of two bytes, after one untimed warm-up read. Each exchange is stamped on its
// own for the distribution, while the mean comes from the span of the whole loop, so it includes
// the stamping as well. A failed read is only counted; its time still enters both figures. The
// sorted times give the median at index 250, the 90th percentile at 450 and the slowest at 499;
// the mean minus the break timeout is the link's cost above that floor.
int main() {
    constexpr int kExchanges = 500;
    constexpr int kBreakTimeoutMs = 10;

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    TComPort port;
    const std::string settings =
        "com name=" + simulator.DevicePath() +
        " rbsz=1024 wbsz=1024 rtime=300 btime=" + std::to_string(kBreakTimeoutMs);
    if (port.SetSettings(settings) != TPortResult::PortOk || port.Open() != TPortResult::PortOk) {
        std::fprintf(stderr, "cannot open %s\n", simulator.DevicePath().c_str());
        return 1;
    }
    TLinkContext link;
    link.port = &port;

    uint8_t data[2];
    ReadF3(link, 0, 0, 0, 0, 2, data); // warm-up
    int failures = 0;
    std::array<double, kExchanges> times{};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kExchanges; ++i) {
        const auto before = std::chrono::steady_clock::now();
        if (ReadF3(link, 0, 0, 0, 0, 2, data) != 0) ++failures;
        const auto after = std::chrono::steady_clock::now();
        times[i] = std::chrono::duration<double, std::milli>(after - before).count();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::sort(times.begin(), times.end());

    const double meanMs = std::chrono::duration<double, std::milli>(elapsed).count() / kExchanges;
    std::printf("exchanges: %d, failed: %d, break timeout: %d ms\n", kExchanges, failures,
                kBreakTimeoutMs);
    std::printf("mean exchange: %.3f ms\n", meanMs);
    std::printf("mean above break timeout: %.3f ms (goal: at most 1.5 ms)\n",
                meanMs - kBreakTimeoutMs);
    std::printf("median: %.3f ms, 90th percentile: %.3f ms, slowest: %.3f ms\n",
                times[kExchanges / 2], times[kExchanges * 9 / 10], times[kExchanges - 1]);
    return 0;
}
