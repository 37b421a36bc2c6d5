// Replies that end at their checksum against replies that end after the break timeout: the
// whole-configuration read (the real main window, runner and port, offscreen) and a 64-record
// daily archive read (the link on the real port), at 2400 and 9600 baud, against the simulated
// module pacing its replies at the baud rate. Each figure is the measured time divided by the
// wire time: every byte of requests and replies at 11 bits (8E1) at the baud rate, with no break
// timeout. Requests cross the pseudo-terminal at once here, so the stricter figure, which shows
// the program's own waiting, divides by the replies' wire time alone; both are printed. Goal
// with frame end on: at most 1.20.

#include "BenchArchive.h"
#include "app/window/MainForm.h"
#include "core/link/Access.h"
#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "core/link/PortSettings.h"
#include "sim/ArchiveItems.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct TWireCount {
    std::atomic<long> bytes{0};
    std::atomic<long> replyBytes{0};
    std::atomic<int> exchanges{0};
};

struct TFigure {
    double measuredMs = 0;
    double wireMs = 0;
    double replyWireMs = 0;
    int exchanges = 0;
    bool ok = false;
};

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TFigure ConfigRead(sim::TModuleSimulator& simulator, TWireCount& wire, int baud, int breakMs,
                   bool frameEnd) {
    QTemporaryDir dir;
    TMainFormOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
    options.languageFolder = dir.path();
    TMainForm form(options);
    form.portSettings.portName = QString::fromStdString(simulator.DevicePath());
    form.portSettings.baudIndex = int(BaudRateTexts().indexOf(QString::number(baud)));
    form.portSettings.breakTimeout = uint16_t(breakMs);
    form.portSettings.frameEnd = frameEnd;
    wire.bytes = 0;
    wire.replyBytes = 0;
    wire.exchanges = 0;
    const auto start = Clock::now();
    form.RunOperation(OpReadConfig);
    TFigure figure;
    figure.measuredMs = Since(start);
    figure.ok = form.LastResult() == 0;
    figure.exchanges = wire.exchanges;
    figure.wireMs = double(wire.bytes) * 11 * 1000 / baud;
    figure.replyWireMs = double(wire.replyBytes) * 11 * 1000 / baud;
    if (!figure.ok)
        std::fprintf(stderr, "read failed: %s\n", form.InfoPanel->text().toUtf8().constData());
    return figure;
}

TFigure ArchiveRead(sim::TModuleSimulator& simulator, TWireCount& wire, int baud, int breakMs,
                    bool frameEnd, int records) {
    TComPort port;
    port.SetFrameEnd(frameEnd);
    const std::string settings =
        "com name=" + simulator.DevicePath() +
        " rbsz=1024 wbsz=1024 data=8 parity=2 stop=0 baud=" + std::to_string(baud) +
        " rtime=4000 btime=" + std::to_string(breakMs);
    TFigure figure;
    if (port.SetSettings(settings) != TPortResult::PortOk || port.Open() != TPortResult::PortOk)
        return figure;
    TLinkContext link;
    link.port = &port;
    link.repeatCount = 3;
    wire.bytes = 0;
    wire.replyBytes = 0;
    wire.exchanges = 0;
    const auto start = Clock::now();
    int result = IdentifyDevice(link);
    int read = 0;
    for (int o = 0xFF; result == 0 && o >= 0x01; --o) {
        result = ReadF4(link, sim::kDailyArchive, uint8_t(o), 0, 7, 32, nullptr);
        if (result == 0) ++read;
    }
    figure.measuredMs = Since(start);
    figure.ok = read == records && result == ArgumentNotAvailable;
    if (!figure.ok)
        std::fprintf(stderr, "archive read ended after %d records with %d\n", read, result);
    figure.exchanges = wire.exchanges;
    figure.wireMs = double(wire.bytes) * 11 * 1000 / baud;
    figure.replyWireMs = double(wire.replyBytes) * 11 * 1000 / baud;
    return figure;
}

void Print(const char* what, int baud, bool frameEnd, const TFigure& f) {
    std::printf("%-28s %5d baud  frame end %-3s  %3d exchanges  measured %7.0f ms  "
                "/ wire %.3f  / replies' wire %.3f%s\n",
                what, baud, frameEnd ? "on" : "off", f.exchanges, f.measuredMs,
                f.measuredMs / f.wireMs, f.measuredMs / f.replyWireMs, f.ok ? "" : "  (FAILED)");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRecords = 64;

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    sim::TDemoModule demo(simulator.Model());
    sim::TArchiveItems archives(simulator.Model());
    FillDailyArchive(archives, kRecords);

    TWireCount wire;
    simulator.SetObserver(
        [&](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
            wire.bytes += long(request.size() + reply.size());
            wire.replyBytes += long(reply.size());
            ++wire.exchanges;
        });

    bool ok = true;
    // The break timeouts the port dialog proposes for these rates.
    for (const auto& [baud, breakMs] : {std::pair{2400, 40}, std::pair{9600, 20}}) {
        simulator.SetBaudRate(baud);
        for (const bool frameEnd : {false, true}) {
            const TFigure config = ConfigRead(simulator, wire, baud, breakMs, frameEnd);
            Print("whole-configuration read", baud, frameEnd, config);
            const TFigure archive = ArchiveRead(simulator, wire, baud, breakMs, frameEnd, kRecords);
            Print("64-record daily archive read", baud, frameEnd, archive);
            ok = ok && config.ok && archive.ok;
        }
    }
    simulator.SetObserver({});
    return ok ? 0 : 1;
}
