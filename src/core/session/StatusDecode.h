#pragma once
// The texts and colours the status dialog shows for a status snapshot.
// Plain functions over bytes, so the display rules are checked without a window.

#include "core/session/StatusState.h"

#include <QString>
#include <array>
#include <cstdint>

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
