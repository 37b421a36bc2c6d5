// kvt-nbiot-sim: serves a simulated KVT NB-IoT module on a pseudo-terminal until stopped.

#include "DemoModule.h"
#include "ModuleSimulator.h"
#include "Traffic.h"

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

// The log shows a frame in hexadecimal; the bytes that carry a secret (passwords, the channel's
// access code and cipher key) show as "**", by the same rule as the program's traffic monitor.
std::string Hex(const std::vector<uint8_t>& bytes, TrafficDirection direction) {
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
                std::printf("<- %s\n-> %s\n", Hex(request, TrafficDirection::Sent).c_str(),
                            reply.empty() ? "(no answer)"
                                          : Hex(reply, TrafficDirection::Received).c_str());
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
