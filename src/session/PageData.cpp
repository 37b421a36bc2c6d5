/*
 * Encodes page data into the configuration image. Each text is read as a number, with a per-field
 * default when it is not one, written back as the normalised text, and stored in the image. The
 * battery and counter encoders also set the image's write flags from the data's set and replaced
 * fields and return them. The mirror helpers copy the first channel's texts into the second.
 */
#include "PageData.h"

#include "NumberFields.h"

namespace {

// The value each sensor timing item takes from a text that is not a number, in the image's
// order.
constexpr std::array<uint16_t, kSensorTimingItems.size()> kSensorTimingDefaults = {
    375, 1000, 5, 5, 10, 5, 3, 300, 10, 30};

// Defaults for the two maxima; each current value falls back to its own battery's maximum instead.
constexpr uint32_t kBattery1Default = 1200000;
constexpr uint32_t kBattery2Default = 17000000;

// Reads a text as a 32-bit number and keeps it back normalised.
uint32_t Normalise32(QString& text, uint32_t fallback) {
    const uint32_t value = NumberField32(text, fallback);
    text = UnsignedText(value);
    return value;
}

} // namespace

// Linear search over kSensorTimingItems, whose order both the image and the page texts share.
int SensorTimingIndex(int item) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        if (kSensorTimingItems[i] == item) return int(i);
    return -1;
}

void EncodeTimeouts(TTimeoutsData& data, TConfigImage& image) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        // A text such as "abc" in position 0 gives 375, and the text becomes "375".
        const uint16_t value = NumberField16(data.timing[i], kSensorTimingDefaults[i]);
        data.timing[i] = UnsignedText(value);
        image.sensorTiming[i] = value;
    }
    // Set unconditionally, whatever the texts held.
    image.sensorTimingFlags = 1;
}

uint32_t EncodeBattery(TBatteryData& data, TConfigImage& image) {
    image.battery1Max = Normalise32(data.battery1Max, kBattery1Default);
    // Falls back to the maximum just encoded: with a maximum of 1200000, an unreadable current
    // text becomes 1200000.
    image.battery1Current = Normalise32(data.battery1Current, image.battery1Max);
    image.battery2Max = Normalise32(data.battery2Max, kBattery2Default);
    image.battery2Current = Normalise32(data.battery2Current, image.battery2Max);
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
    // Multipliers and dividers fall back to 1, so an unreadable text leaves a 1/1 weight ratio.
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

// Both halves of the ratio are copied together, so channel 2 takes channel 1's ratio as a pair.
void MirrorWeight1(TCountersData& data) {
    data.weight2Multiplier = data.weight1Multiplier;
    data.weight2Divider = data.weight1Divider;
}
