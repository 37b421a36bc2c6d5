// Time from process start to the first painted window, the resident memory and the shared
// libraries mapped then: the program beside CuteCom (the peer, from Debian) and a bare Qt window
// (the floor), taken in turns in one run. Runs on an X display (xvfb-run); the benchmark watches
// the screen for the process's top-level window being mapped and then for the first drawing on
// the screen (the DAMAGE extension), and reads /proc/PID then. Each is timed at two starts:
//   first start  with an empty home: no settings yet;
//   later start  with the settings each left when a user closed it (the window manager's close
//                request) after its own first start: every start after the first.
// The program, started with KVT_STARTUP_TRACE, also reports the split of its start: main
// entered, window module loaded, application object, pages built, first paint.
//   xvfb-run -a build/bench/bench_startup [runs [program [other]]]
// (program: another build's in place of this one; other: a second build's beside it, taken in
// the same turns, so that a before and an after meet the same moments of a busy machine)

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct TSubject {
    std::string name;
    std::vector<std::string> args; // args[0] is the program
    bool traced = false;           // writes the kvt-startup marks
};

struct TRun {
    double paintMs = -1;
    double residentMb = -1;
    int libraries = -1;
    std::map<std::string, double> marks; // stage -> ms after the spawn
};

class TScreen {
public:
    TScreen() {
        conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn)) return;
        root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn, &xcb_damage_id);
        if (!damage || !damage->present) return;
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        xcb_damage_query_version_reply_t* version =
            xcb_damage_query_version_reply(conn, xcb_damage_query_version(conn, 1, 1), nullptr);
        free(version);
        // Every drawing on the screen, one event each.
        const xcb_damage_damage_t all = xcb_generate_id(conn);
        xcb_damage_create(conn, all, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof name - 1, name), nullptr);
        if (atom) pidAtom = atom->atom;
        free(atom);
        protocolsAtom = Atom("WM_PROTOCOLS");
        deleteAtom = Atom("WM_DELETE_WINDOW");
        xcb_flush(conn);
        ok = pidAtom != XCB_NONE;
    }
    ~TScreen() {
        if (conn) xcb_disconnect(conn);
    }
    bool Ok() const { return ok; }

    // Waits, at most timeoutMs, for a window of process `pid` to be mapped and then for the
    // first drawing after it; the time of that drawing, or -1.
    long long WaitFirstPaint(pid_t pid, int timeoutMs) {
        const long long deadline = NowNs() + timeoutMs * 1000000LL;
        bool mapped = false;
        while (NowNs() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(conn);
            if (!event) {
                pollfd fd{xcb_get_file_descriptor(conn), POLLIN, 0};
                poll(&fd, 1, int(std::max(1LL, (deadline - NowNs()) / 1000000)));
                if (xcb_connection_has_error(conn)) return -1;
                continue;
            }
            const int type = event->response_type & 0x7f;
            long long at = -1;
            if (type == XCB_MAP_NOTIFY && !mapped) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                mapped = WindowPid(map->window) == pid;
                if (mapped) window = map->window;
            } else if (type == damageEvent && mapped) {
                at = NowNs();
            }
            free(event);
            if (at >= 0) return at;
        }
        return -1;
    }

    // Asks the window last found painting to close, as a window manager's close button does.
    void CloseWindow() {
        if (window == XCB_NONE || protocolsAtom == XCB_NONE || deleteAtom == XCB_NONE) return;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocolsAtom;
        message.data.data32[0] = deleteAtom;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(conn, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(conn);
    }

    // Drops what waits (the drawing of the process before).
    void Drain() {
        xcb_flush(conn);
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn))
            free(event);
    }

private:
    xcb_atom_t Atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        free(reply);
        return atom;
    }

    pid_t WindowPid(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    xcb_connection_t* conn = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t pidAtom = XCB_NONE;
    xcb_atom_t protocolsAtom = XCB_NONE;
    xcb_atom_t deleteAtom = XCB_NONE;
    xcb_window_t window = XCB_NONE;
    int damageEvent = -1;
    bool ok = false;
};

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024.0;
    return -1;
}

int SharedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) files.insert(path);
    }
    return int(files.size());
}

