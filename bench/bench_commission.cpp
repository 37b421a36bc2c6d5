// Commissioning rounds at 2400 baud, verification on, each probe a stack of simulated modules
// served by a kvt-nbiot-sim process of its own (so that the program's own CPU time is what
// getrusage counts here): first one probe, then --probes N at once with N times the modules, in
// the same run. For each: the wall time, the modules per minute and the program's CPU share
// per probe; for the one probe, each module's frames by phase (the look that found it, the
// read, the write, the read-back), its time from being put on to its result, and the overhead
// beside the wire time.
//
//   bench_commission [MODULES] [--probes N]     (defaults: 10 modules a probe, 4 probes)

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

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDefaultModules = 10;
constexpr int kDefaultProbes = 4;
constexpr int kBaud = 2400;
constexpr int kBitsPerByte = 11; // 8E1

// One exchange as the simulator printed it.
struct TExchange {
    std::string request; // hexadecimal, as printed
    bool answered = false;
    long requestBytes = 0;
    long replyBytes = 0;
};

// One module as its simulator saw it.
struct TModuleLog {
    Clock::time_point putOn;
    Clock::time_point firstAnswer;
    std::vector<TExchange> exchanges; // from being put on to being taken off
};

// A kvt-nbiot-sim process serving a stack; its printed lines are read and stamped as they come.
class TSimProcess {
public:
    TSimProcess(int modules, const std::string& firstSerial) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string count = std::to_string(modules);
            const std::string baud = std::to_string(kBaud);
            ::execl(KVT_SIM_PROGRAM, KVT_SIM_PROGRAM, "--modules", count.c_str(), "--baud",
                    baud.c_str(), "--first-serial", firstSerial.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        stream = ::fdopen(fds[0], "r");
        char line[4096];
        // The first line names the pseudo-terminal.
        if (stream && std::fgets(line, sizeof line, stream)) {
            std::string text = line;
            const size_t at = text.rfind(' ');
            if (at != std::string::npos) port = text.substr(at + 1);
            while (!port.empty() && (port.back() == '\n' || port.back() == '\r'))
                port.pop_back();
        }
        reader = std::thread([this] { Read(); });
    }
    ~TSimProcess() {
        Stop();
        if (stream) std::fclose(stream);
    }
    // Ends the process and reads what it printed to the end.
    void Stop() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (reader.joinable()) reader.join();
    }

    const std::string& Port() const { return port; }
    std::map<int, TModuleLog> Modules() {
        std::lock_guard lock(mutex);
        return modules;
    }

private:
    void Read() {
        char line[4096];
        while (stream && std::fgets(line, sizeof line, stream)) {
            const Clock::time_point now = Clock::now();
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            std::lock_guard lock(mutex);
            int module = 0;
            if (std::sscanf(text.c_str(), "Module %d of", &module) == 1 &&
                text.find("on the probe") != std::string::npos) {
                current = module;
                modules[module].putOn = now;
            } else if (text.find("taken off") != std::string::npos) {
                current = 0;
            } else if (current != 0 && text.rfind("<- ", 0) == 0) {
                TExchange exchange;
                exchange.request = text.substr(3);
                exchange.requestBytes = long((text.size() - 3 + 1) / 3);
                modules[current].exchanges.push_back(exchange);
            } else if (current != 0 && text.rfind("-> ", 0) == 0 &&
                       !modules[current].exchanges.empty()) {
                TExchange& exchange = modules[current].exchanges.back();
                exchange.answered = text != "-> (no answer)";
                if (exchange.answered) {
                    exchange.replyBytes = long((text.size() - 3 + 1) / 3);
                    if (modules[current].firstAnswer == Clock::time_point{})
                        modules[current].firstAnswer = now;
                }
            }
        }
    }

    pid_t pid = -1;
    FILE* stream = nullptr;
    std::string port;
    std::thread reader;
    std::mutex mutex;
    std::map<int, TModuleLog> modules;
    int current = 0;
};

// The frames of a module by phase, answered exchanges only: the look that found it, the read up
// to the login, the write from the login to the logout, the read-back up to the next look.
struct TPhases {
    int look = 0, read = 0, write = 0, readBack = 0;
    int repeated = 0; // requests sent again after a reply that came late or broken
    long requestBytes = 0, replyBytes = 0;
    int Total() const { return look + read + write + readBack; }
};

