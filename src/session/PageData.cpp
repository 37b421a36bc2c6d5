#include "PageData.h"

#include "NumberFields.h"

namespace {

// The value each sensor timing item takes from a text that is not a number, in the image's
// order.
constexpr std::array<uint16_t, kSensorTimingItems.size()> kSensorTimingDefaults = {
    375, 1000, 5, 5, 10, 5, 3, 300, 10, 30};

} // namespace

int SensorTimingIndex(int item) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        if (kSensorTimingItems[i] == item) return int(i);
    return -1;
}

void EncodeTimeouts(TTimeoutsData& data, TConfigImage& image) {
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        const uint16_t value = NumberField16(data.timing[i], kSensorTimingDefaults[i]);
        data.timing[i] = UnsignedText(value);
        image.sensorTiming[i] = value;
    }
    image.sensorTimingFlags = 1;
}
