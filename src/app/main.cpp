// Process start. The command line runs here, on a QCoreApplication, with no widget library
// loaded; the window lives in a module of its own, loaded only when the window opens, and so
// does the chart export of the command line, the one command that draws. The modules lie
// beside the program in the build, and in the program's library folder once installed; they
// are loaded by absolute path only, found from the program's own path.

#include "app/ChartMain.h"
#include "app/ModulePath.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliRunner.h"
#include "app/window/StartupTrace.h"
#include "app/window/WindowMain.h"
#include "core/files/SettingsFile.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folder of the running executable, with its trailing slash.
std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    path.resize(size_t(length));
    return path.substr(0, path.rfind('/') + 1);
}

using TModuleMain = int (*)(int, char**);

// The entry `entryName` of module `moduleName`; null, with the reasons on standard error, when
// it cannot be loaded.
TModuleMain LoadEntry(const char* moduleName, const char* entryName, const char* what) {
    const std::vector<std::string> candidates =
        ModuleCandidates(ExecutableFolder(), moduleName, KVT_WINDOW_MODULE_RELATIVE_DIR);
    if (candidates.empty()) {
        std::fprintf(stderr,
                     "The program's %s module could not be loaded: the program's own folder "
                     "cannot be found\n",
                     what);
        return nullptr;
    }
    std::string reasons;
    for (const std::string& candidate : candidates) {
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (auto entry = reinterpret_cast<TModuleMain>(dlsym(module, entryName))) return entry;
        }
        if (const char* reason = dlerror()) reasons += std::string("\n  ") + reason;
    }
    std::fprintf(stderr, "The program's %s module could not be loaded:%s\n", what, reasons.c_str());
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    StartupMark("main");
    if (IsVersionRequest(argc, argv)) {
        std::printf("kvt-nbiot-config %s\n", ProgramVersion());
        return 0;
    }
    if (IsCliInvocation(argc, argv)) {
        if (IsChartExport(argc, argv)) {
            const TModuleMain chart = LoadEntry(kChartModuleName, kChartEntryName, "chart");
            return chart ? chart(argc, argv) : CliFailed;
        }
        QuietQtMessages();
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
        return RunCli(QCoreApplication::arguments(), DefaultSettingsPath());
    }
    const TModuleMain window = LoadEntry(kWindowModuleName, kWindowEntryName, "window");
    StartupMark("module");
    return window ? window(argc, argv) : 1;
}