std::string FunctionOf(const std::string& request) {
    return request.size() >= 5 ? request.substr(3, 2) : std::string();
}

TPhases PhasesOf(const TModuleLog& log) {
    TPhases phases;
    enum { Look, Read, Write, ReadBack, Done } phase = Look;
    int lookFrames = 0;
    std::string previous;
    for (const TExchange& e : log.exchanges) {
        if (!e.answered) continue;
        // A busy machine that reads a reply late sends the request again: counted apart.
        const bool repeated = e.request == previous;
        previous = e.request;
        const std::string function = FunctionOf(e.request);
        const bool identification = e.request.size() >= 8 && e.request.substr(3, 5) == "03 00";
        if (!repeated) {
            if (phase == Look && lookFrames == 3) phase = Read;
            if (phase == Read && function == "1F") phase = Write;
            if (phase == ReadBack && identification) phase = Done;
        }
        if (phase == Done) break;
        phases.requestBytes += e.requestBytes;
        phases.replyBytes += e.replyBytes;
        if (repeated) {
            ++phases.repeated;
            continue;
        }
        switch (phase) {
        case Look:
            ++phases.look;
            ++lookFrames;
            break;
        case Read:
            ++phases.read;
            break;
        case Write:
            ++phases.write;
            if (function == "20") phase = ReadBack;
            break;
        case ReadBack:
            ++phases.readBack;
            break;
        case Done:
            break;
        }
    }
    return phases;
}

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TRoundFigures {
    int probes = 0;
    int modules = 0;
    int done = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    int exit = 0;
    QString summary;
    std::vector<std::map<int, TModuleLog>> logs;              // per probe
    std::map<std::pair<int, int>, Clock::time_point> done_at; // (probe, module) -> result
};

// Rows 1..probes*modules: address and user ID each.
QString WriteList(const QTemporaryDir& dir, int rows) {
    const QString path = dir.filePath(QStringLiteral("list-%1.csv").arg(rows));
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly)) return QString();
    list.write("Device/Setting/NetAdr,Device/Setting/UserID\n");
    for (int m = 1; m <= rows; ++m)
        list.write(QStringLiteral("%1,flat %2\n").arg(m % 250 + 2).arg(m).toUtf8());
    return path;
}