// Starts the subject with `home` as its home until its first paint; then ends it at once, or,
// with closeAsUser, asks its window to close and lets it write its settings.
TRun RunOnce(TScreen& screen, const TSubject& subject, const std::string& home,
             bool closeAsUser = false) {
    TRun run;
    const std::string trace = home + "/trace.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string one = *e;
        if (one.rfind("HOME=", 0) == 0 || one.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            one.rfind("KVT_STARTUP_TRACE=", 0) == 0)
            continue;
        env.push_back(one);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    if (subject.traced) env.push_back("KVT_STARTUP_TRACE=1");
    std::vector<char*> argv, envp;
    for (const std::string& a : subject.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    screen.Drain();
    pid_t pid = -1;
    const long long start = NowNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(spawned));
        return run;
    }
    const long long painted = screen.WaitFirstPaint(pid, 30000);
    if (painted >= 0) {
        run.paintMs = (painted - start) / 1e6;
        run.residentMb = ResidentMb(pid);
        run.libraries = SharedLibraries(pid);
    }
    // The program's own last mark comes just after the drawing; give it a moment to be written.
    usleep(300000);
    if (closeAsUser && painted >= 0) {
        screen.CloseWindow();
        for (int waited = 0; waited < 100; ++waited) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            usleep(50000);
        }
    }
    if (closeAsUser && pid > 0)
        std::fprintf(stderr,
                     "%s did not close within 5 s: its later starts find no settings it "
                     "wrote at a close\n",
                     subject.name.c_str());
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::ifstream marks(trace);
    std::string word, stage;
    long long ns = 0;
    while (marks >> word) {
        if (word != "kvt-startup") continue;
        if (marks >> stage >> ns) run.marks[stage] = (ns - start) / 1e6;
    }
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TScreen screen;
    if (!screen.Ok()) {
        std::fprintf(stderr, "needs an X display with the DAMAGE extension (xvfb-run -a %s)\n",
                     argv[0]);
        return 1;
    }
    char folder[] = "/tmp/kvt-bench-startup-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string home = folder;
    std::vector<TSubject> subjects = {
        {"kvt-nbiot-config", {argc > 2 ? argv[2] : KVT_PROGRAM}, true},
        {"CuteCom", {"/usr/bin/cutecom"}, false},
        {"bare Qt window", {KVT_BARE_WINDOW}, false},
    };
    if (access("/usr/bin/cutecom", X_OK) != 0) {
        std::fprintf(stderr, "CuteCom is not installed (apt-get install cutecom); left out\n");
        subjects.erase(subjects.begin() + 1);
    }
    if (argc > 3) subjects.insert(subjects.begin() + 1, {"other build", {argv[3]}, true});
    // The two starts, each subject with homes of its own.
    const std::vector<std::string> starts = {"first", "later"};
    const auto homeOf = [&](size_t subject, const std::string& start) {
        return home + '/' + std::to_string(subject) + '-' + start;
    };
    // The later starts' settings: each subject's first start, closed as a user closes it. It
    // fills the file cache too.
    for (size_t i = 0; i < subjects.size(); ++i) {
        std::filesystem::create_directories(homeOf(i, "later"));
        const TRun run = RunOnce(screen, subjects[i], homeOf(i, "later"), true);
        if (run.paintMs < 0)
            std::fprintf(stderr, "%s: no window painted\n", subjects[i].name.c_str());
    }
    std::map<std::string, std::map<std::string, std::vector<TRun>>> results;
    // In turns, so that a busy moment of the machine falls on all alike.
    for (int round = 1; round <= runs; ++round) {
        for (const std::string& start : starts) {
            for (size_t i = 0; i < subjects.size(); ++i) {
                const TSubject& subject = subjects[i];
                const std::string subjectHome = homeOf(i, start);
                if (start == "first") { // nothing left from the run before
                    std::filesystem::remove_all(subjectHome);
                    std::filesystem::create_directories(subjectHome);
                }
                const TRun run = RunOnce(screen, subject, subjectHome);
                results[start][subject.name].push_back(run);
                std::printf("run %d %s start %-17s first paint %7.1f ms, resident %5.1f MB, %3d "
                            "libraries",
                            round, start.c_str(), subject.name.c_str(), run.paintMs, run.residentMb,
                            run.libraries);
                for (const char* stage : {"main", "module", "application", "pages", "paint"})
                    if (run.marks.count(stage))
                        std::printf("  %s %.1f", stage, run.marks.at(stage));
                std::printf("\n");
            }
        }
    }
    for (const std::string& start : starts) {
        std::printf("\n%s start, medians of %d runs:\n", start.c_str(), runs);
        std::map<std::string, double> paint;
        for (const TSubject& subject : subjects) {
            std::vector<double> times, memory, libraries;
            std::map<std::string, std::vector<double>> stages;
            for (const TRun& run : results[start][subject.name]) {
                if (run.paintMs < 0) continue;
                times.push_back(run.paintMs);
                memory.push_back(run.residentMb);
                libraries.push_back(run.libraries);
                for (const auto& [stage, ms] : run.marks)
                    stages[stage].push_back(ms);
            }
            paint[subject.name] = Median(times);
            std::printf("  %-17s first paint %7.1f ms, resident %5.1f MB, %3.0f libraries\n",
                        subject.name.c_str(), Median(times), Median(memory), Median(libraries));
            if (subject.traced && !stages.empty())
                std::printf("    split: process start -> main %.1f -> window module loaded %.1f "
                            "-> application object %.1f -> pages built %.1f -> first paint "
                            "%.1f ms\n",
                            Median(stages["main"]), Median(stages["module"]),
                            Median(stages["application"]), Median(stages["pages"]),
                            Median(stages["paint"]));
        }
        if (paint.count("CuteCom") && paint["CuteCom"] > 0) {
            std::printf("  kvt-nbiot-config / CuteCom: %.2fx (goal: at most 0.70x)\n",
                        paint["kvt-nbiot-config"] / paint["CuteCom"]);
            if (paint.count("other build"))
                std::printf("  other build / CuteCom: %.2fx\n",
                            paint["other build"] / paint["CuteCom"]);
        }
    }
    std::printf("resident memory goal at the first paint: at most 40 MB\n");
    std::string cleanup = "rm -rf '" + home + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
