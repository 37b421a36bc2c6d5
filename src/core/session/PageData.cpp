/*
 * Turns the configuration pages' texts and check boxes into the configuration image, and keeps the
 * pages' boxes consistent with each other. Each encoder reads a text as a number and uses a
 * default when the text is not one. It then writes the value's own text back into the page data,
 * so the page shows exactly what goes into the image. Write flags come from the check boxes and
 * sit next to the values. The Settle, Mirror and ClearWriteChoices functions change only the page
 * data and never touch the image.
 */
#include "core/session/PageData.h"

#include "core/session/DateTimeText.h"
#include "core/session/NumberFields.h"

namespace {

// The value each sensor timing item takes from a text that is not a number, in the image's
// order.
constexpr std::array<uint16_t, kSensorTimingItems.size()> kSensorTimingDefaults = {
    375, 1000, 5, 5, 10, 5, 3, 300, 10, 30};

// Capacity defaults, used when a capacity text is not a number. A charge that is not a number
// falls back to the capacity that was just normalised instead.
constexpr uint32_t kBattery1Default = 1200000;
constexpr uint32_t kBattery2Default = 17000000;

// Reads a text as a 32-bit number and keeps it back normalised.
uint32_t Normalise32(QString& text, uint32_t fallback) {
    const uint32_t value = NumberField32(text, fallback);
    // The page's text is replaced by the value's text, so a text that was not a number shows the
    // fallback once this returns.
    text = UnsignedText(value);
    return value;
}

// Used when the time zone text is not a signed 8-bit number. It is stored as its byte pattern in
// timeSync[1].
constexpr int8_t kDefaultTimeZone = 3;

// Writes the low byte first; for example, 300 (0x012C) is stored as 0x2C and then 0x01.
void PutU16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

} // namespace

// A linear search by position through kSensorTimingItems. The index it returns also selects the
// matching default and the slot in image.sensorTiming.
int SensorTimingIndex(int item) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        if (kSensorTimingItems[i] == item) return int(i);
    return -1;
}

void EncodeTimeouts(TTimeoutsData& data, TConfigImage& image) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        // Each item has its own default, matched by position; for example, the item at index 1
        // falls back to 1000 when its text is not a number.
        const uint16_t value = NumberField16(data.timing[i], kSensorTimingDefaults[i]);
        data.timing[i] = UnsignedText(value);
        image.sensorTiming[i] = value;
    }
    // This flag is set on every encode, so every item is written each time, whatever the texts
    // held.
    image.sensorTimingFlags = 1;
}

uint32_t EncodeBattery(TBatteryData& data, TConfigImage& image) {
    image.battery1Max = Normalise32(data.battery1Max, kBattery1Default);
    // The charge falls back to the capacity that has already been stored, so a charge text that is
    // not a number means a full battery. The capacity therefore has to be encoded first.
    image.battery1Current = Normalise32(data.battery1Current, image.battery1Max);
    image.battery2Max = Normalise32(data.battery2Max, kBattery2Default);
    image.battery2Current = Normalise32(data.battery2Current, image.battery2Max);
    // Both bits can be set here when the two boxes are ticked in data that was not passed through
    // SettleBatteryBoxes.
    uint32_t flags = 0;
    if (data.set) flags |= BatterySet;
    if (data.replaced) flags |= BatteryNew;
    image.batteryFlags = flags;
    return flags;
}

uint32_t EncodeCounters(TCountersData& data, TConfigImage& image) {
    image.counter1 = Normalise32(data.counter1, 0);
    image.counter2 = Normalise32(data.counter2, 0);
    image.counter1Max = Normalise32(data.max1, 0);
    image.counter2Max = Normalise32(data.max2, 0);
    // Weights fall back to 1, not 0, so a multiplier or divider that is not a number leaves the
    // value unscaled.
    image.weight1Multiplier = Normalise32(data.weight1Multiplier, 1);
    image.weight1Divider = Normalise32(data.weight1Divider, 1);
    image.weight2Multiplier = Normalise32(data.weight2Multiplier, 1);
    image.weight2Divider = Normalise32(data.weight2Divider, 1);
    image.countersFlags = data.set ? 1u : 0u;
    return image.countersFlags;
}

void MirrorMax1(TCountersData& data) {
    data.max2 = data.max1;
}

void MirrorWeight1(TCountersData& data) {
    data.weight2Multiplier = data.weight1Multiplier;
    data.weight2Divider = data.weight1Divider;
}

void EncodeTime(TTimeData& data, TConfigImage& image) {
    // The text is read as a date-time and then written back from it, so the page shows the value
    // as it will be written.
    image.currentTime = DateTimeFromText(data.currentTime);
    data.currentTime = DateTimeToText(image.currentTime);

    // Layout of timeSync: byte 0 is the sync switch, byte 1 the zone, bytes 2–3 the lower limit
    // and bytes 4–5 the upper limit, both low byte first. workingTime is never encoded.
    image.timeSync[0] = data.timeSync ? 1 : 0;
    const int8_t zone = NumberFieldSigned8(data.timeZone, kDefaultTimeZone);
    image.timeSync[1] = uint8_t(zone);
    data.timeZone = TimeZoneText(zone);
    const uint16_t lower = NumberField16(data.lowerLimit, 0);
    data.lowerLimit = UnsignedText(lower);
    PutU16(&image.timeSync[2], lower);
    const uint16_t upper = NumberField16(data.upperLimit, 0);
    data.upperLimit = UnsignedText(upper);
    PutU16(&image.timeSync[4], upper);

    image.daylightBegin = DateTimeFromText(data.daylightBegin);
    data.daylightBegin = DateTimeToText(image.daylightBegin);
    image.daylightEnd = DateTimeFromText(data.daylightEnd);
    data.daylightEnd = DateTimeToText(image.daylightEnd);

    // TimeAlways is always sent. If both clock boxes are ticked, the PC clock wins here. Of the
    // daylight saving boxes, disable wins over auto, and auto wins over set dates.
    uint32_t flags = TimeAlways;
    if (data.setPcClock)
        flags |= TimeSetPcClock;
    else if (data.setPageClock)
        flags |= TimeSetPageClock;
    if (data.disableDs)
        flags |= TimeDisableDs;
    else if (data.autoDs)
        flags |= TimeAutoDs;
    else if (data.setDs)
        flags |= TimeSetDsDates;
    image.timeFlags = flags;
}

void SettleTimeBoxes(TTimeData& data) {
    // After this call at most one clock box and at most one daylight saving box are still ticked,
    // so the else-if order in EncodeTime never has to choose between them.
    if (data.setPageClock) data.setPcClock = false;
    if (data.setDs)
        data.disableDs = data.autoDs = false;
    else if (data.autoDs)
        data.disableDs = false;
}

void SettleBatteryBoxes(TBatteryData& data) {
    if (data.replaced) data.set = false;
}

// The arming boxes of the Params and Protocol pages are left untouched; only these seven are
// cleared.
void ClearWriteChoices(TPageData& pages) {
    pages.device.setDevice = false;
    pages.device.setManufactureDate = false;
    pages.time.setPcClock = false;
    pages.time.setPageClock = false;
    pages.battery.set = false;
    pages.battery.replaced = false;
    pages.counters.set = false;
}
