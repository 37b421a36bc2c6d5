// What the parts of the window made on first use cost when first shown: the accumulations and
// events tabs, the traffic panel, and the configuration pages a later start makes when needed
// (three pages by their side buttons, and all of them at once, as an operation asks for them),
// each made, laid out and painted, in a window that has just opened (a fresh process each run),
// beside a second show of the same part in that process. The first show's extra time is the
// cost of making the part late; the goal is at most 150 ms.
//   xvfb-run -a build/bench/bench_first_show [runs]   (or QT_QPA_PLATFORM=offscreen)

#include "app/window/MainForm.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// Shows the part and waits for the window to have painted it.
double ShowAndPaint(TMainForm& form, const char* part, bool show) {
    const TClock::time_point start = TClock::now();
    if (std::strcmp(part, "accumulations") == 0)
        form.PageControl->setCurrentWidget(show ? form.AccTabSheet : form.ConfigTabSheet);
    else if (std::strcmp(part, "events") == 0)
        form.PageControl->setCurrentWidget(show ? form.EventsTabSheet : form.ConfigTabSheet);
    else if (std::strcmp(part, "protocol page") == 0)
        (show ? form.ProtocolButton : form.DeviceButton)->click();
    else if (std::strcmp(part, "parameters page") == 0)
        (show ? form.ParamsButton : form.DeviceButton)->click();
    else if (std::strcmp(part, "time page") == 0)
        (show ? form.TimeButton : form.DeviceButton)->click();
    else if (std::strcmp(part, "all pages") == 0)
        form.ConfigPages();
    else
        form.TrafficAction->setChecked(show);
    form.repaint();
    QApplication::processEvents();
    return MsSince(start);
}

// One run in this process: the part's first show, then (after hiding it) its second.
int RunOne(int argc, char** argv, const char* part) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TMainFormOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
    options.noJournal = true;
    options.ports = nullptr;
    // A later start, whose window size is in the settings: it makes its pages when needed.
    QFile settings(options.settingsPath);
    if (!settings.open(QIODevice::WriteOnly)) return 1;
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                   "id=\"setting\" ver=\"1.0\"><MainForm Left=\"8\" Top=\"8\" Width=\"1189\" "
                   "Height=\"636\" State=\"1\" Scale=\"100\" /></doc>\n");
    settings.close();
    TMainForm form(options);
    form.show();
    form.repaint();
    QApplication::processEvents();
    const double first = ShowAndPaint(form, part, true);
    ShowAndPaint(form, part, false);
    const double second = ShowAndPaint(form, part, true);
    std::printf("%.3f %.3f\n", first, second);
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--part") == 0) return RunOne(argc, argv, argv[2]);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;
    std::printf("first show of the parts made on first use, median of %d runs\n", runs);
    for (const char* part : {"accumulations", "events", "traffic", "protocol page",
                             "parameters page", "time page", "all pages"}) {
        std::vector<double> firsts, seconds;
        for (int i = 0; i < runs; ++i) {
            QProcess process;
            process.start(QString::fromLocal8Bit(argv[0]),
                          {QStringLiteral("--part"), QString::fromLatin1(part)});
            if (!process.waitForFinished(60000) || process.exitCode() != 0) {
                std::fprintf(stderr, "%s: run failed: %s\n", part,
                             process.readAllStandardError().constData());
                return 1;
            }
            double first = -1, second = -1;
            if (std::sscanf(process.readAllStandardOutput().constData(), "%lf %lf", &first,
                            &second) != 2)
                return 1;
            firsts.push_back(first);
            seconds.push_back(second);
        }
        const double first = Median(firsts), second = Median(seconds);
        std::printf("  %-16s first show %7.2f ms  again %7.2f ms  extra %+7.2f ms (goal: at most "
                    "+150 ms)\n",
                    part, first, second, first - second);
    }
    return 0;
}
