// Time of the whole-configuration read (operation 0) as the Read action runs it: the real main
// window (offscreen), runner, port and display steps, against the demo module with its replies
// paced at 2400 baud. The ideal is the time the bytes need on the wire (11 bits a byte at 8E1)
// plus the break timeout that ends every reply. The simulator takes requests off the
// pseudo-terminal at once, so the figure that shows the program's own overhead compares against
// the replies' wire time alone; both are printed.

#include "app/window/MainForm.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kBaud = 2400;
    constexpr int kBaudIndex = 4;
    constexpr int kBreakTimeoutMs = 40;
    constexpr int kRuns = 3;

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    sim::TDemoModule demo(simulator.Model());
    simulator.SetBaudRate(kBaud);

    std::atomic<long> requestBytes{0};
    std::atomic<long> replyBytes{0};
    std::atomic<int> exchanges{0};
    simulator.SetObserver(
        [&](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
            requestBytes += long(request.size());
            replyBytes += long(reply.size());
            ++exchanges;
        });

    QTemporaryDir dir;
    TMainFormOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
    options.languageFolder = dir.path();
    TMainForm form(options);
    form.portSettings.portName = QString::fromStdString(simulator.DevicePath());
    form.portSettings.baudIndex = kBaudIndex;
    form.portSettings.breakTimeout = kBreakTimeoutMs;
    form.show();

    std::vector<double> allRatios, replyRatios;
    for (int run = 0; run < kRuns; ++run) {
        requestBytes = 0;
        replyBytes = 0;
        exchanges = 0;
        const auto start = std::chrono::steady_clock::now();
        form.RunOperation(OpReadConfig);
        const double measuredMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (form.LastResult() != 0) {
            std::fprintf(stderr, "read failed: %s\n", form.InfoPanel->text().toUtf8().constData());
            return 1;
        }
        const double perByteMs = 11.0 * 1000 / kBaud;
        const double breaksMs = double(exchanges.load()) * kBreakTimeoutMs;
        const double idealMs = double(requestBytes + replyBytes) * perByteMs + breaksMs;
        const double replyIdealMs = double(replyBytes) * perByteMs + breaksMs;
        allRatios.push_back(measuredMs / idealMs);
        replyRatios.push_back(measuredMs / replyIdealMs);
        std::printf("run %d: %d exchanges, %ld request + %ld reply bytes; measured %.1f ms; "
                    "ideal %.1f ms (ratio %.3f); replies' ideal %.1f ms (ratio %.3f)\n",
                    run + 1, exchanges.load(), requestBytes.load(), replyBytes.load(), measuredMs,
                    idealMs, measuredMs / idealMs, replyIdealMs, measuredMs / replyIdealMs);
    }
    simulator.SetObserver({});
    std::sort(allRatios.begin(), allRatios.end());
    std::sort(replyRatios.begin(), replyRatios.end());
    std::printf("whole-configuration read at %d baud, median of %d: measured / ideal %.3f; "
                "measured / replies' ideal %.3f (goal: at most 1.03)\n",
                kBaud, kRuns, allRatios[kRuns / 2], replyRatios[kRuns / 2]);
    return 0;
}
