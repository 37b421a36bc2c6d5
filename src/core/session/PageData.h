#pragma once
// The values of the configuration pages as plain data, as their widgets show them: the display
// steps decode replies into it, the encoders encode it into the configuration image, and the
// page widgets show it and take it back. A page whose values live here needs no widget to be
// read, encoded or written.

#include "core/session/ConfigImage.h"
#include "core/session/DeviceData.h"
#include "core/session/ParamsData.h"
#include "core/session/ProtocolData.h"

#include <QString>
#include <array>

// Timeouts page: the ten sensor timing items as decimal texts, in the image's order
// (kSensorTimingItems).
struct TTimeoutsData {
    std::array<QString, kSensorTimingItems.size()> timing;

    bool operator==(const TTimeoutsData&) const = default;
};

// Battery page: each battery's capacity and charge as decimal texts, and its two check boxes.
struct TBatteryData {
    QString battery1Max = FieldStartText(TField::BatteryMax1);
    QString battery1Current;
    QString battery2Max = FieldStartText(TField::BatteryMax2);
    QString battery2Current;
    bool set = false;      // write the capacities and charges shown
    bool replaced = false; // new batteries: write the capacities as full charges

    bool operator==(const TBatteryData&) const = default;
};

// Counters page: the counters, their difference (shown only), maxima and pulse weights as
// decimal texts, and its check box.
struct TCountersData {
    QString counter1, counter2, difference;
    QString max1, max2;
    QString weight1Multiplier, weight1Divider;
    QString weight2Multiplier, weight2Divider;
    bool set = false; // write the counters

    bool operator==(const TCountersData&) const = default;
};

// Time page: the module's clock and working time, time synchronisation and the daylight saving
// dates as their texts, and the page's check boxes.
struct TTimeData {
    QString currentTime, workingTime;
    bool timeSync = false;
    QString timeZone, lowerLimit, upperLimit;
    QString daylightBegin, daylightEnd;
    bool setPcClock = false, setPageClock = false;
    bool disableDs = false, autoDs = false, setDs = false;

    bool operator==(const TTimeData&) const = default;
};

struct TPageData {
    TDeviceData device;
    TProtocolData protocol;
    TParamsData params;
    TTimeoutsData timeouts;
    TBatteryData battery;
    TCountersData counters;
    TTimeData time;
};

// Unticks the boxes that arm a write ("Set device settings", "Set current date", the clock's
// "Set" boxes, "Set batteries", "Set new batteries", "Set counters"): a choice for one write,
// never carried over from another session.
void ClearWriteChoices(TPageData& pages);

// The image's index of sensor timing item k, or -1 for another k.
int SensorTimingIndex(int item);

// Encodes the Timeouts page into the image: each text read as a 16-bit number (the item's
// default when it is not one) and kept back normalised; sets the sensor timing write flag.
void EncodeTimeouts(TTimeoutsData& data, TConfigImage& image);

// Encodes the Battery page into the image: capacities and charges read as 32-bit numbers (a
// capacity's default, a charge's capacity when a text is not one) and kept back normalised;
// the write flags from the check boxes. Returns the flags: 0 means nothing to write.
uint32_t EncodeBattery(TBatteryData& data, TConfigImage& image);

// Encodes the Counters page into the image: every text read as a 32-bit number (0 for a counter
// or maximum, 1 for a weight when it is not one) and kept back normalised; the write flag from
// the check box, which it returns.
uint32_t EncodeCounters(TCountersData& data, TConfigImage& image);

// Encodes the Time page into the image: the clock and the daylight saving dates read as
// date-times, the time zone as a signed byte (+3 when it is not a number), the limits as 16-bit
// numbers, each kept back normalised; the write flags from the check boxes.
void EncodeTime(TTimeData& data, TConfigImage& image);

// Ticking a box unticks the boxes it excludes: of the clock boxes and of the daylight saving
// boxes, and of the two battery boxes, the one ticked last wins. A loaded file ticks them in the
// page's order (the set-clock box before the page-clock box; disable, automatic, set dates).
void SettleTimeBoxes(TTimeData& data);
void SettleBatteryBoxes(TBatteryData& data);

// Below the firmware that keeps counter 2's own, its maximum and pulse weight are counter 1's.
void MirrorMax1(TCountersData& data);
void MirrorWeight1(TCountersData& data);
