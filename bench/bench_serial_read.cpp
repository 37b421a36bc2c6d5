// What the serial number's one read for an operation's record costs at 2400 baud: the exchange
// timed through the real serial port with the simulator pacing its reply as the line would, beside
// the wire time of the request (which the pseudo-terminal does not pace) and the break timeout
// that ends the reply. The operations that do not read the serial number themselves take this
// once more than before. A device write also reads the network address, to compare it with the
// one it would write: timed the same way.

#include "core/link/Access.h"
#include "core/link/PortSettings.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadHost.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 2400;
constexpr int kBitsPerByte = 11; // 8E1
constexpr int kReads = 10;
constexpr int kRequestBytes = 8;

std::vector<double> serialTimes, addressTimes;
QString serial, address;

int TimedReads(TModuleSession& session) {
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    for (int i = 0; i < kReads; ++i) {
        auto before = Clock::now();
        if ((r = ReadModuleSerial(session)) != 0) return r;
        serialTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        before = Clock::now();
        if ((r = ReadModuleNetAddress(session)) != 0) return r;
        addressTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    serial = session.identity.serialNumber;
    address = session.identity.netAddress;
    return 0;
}

void Report(const char* what, std::vector<double>& times, const QString& value, int replyBytes,
            int breakTimeout) {
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (const double t : times)
        sum += t;
    const double mean = sum / double(times.size());
    const double msPerByte = 1000.0 * kBitsPerByte / kBaud;
    const double requestMs = kRequestBytes * msPerByte;
    std::printf("%s read at %d baud, break timeout %d ms: %d reads of \"%s\"\n", what, kBaud,
                breakTimeout, int(times.size()), qPrintable(value));
    std::printf("measured (reply paced, request not): mean %.1f ms, median %.1f ms, slowest %.1f "
                "ms\n",
                mean, times[times.size() / 2], times.back());
    std::printf("reply wire time: %.1f ms (%d bytes); request wire time on a real line: %.1f ms "
                "(%d bytes)\n",
                replyBytes * msPerByte, replyBytes, requestMs, kRequestBytes);
    std::printf("extra time per operation on a real line: about %.0f ms\n", mean + requestMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    sim::InstallConfigItems(simulator.Model());
    simulator.SetBaudRate(kBaud);

    TModuleSession session;
    session.portSettings.portName = QString::fromStdString(simulator.DevicePath());
    session.portSettings.baudIndex = int(BaudRateTexts().indexOf(QString::number(kBaud)));
    TReadHost host(session);
    const int result = session.RunBody(OpDebugRes, TimedReads, host);
    if (result != 0 || serialTimes.empty()) {
        std::fprintf(stderr, "the reads failed: %d\n", result);
        return 1;
    }
    const int breakTimeout = session.portSettings.breakTimeout;
    Report("serial number", serialTimes, serial,
           4 + int(serial.size() > 16 ? serial.size() : 16) + 2, breakTimeout);
    Report("network address (device writes only)", addressTimes, address, 4 + 1 + 2, breakTimeout);
    return 0;
}
