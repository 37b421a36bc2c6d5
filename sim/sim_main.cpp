// kvt-nbiot-sim: serves a simulated KVT NB-IoT module on a pseudo-terminal until stopped.

#include "DemoModule.h"
#include "ModuleSimulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PrintUsage(const char* program) {
    std::printf("Usage: %s [--baud N] [--quiet]\n"
                "  --baud N   pace replies as a line at N bit/s would (8E1)\n"
                "  --quiet    do not print the exchanges\n",
                program);
}

// Secrets never reach the log: the bytes of login frames (function 31), password writes
// (function 16, P = 37) and writes of the channel's access code and cipher key (P = 69,
// O = 79 or 74) show as "**".
bool IsSecretByte(const std::vector<uint8_t>& frame, size_t index) {
    if (frame.size() < 4 || index < 4 || index + 2 >= frame.size()) return false;
    if (frame[1] == 31) return true;
    if (frame[1] != 16) return false;
    return frame[2] == 37 || (frame[2] == 69 && (frame[3] == 79 || frame[3] == 74));
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char item[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (IsSecretByte(bytes, i)) std::snprintf(item, sizeof item, "** ");
        else std::snprintf(item, sizeof item, "%02X ", bytes[i]);
        text += item;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace

int main(int argc, char** argv) {
    int baud = 0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--baud") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) {
                std::fprintf(stderr, "Invalid baud rate: %s\n", argv[i]);
                return 2;
            }
            baud = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(argv[0]);
            return 0;
        } else {
            PrintUsage(argv[0]);
            return 2;
        }
    }

    // Block the stop signals before the serving thread starts, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::TModuleSimulator simulator;
    if (!simulator.IsValid()) {
        std::fprintf(stderr, "Cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    sim::TDemoModule demo(simulator.Model());
    simulator.SetBaudRate(baud);
    if (!quiet) {
        simulator.SetObserver(
            [](const std::vector<uint8_t>& request, const std::vector<uint8_t>& reply) {
                std::printf("<- %s\n-> %s\n", Hex(request).c_str(),
                            reply.empty() ? "(no answer)" : Hex(reply).c_str());
                std::fflush(stdout);
            });
    }
    std::printf("KVT NB-IoT module simulator on %s\n", simulator.DevicePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.Stop();
    return 0;
}