TRoundFigures RunRound(int probes, int modules, const QString& templatePath,
                       const QString& listPath, int baudIndex) {
    TRoundFigures figures;
    figures.probes = probes;
    figures.modules = probes * modules;
    std::vector<std::unique_ptr<TSimProcess>> sims;
    QStringList ports;
    for (int p = 0; p < probes; ++p) {
        sims.push_back(std::make_unique<TSimProcess>(modules, std::to_string(p + 1) + "0000001"));
        ports << QString::fromStdString(sims.back()->Port());
    }
    TModuleSession session;
    session.portSettings.baudIndex = baudIndex;
    session.portSettings.portName = ports.first();
    TCommissionRound round(session);
    if (probes > 1) round.SetPorts(ports);
    round.onModuleDone = [&](int row) {
        const TRowStatus status = round.Row(row);
        const int probe = int(ports.indexOf(status.probe));
        // The serial number counts the module from the probe's first, "P0000001".
        const int module = status.serial.right(7).toInt();
        figures.done_at[{probe, module}] = Clock::now();
        if (status.state == TRowState::Failed)
            std::fprintf(stderr, "row %d, module %s on %s failed: %s\n", row + 1,
                         qPrintable(status.serial), qPrintable(status.probe),
                         qPrintable(status.reason));
    };
    if (!round.Prepare({templatePath, listPath, QString(), true})) {
        std::fprintf(stderr, "%s\n", qPrintable(round.Error()));
        figures.exit = -1;
        return figures;
    }
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    figures.exit = round.Run();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.cpuSeconds = CpuSeconds() - cpu;
    figures.done = round.Summary().done;
    figures.summary = round.SummaryText();
    for (auto& sim : sims) {
        sim->Stop();
        figures.logs.push_back(sim->Modules());
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int modules = kDefaultModules;
    int probes = kDefaultProbes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--probes") == 0 && i + 1 < argc)
            probes = std::max(1, std::atoi(argv[++i]));
        else
            modules = std::max(1, std::atoi(argv[i]));
    }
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

    TModuleSession defaults;
    const int breakMs = defaults.portSettings.breakTimeout;
    const bool frameEnd = defaults.portSettings.frameEnd;
    const double replyEndS = frameEnd ? TComPort::FrameGapUs(kBaud, 8, 2, 0) / 1e6 // 8E1
                                      : breakMs / 1000.0;
    std::printf("Commissioning rounds at %d baud, verification on, break timeout %d ms, frame end "
                "%s (a reply ends after %.1f ms of silence); each probe a kvt-nbiot-sim process\n",
                kBaud, breakMs, frameEnd ? "on" : "off", replyEndS * 1000);

    const TRoundFigures one =
        RunRound(1, modules, templatePath, WriteList(dir, modules), baudIndex);
    if (one.exit < 0) return 1;

    // One probe: each module's frames by phase and its time.
    std::printf("\nOne probe, %d modules:\n", modules);
    std::printf("%-7s %5s %5s %6s %10s %7s %8s %10s %11s %12s\n", "module", "look", "read", "write",
                "read-back", "frames", "total s", "wire s", "overhead s", "detection s");
    const std::map<int, TModuleLog>& logs = one.logs.at(0);
    double worst = -1e9, sum = 0;
    int worstFrames = 0;
    long allFrames = 0;
    for (int m = 1; m <= modules; ++m) {
        const auto log = logs.find(m);
        const auto doneAt = one.done_at.find({0, m});
        if (log == logs.end() || doneAt == one.done_at.end()) {
            std::printf("%-7d (not done)\n", m);
            continue;
        }
        const TPhases phases = PhasesOf(log->second);
        const double total =
            std::chrono::duration<double>(doneAt->second - log->second.putOn).count();
        // The simulator paces its replies at the baud rate; the program's requests cross the
        // pseudo-terminal at once, so only the replies and their ends count as wire time here.
        const double wire = double(phases.replyBytes) * kBitsPerByte / kBaud +
                            (phases.Total() + phases.repeated) * replyEndS;
        const double overhead = total - wire;
        const double detection =
            std::chrono::duration<double>(log->second.firstAnswer - log->second.putOn).count();
        worst = std::max(worst, overhead);
        sum += overhead;
        worstFrames = std::max(worstFrames, phases.Total());
        allFrames += phases.Total();
        std::printf("%-7d %5d %5d %6d %10d %7d %9d %8.2f %10.2f %11.2f %12.2f\n", m, phases.look,
                    phases.read, phases.write, phases.readBack, phases.Total(), phases.repeated,
                    total, wire, overhead, detection);
    }
    std::printf("frames per verified module (requests repeated after a late reply apart): mean "
                "%.1f, most %d (goal: at most 95)\n",
                double(allFrames) / modules, worstFrames);
    std::printf("overhead per module (waiting detection, reading, writing, verifying): mean %.2f "
                "s, worst %.2f s (goal: at most 1.5 s)\n",
                sum / modules, worst);
    std::printf("(on a real line the requests' wire time is spent as well; here it is not)\n");

    const TRoundFigures many = probes > 1 ? RunRound(probes, modules, templatePath,
                                                     WriteList(dir, probes * modules), baudIndex)
                                          : one;
    if (many.exit < 0) return 1;
    std::printf("\n%-7s %8s %6s %9s %12s %8s %17s\n", "probes", "modules", "done", "time s",
                "modules/min", "CPU s", "CPU % per probe");
    for (const TRoundFigures* f : {&one, &many}) {
        std::printf("%-7d %8d %6d %9.1f %12.1f %8.2f %17.2f\n", f->probes, f->modules, f->done,
                    f->seconds, f->done * 60.0 / f->seconds, f->cpuSeconds,
                    100.0 * f->cpuSeconds / f->seconds / f->probes);
        if (f == &many && probes == 1) break;
    }
    const double timeRatio = many.seconds / one.seconds;
    const double throughput = (double(many.done) / many.seconds) / (double(one.done) / one.seconds);
    std::printf("%d probes beside one: %.2fx the time (goal: at most 1.15x) for %dx the modules, "
                "%.2fx the throughput (goal: at least 3.5x); CPU per probe goal: under 5 %%\n",
                probes, timeRatio, probes, throughput);
    std::printf("one probe: %s\n%d probes: %s\n", qPrintable(one.summary), probes,
                qPrintable(many.summary));
    return 0;
}
