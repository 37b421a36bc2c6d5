// Process start. The command line runs here, on a QCoreApplication, with no widget library
// loaded; the window lives in a module of its own, loaded only when the window opens, and so
// does the chart export of the command line, the one command that draws. The journal's
// database and the .xlsx writer come from modules too, for the command line and the window
// alike, with their first use (ProgramJournal.cpp, ProgramSheets.cpp). The modules lie beside
// the program in the build, and in the program's library folder once installed; they are
// loaded by absolute path only, found from the program's own path.

#include "app/ChartMain.h"
#include "app/FontConfigWarmUp.h"
#include "app/ModuleLoader.h"
#include "app/ModulePath.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliRunner.h"
#include "app/window/StartupTrace.h"
#include "app/window/WindowMain.h"
#include "core/files/SettingsFile.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The arguments after the program's name, as the command line reads them.
QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    StartupMark("main");
    if (IsVersionRequest(argc, argv)) {
        if (std::printf("kvt-nbiot-config %s\n", ProgramVersion()) < 0 ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "kvt-nbiot-config: standard output could not be written: %s\n",
                         std::strerror(errno));
            return CliFailed;
        }
        return 0;
    }
    if (IsCliInvocation(argc, argv)) {
        if (IsChartExport(argc, argv)) {
#ifdef Q_OS_WIN // no Qt Charts for Windows
            std::fprintf(stderr, "kvt-nbiot-config: charts are not in this build\n");
            return CliUsageError;
#else
            const TModuleMain chart = LoadModuleEntry(kChartModuleName, kChartEntryName, "chart");
            return chart ? chart(argc, argv) : CliFailed;
#endif
        }
        QuietQtMessages();
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
        return RunCli(QCoreApplication::arguments(), DefaultSettingsPath());
    }
    // Help and refusals need no display: told before the window module is loaded.
    const TWindowArguments verdict = CheckWindowArguments(ProgramArguments(argc, argv));
    if (verdict.kind == TWindowArguments::Kind::Help) {
        if (std::fputs(ProgramUsage().toLocal8Bit().constData(), stdout) < 0 ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "kvt-nbiot-config: standard output could not be written: %s\n",
                         std::strerror(errno));
            return CliFailed;
        }
        return CliSuccess;
    }
    if (verdict.kind != TWindowArguments::Kind::Window) {
        std::fputs(WindowArgumentsRefusal(verdict).toLocal8Bit().constData(), stderr);
        return CliUsageError;
    }
#ifdef Q_OS_WIN
    // Started from Explorer, the program has a console of its own that the window does without;
    // started from a command prompt, it shares that one and keeps it.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
#endif
#ifndef Q_OS_WIN
    TFontConfigWarmUp fontConfigWarmUp;
#endif
    const TModuleMain window = LoadModuleEntry(kWindowModuleName, kWindowEntryName, "window");
    StartupMark("module");
    return window ? window(argc, argv) : 1;
}
