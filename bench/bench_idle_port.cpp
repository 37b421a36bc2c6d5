// CPU used by an open, idle serial port: both port threads should block without waking.
// Opens a port on the simulator's line, stays idle for 5 s and prints the process CPU time as a
// percentage of one core; then the same for 2 s on a hung-up line.

#include "core/link/ComPort.h"
#include "sim/SimLine.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Measure(const char* what, double seconds, const TComPort& port) {
    const uint64_t passes0 = port.ReceiveLoopPasses();
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("%s: %.3f s wall, %.6f s CPU, %.4f %% of one core, %llu receive loop passes\n",
                what, wall, cpu, 100.0 * cpu / wall,
                static_cast<unsigned long long>(port.ReceiveLoopPasses() - passes0));
}

} // namespace

int main() {
    sim::TSimLine line;
    if (!line.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    TComPort port;
    port.SetSettings("com name=" + line.DevicePath() + " btime=40 rtime=4000 rbsz=1024 wbsz=1024");
    const TPortResult opened = port.Open();
    if (opened != TPortResult::PortOk) {
        std::fprintf(stderr, "Open failed: %d\n", int(opened));
        return 1;
    }
    port.Reset();

    Measure("idle open port", 5.0, port);
    // A pulled probe: the line is hung up; the receive thread backs off instead of spinning.
    line.HangUp();
    Measure("hung-up line", 2.0, port);
    port.Close();
    return 0;
}
