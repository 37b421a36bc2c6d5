#pragma once
// The status the device-status operation polls: the snapshot of the last poll, and the requests
// the status view sets while it polls (read by the worker between polls).

#include <array>
#include <atomic>
#include <cstdint>

// Sizes of the snapshot's buffers.
inline constexpr int kStatusBlockSize = 88;
inline constexpr int kCountersWithWeight = 42;    // function 4: three doubles with times
inline constexpr int kCountersWithoutWeight = 30; // function 3: three 32-bit counts with times
inline constexpr int kBatteryBlockSize = 24;

// What one poll read. Each item has a buffer of its own, so a long reply of one never spills
// into another.
struct TStatusSnapshot {
    std::array<uint8_t, 4> workingTime{};
    int workingTimeLength = 0; // bytes the working-time reply carried, at most 4
    std::array<uint8_t, kStatusBlockSize> status{};
    int statusLength = 0; // payload length of the status reply, at most 88
    bool withWeight = true;
    std::array<uint8_t, kCountersWithWeight> counters{};
    std::array<uint8_t, 2> progress{};
    int progressLength = 0; // bytes the progress reply carried, at most 2
    std::array<uint8_t, kBatteryBlockSize> battery{};
};

struct TStatusRequests {
    std::atomic<bool> polling{false}; // the view is on screen: the operation polls while it is
    std::atomic<bool> restartRequested{false};
    std::atomic<bool> transmitRequested{false};
    std::atomic<bool> withWeight{true}; // which counter read the next poll makes
    // Commands the module took (its reply to the command came back), counted by the worker so
    // that the dialog can say when.
    std::atomic<int> restartsTaken{0};
    std::atomic<int> transmitsTaken{0};
    std::atomic<int> pauseMs{0}; // the wait after each poll shown, besides the short one
};
