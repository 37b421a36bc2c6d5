// kvt-nbiot-sim: serves a simulated KVT NB-IoT module on a pseudo-terminal until stopped.

#include "core/link/Traffic.h"
#include "sim/ConfigItems.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "sim/ModuleStack.h"
#include "sim/SimHelp.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prints to standard output, because this is only called when help was asked for.
void PrintUsage() {
    std::fputs(HelpText(SimHelpTable()).toLocal8Bit().constData(), stdout);
}

// The log shows a frame in hexadecimal; the bytes that carry a secret (passwords, the channel's
// access code and cipher key) show as "**", by the same rule as the program's traffic monitor.
std::string Hex(const std::vector<uint8_t>& bytes, TrafficDirection direction) {
    // The range comes as byte indexes into the frame; every byte inside it is printed as "**".
    const TSecretRange secret = SecretRange(direction, bytes.data(), int(bytes.size()));
    std::string text;
    char item[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (int(i) >= secret.from && int(i) < secret.to) {
            text += "** ";
            continue;
        }
        std::snprintf(item, sizeof item, "%02X ", bytes[i]);
        text += item;
    }
    // Drops the trailing space; an empty frame gives an empty string.
    if (!text.empty()) text.pop_back();
    return text;
}

struct TKeepOld {
    int module = 0;
    uint8_t p = 0;
    uint8_t o = 0;
};

// "M:P.O" with M from 1, P and O from 0 to 255.
bool ParseKeepOld(const char* text, TKeepOld& keep) {
    int module = 0, p = 0, o = 0;
    char end = 0;
    // The trailing %c catches any text after O, because sscanf then returns 4. For example,
    // "2:21.0" gives module 2 and item 21.0.
    if (std::sscanf(text, "%d:%d.%d%c", &module, &p, &o, &end) != 3) return false;
    if (module < 1 || p < 0 || p > 255 || o < 0 || o > 255) return false;
    keep = {module, uint8_t(p), uint8_t(o)};
    return true;
}

// Used only to tell an option given last without its value apart from an unknown option.
bool TakesValue(const char* option) {
    for (const char* name : {"--baud", "--modules", "--first-serial", "--fault-keep-old"})
        if (std::strcmp(option, name) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    int baud = 0;
    bool quiet = false;
    int modules = 0;
    std::vector<TKeepOld> keepOld;
    std::string firstSerial;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but is given last fails the `i + 1 < argc` test and falls
        // to the usage error below.
        if (std::strcmp(argv[i], "--baud") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // An empty value also passes this test and gives 0; a baud of 0 is accepted.
            if (*end != '\0' || value < 0) {
                std::fprintf(stderr, "Invalid baud rate: %s\n", argv[i]);
                return 2;
            }
            baud = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--modules") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 1000000) {
                std::fprintf(stderr, "Invalid module count: %s\n", argv[i]);
                return 2;
            }
            modules = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--first-serial") == 0 && i + 1 < argc) {
            firstSerial = argv[++i];
            // Only decimal digits are allowed, because CountedSerial counts only over digits.
            if (firstSerial.empty() || firstSerial.size() > 16 ||
                firstSerial.find_first_not_of("0123456789") != std::string::npos) {
                std::fprintf(stderr, "Invalid first serial number: %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--fault-keep-old") == 0 && i + 1 < argc) {
            TKeepOld keep;
            if (!ParseKeepOld(argv[++i], keep)) {
                std::fprintf(stderr, "Invalid --fault-keep-old (M:P.O): %s\n", argv[i]);
                return 2;
            }
            keepOld.push_back(keep);
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage();
            return 0;
        } else {
            // A usage error, --version among them: the help goes to standard output only when
            // asked for.
            if (i + 1 == argc && TakesValue(argv[i]))
                std::fprintf(stderr, "kvt-nbiot-sim: %s needs a value\n", argv[i]);
            else
                std::fprintf(stderr, "kvt-nbiot-sim: unknown option %s\n", argv[i]);
            // Each usage error exits with status 2 after this hint.
            std::fputs("Try 'kvt-nbiot-sim --help'.\n", stderr);
            return 2;
        }
    }

    // Block the stop signals before the serving thread starts, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread exists, so every thread created later inherits the mask and only
    // sigwait below receives these signals.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "Cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Checked after the pseudo-terminal is opened, so a failure to open one is reported with
    // status 1 before this usage error.
    if ((!keepOld.empty() || !firstSerial.empty()) && modules == 0) {
        std::fprintf(stderr, "%s needs --modules\n",
                     keepOld.empty() ? "--first-serial" : "--fault-keep-old");
        return 2;
    }
    // A stack of new modules, or the demo story's one module.
    std::unique_ptr<sim::TDemoModule> demo;
    std::unique_ptr<sim::TModuleStack> stack;
    if (modules > 0) {
        // Installed before the stack is built, so the copy each module starts from includes these
        // items.
        sim::InstallConfigItems(simulator.Model());
        sim::TStackOptions options;
        options.modules = modules;
        if (!firstSerial.empty()) options.firstSerial = firstSerial;
        // Runs on the stack's thread. The flush lets a reader on a pipe see each line as it
        // happens.
        options.notify = [modules](int module, bool on) {
            if (on)
                std::printf("Module %d of %d on the probe\n", module, modules);
            else
                std::printf("Module %d taken off the probe\n", module);
            std::fflush(stdout);
        };
        stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
        // Module 1 is already on at this point, so a fault for module 1 is armed on the model at
        // once.
        for (const TKeepOld& keep : keepOld)
            stack->KeepOldValue(keep.module, keep.p, keep.o);
    } else {
        demo = std::make_unique<sim::TDemoModule>(simulator.Model());
    }
    simulator.SetBaudRate(baud);
    if (!quiet) {
        simulator.SetObserver(
            [](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
                std::printf("<- %s\n-> %s\n", Hex(request, TrafficDirection::Sent).c_str(),
                            reply.empty() ? "(no answer)"
                                          : Hex(reply, TrafficDirection::Received).c_str());
                std::fflush(stdout);
            });
    }
    std::printf("KVT NB-IoT module simulator on %s\n", simulator.DevicePath().c_str());
    // Printed here because putting module 1 on in the constructor does not call `notify`.
    if (stack) std::printf("Module 1 of %d on the probe\n", modules);
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; the exit status is 0 either way.
    sigwait(&stopSignals, &signal);
    // The simulator stops serving before the stack is destroyed; the stack's destructor then takes
    // its handler out of the model.
    simulator.Stop();
    stack.reset();
    return 0;
}
