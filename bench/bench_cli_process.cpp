// The command line as a whole process: wall time and peak memory (maximum resident set) of
// `--cli ports` and of one status poll against the simulated module, beside a bare
// QCoreApplication program, each the median of several runs.

#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Spawns each program as a child with its output sent to /dev/null, times it from spawn to wait4,
// and takes its peak memory from the rusage that wait4 fills in. Measure repeats a run and prints
// the medians. main sets up a simulated module, a settings path in a fresh temporary folder and
// the offscreen platform, then runs three Measure calls and removes the settings file and folder.
extern char** environ;

namespace {

// exitCode stays -1 when the spawn fails or the child ends by a signal.
struct TProcessFigure {
    double ms = 0;
    long maxRssKb = 0;
    int exitCode = -1;
};

// posix_spawn does not search PATH, so the first argument must be a path to the program.
TProcessFigure RunOnce(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are reopened on /dev/null in the child, so its printing neither mixes
    // into the table nor shows in the timing.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    TProcessFigure figure;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // On a failed spawn the zeroed figure is returned, and that run enters the medians as 0 ms and
    // 0 KB.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return figure;
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and gives that child's own figures; ru_maxrss is in kilobytes on
    // Linux.
    wait4(pid, &status, 0, &usage);
    figure.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figure.maxRssKb = usage.ru_maxrss;
    figure.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return figure;
}

void Measure(const char* what, const std::vector<std::string>& arguments, int runs) {
    std::vector<double> times;
    std::vector<long> memories;
    int exitCode = 0;
    for (int run = 0; run < runs; ++run) {
        const TProcessFigure figure = RunOnce(arguments);
        times.push_back(figure.ms);
        memories.push_back(figure.maxRssKb);
        exitCode = figure.exitCode;
    }
    std::sort(times.begin(), times.end());
    std::sort(memories.begin(), memories.end());
    // Times and memories are sorted apart, so the two medians may come from different runs; with
    // 15 runs both are at index 7. The exit code shown is the last run's.
    std::printf("%-36s median of %d: %7.1f ms  %6.1f MB peak  (exit %d)\n", what, runs,
                times[times.size() / 2], double(memories[memories.size() / 2]) / 1024, exitCode);
}

} // namespace

int main() {
    constexpr int kRuns = 15;
    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    sim::TDemoModule demo(simulator.Model());
    char folder[] = "/tmp/kvt-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string settings = std::string(folder) + "/settings.xml";
    // The 0 keeps a QT_QPA_PLATFORM already set; the children inherit it through environ.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    Measure("bare QCoreApplication program", {KVT_BARE_PROGRAM}, kRuns);
    Measure("--cli ports", {KVT_PROGRAM, "--cli", "ports", "--settings", settings}, kRuns);
    Measure("--cli status (one poll)",
            {KVT_PROGRAM, "--cli", "status", "--port", simulator.DevicePath(), "--baud", "115200",
             "--read-timeout", "300", "--break-timeout", "10", "--settings", settings},
            kRuns);
    std::printf("goal for --cli ports: at most 20 ms and 15 MB\n");
    unlink(settings.c_str());
    rmdir(folder);
    return 0;
}
