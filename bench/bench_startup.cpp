// Time from process start to the main window shown, and the resident memory then, on the
// offscreen platform. The benchmark starts itself as a child that does what the program's start
// does (application, main window on a fresh settings file with the shipped languages, show) and
// reports its memory once the window is exposed; the parent times from the spawn to that report.

#include "app/window/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int Child(int argc, char** argv, const QString& settingsPath, const QString& languageFolder) {
    QApplication app(argc, argv);
    TMainFormOptions options;
    options.settingsPath = settingsPath;
    options.languageFolder = languageFolder;
    TMainForm form(options);
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::printf("shown %ld\n", ResidentKb());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    constexpr int kRuns = 7;
    const QString lang =
        QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../lang"));
    QTemporaryDir dir;
    std::vector<double> times;
    std::vector<long> memory;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(dir.filePath(QStringLiteral("settings.xml")));
        QProcess child;
        const auto start = std::chrono::steady_clock::now();
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), dir.filePath(QStringLiteral("settings.xml")), lang});
        if (!child.waitForReadyRead(30000)) {
            std::fprintf(stderr, "the child did not report\n");
            return 1;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const QByteArray line = child.readLine().trimmed();
        child.waitForFinished(30000);
        if (!line.startsWith("shown ")) {
            std::fprintf(stderr, "unexpected report: %s\n", line.constData());
            return 1;
        }
        times.push_back(ms);
        memory.push_back(line.mid(6).toLong());
        std::printf("run %d: window shown after %.1f ms, resident %.1f MB\n", run + 1, ms,
                    memory.back() / 1024.0);
    }
    std::sort(times.begin(), times.end());
    std::sort(memory.begin(), memory.end());
    std::printf("process start to main window shown, median of %d: %.1f ms (goal: at most 400 "
                "ms); resident memory then: %.1f MB (goal: at most 60 MB)\n",
                kRuns, times[kRuns / 2], memory[kRuns / 2] / 1024.0);
    return 0;
}
