// A commissioning round of 10 simulated modules at 2400 baud, verification on: for each module,
// the time from its being put on the probe to its result, beside the wire time of its frames and
// the break timeouts that end its replies. What remains is the program's own share: waiting
// detection (identification about once a second), reading, writing and verifying.

#include "core/commission/CommissionRound.h"
#include "core/files/ConfigFile.h"
#include "core/link/ComPort.h"
#include "core/link/PortSettings.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadHost.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"
#include "sim/ModuleStack.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultModules = 10;
constexpr int kBaud = 2400;
constexpr int kBitsPerByte = 11; // 8E1

struct TModuleFigures {
    Clock::time_point putOn;
    Clock::time_point firstAnswer;
    Clock::time_point done;
    long requestBytes = 0;
    long replyBytes = 0;
    int replies = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An optional first argument sets the number of modules, for a quicker look.
    const int kModules = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultModules;
    QTemporaryDir dir;
    const int baudIndex = int(BaudRateTexts().indexOf(QString::number(kBaud)));

    // The template: a new module's configuration as read.
    const QString templatePath = dir.filePath(QStringLiteral("template.cfg"));
    {
        sim::TModuleSimulator source;
        sim::InstallConfigItems(source.Model());
        TModuleSession reader;
        reader.portSettings.portName = QString::fromStdString(source.DevicePath());
        reader.portSettings.readTimeout = 300;
        reader.portSettings.breakTimeout = 10;
        TReadHost host(reader);
        if (reader.Run(OpReadConfig, host) != 0 || !SaveConfigFile(reader, templatePath)) {
            std::fprintf(stderr, "no template\n");
            return 1;
        }
    }
    const QString listPath = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile list(listPath);
        if (!list.open(QIODevice::WriteOnly)) return 1;
        list.write("Device/Setting/NetAdr,Device/Setting/UserID\n");
        for (int m = 1; m <= kModules; ++m)
            list.write(QStringLiteral("%1,flat %1\n").arg(m + 10).toUtf8());
    }

    sim::TModuleSimulator simulator;
    sim::InstallConfigItems(simulator.Model());
    simulator.SetBaudRate(kBaud);
    std::mutex mutex;
    std::map<int, TModuleFigures> figures;
    int current = 1;
    sim::TStackOptions options;
    options.modules = kModules;
    // Modules put on at any moment of a look, as by hand.
    options.absenceSpread = std::chrono::milliseconds(1000);
    options.notify = [&](int module, bool on) {
        std::lock_guard lock(mutex);
        if (on) figures[module].putOn = Clock::now();
        current = on ? module : 0;
    };
    figures[1].putOn = Clock::now();
    sim::TModuleStack stack(simulator.Model(), options);
    simulator.SetObserver(
        [&](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
            std::lock_guard lock(mutex);
            if (current == 0) return; // the looks for a module that is not there yet
            TModuleFigures& f = figures[current];
            // The looks for its removal come after its result.
            if (f.done != Clock::time_point{}) return;
            f.requestBytes += long(request.size());
            f.replyBytes += long(reply.size());
            if (!reply.empty()) ++f.replies;
            if (!reply.empty() && f.firstAnswer == Clock::time_point{})
                f.firstAnswer = Clock::now();
        });

    TModuleSession session;
    session.portSettings.portName = QString::fromStdString(simulator.DevicePath());
    session.portSettings.baudIndex = baudIndex;
    TCommissionRound round(session);
    round.onModuleDone = [&](int row) {
        std::lock_guard lock(mutex);
        figures[row + 1].done = Clock::now();
    };
    if (!round.Prepare({templatePath, listPath, QString(), true})) {
        std::fprintf(stderr, "%s\n", qPrintable(round.Error()));
        return 1;
    }
    const int exit = round.Run();

    // The simulator paces its replies at the baud rate; the program's requests cross the
    // pseudo-terminal at once, so they are shown apart and not taken off the total. Each reply
    // ends after a silence: the pause of 1.75 characters with frame end, the break timeout
    // without it.
    const int breakMs = session.portSettings.breakTimeout;
    const bool frameEnd = session.portSettings.frameEnd;
    const double replyEndS = frameEnd ? TComPort::FrameGapUs(kBaud, 8, 2, 0) / 1e6 // 8E1
                                      : breakMs / 1000.0;
    std::printf("Commissioning round: %d modules at %d baud, verification on, break timeout %d ms, "
                "frame end %s (a reply ends after %.1f ms of silence)\n",
                kModules, kBaud, breakMs, frameEnd ? "on" : "off", replyEndS * 1000);
    std::printf("%-7s %7s %9s %12s %12s %10s %11s %12s\n", "module", "frames", "total s",
                "replies s", "requests s", "ends s", "overhead s", "detection s");
    double worst = -1e9, sum = 0;
    for (int m = 1; m <= kModules; ++m) {
        const TModuleFigures& f = figures[m];
        const double total = std::chrono::duration<double>(f.done - f.putOn).count();
        const double replies = double(f.replyBytes) * kBitsPerByte / kBaud;
        const double requests = double(f.requestBytes) * kBitsPerByte / kBaud;
        const double breaks = double(f.replies) * replyEndS;
        const double overhead = total - replies - breaks;
        worst = std::max(worst, overhead);
        sum += overhead;
        // Until its first answer has arrived: the wait for the look that finds it, and the answer.
        const double detection = std::chrono::duration<double>(f.firstAnswer - f.putOn).count();
        std::printf("%-7d %7d %9.2f %12.2f %12.2f %10.2f %11.2f %12.2f\n", m, f.replies, total,
                    replies, requests, breaks, overhead, detection);
    }
    std::printf(
        "overhead per module (waiting detection, reading, writing, verifying): mean %.2f s, "
        "worst %.2f s (goal: at most 1.5 s)\n",
        sum / kModules, worst);
    std::printf("(on a real line the requests' wire time is spent as well; here it is not)\n");
    std::printf("round result %d: %s\n", exit, qPrintable(round.SummaryText()));
    return 0;
}
