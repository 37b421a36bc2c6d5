#pragma once
// The status snapshot the poll fills and the texts and colours the status dialog shows for it.
// Plain functions over bytes, so the display rules are checked without a window.

#include <QString>
#include <array>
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

enum class TFieldColour { Normal, Lime, Red, Yellow, Silver };

struct TBatteryView {
    QString hour, current, maximum, percent;
    TFieldColour colour = TFieldColour::Normal;
};

// Every text of the dialog's fields for one snapshot; "???" where the reply did not reach.
struct TStatusView {
    QString totalTime;
    QString curTime, alarm;
    QString activated;
    TFieldColour activatedColour = TFieldColour::Silver;
    QString curState, curStateDescr, curStateHint; // the hint is the description, if any
    QString failState, failStateDescr, failStateHint;
    QString csq, cgatt;
    QString successCount, successHint;
    QString failCount, failHint;
    QString counter1, time1, counter2, time2, difference, differenceTime;
    std::array<TBatteryView, 2> batteries;
    QString pointer, pointerPrev;
};

TStatusView StatusView(const TStatusSnapshot& snapshot);

// The localised text of a state code, or "???" for a code without one.
QString StateText(int code);
// Two upper-case hexadecimal digits.
QString StateCodeText(uint8_t code);

// Remaining charge in percent, and its colour: 0 without a maximum; 100 at most; 1 while any
// charge is left.
struct TBatteryPercent {
    uint32_t percent = 0;
    TFieldColour colour = TFieldColour::Red;
};
TBatteryPercent BatteryPercent(uint32_t maximum, uint32_t current);

// The six low bits of a progress byte: "bbb-bbb", bit 5 first.
QString ProgressText(uint8_t value);
