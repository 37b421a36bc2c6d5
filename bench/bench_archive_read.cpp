// Time to read a 64-record daily archive (doubles, function 4) the way the Read action does it:
// identification, one request per record newest first, then the read beyond the last record,
// which the module answers with status 3 (repeated by the exchange's retries). The simulator
// paces its replies at 2400 baud. The ideal is the time the bytes need on the wire (11 bits a
// byte) plus the break timeout that ends every reply. Requests cross the pseudo-terminal at once,
// so the figure that shows the program's own overhead compares against the replies' time alone.

#include "BenchArchive.h"
#include "core/link/Access.h"
#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "sim/ArchiveItems.h"
#include "sim/ModuleSimulator.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

int main() {
    constexpr int kRecords = 64;
    constexpr int kBaud = 2400;
    constexpr int kBreakTimeoutMs = 40;

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    sim::TArchiveItems archives(simulator.Model());
    FillDailyArchive(archives, kRecords);
    simulator.SetBaudRate(kBaud);

    std::atomic<long> wireBytes{0};
    std::atomic<long> replyBytes{0};
    std::atomic<int> exchanges{0};
    simulator.SetObserver(
        [&](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
            wireBytes += long(request.size() + reply.size());
            replyBytes += long(reply.size());
            ++exchanges;
        });

    TComPort port;
    const std::string settings =
        "com name=" + simulator.DevicePath() +
        " rbsz=1024 wbsz=1024 data=8 parity=2 stop=0 baud=" + std::to_string(kBaud) +
        " rtime=4000 btime=" + std::to_string(kBreakTimeoutMs);
    if (port.SetSettings(settings) != TPortResult::PortOk || port.Open() != TPortResult::PortOk) {
        std::fprintf(stderr, "cannot open %s\n", simulator.DevicePath().c_str());
        return 1;
    }
    TLinkContext link;
    link.port = &port;
    link.repeatCount = 3;

    const auto start = std::chrono::steady_clock::now();
    int result = IdentifyDevice(link);
    int read = 0;
    for (int o = 0xFF; result == 0 && o >= 0x01; --o) {
        result = ReadF4(link, sim::kDailyArchive, uint8_t(o), 0, 7, 32, nullptr);
        if (result == 0) ++read;
    }
    const double measuredMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    simulator.SetObserver({});

    const double idealMs =
        double(wireBytes.load()) * 11 * 1000 / kBaud + double(exchanges.load()) * kBreakTimeoutMs;
    std::printf("records read: %d (end status %d), exchanges: %d, bytes on the wire: %ld\n", read,
                result, exchanges.load(), wireBytes.load());
    const double pacedMs =
        double(replyBytes.load()) * 11 * 1000 / kBaud + double(exchanges.load()) * kBreakTimeoutMs;
    std::printf("measured: %.1f ms; ideal with requests on the wire: %.1f ms (ratio %.3f)\n",
                measuredMs, idealMs, measuredMs / idealMs);
    std::printf("ideal for the paced replies: %.1f ms, measured / ideal: %.3f (goal: at most "
                "1.05)\n",
                pacedMs, measuredMs / pacedMs);
    std::printf("exchanges repeated after a failed attempt: %d\n",
                exchanges.load() - (2 + kRecords + link.repeatCount));
    return read == kRecords && result == ArgumentNotAvailable ? 0 : 1;
}
