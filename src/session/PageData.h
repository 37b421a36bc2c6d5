#pragma once
// The values of the configuration pages as plain data, as their widgets show them: the display
// steps decode replies into it, the encoders encode it into the configuration image, and the
// page widgets show it and take it back. A page whose values live here needs no widget to be
// read, encoded or written.

#include "ConfigImage.h"

#include <QString>
#include <array>

// Timeouts page: the ten sensor timing items as decimal texts, in the image's order
// (kSensorTimingItems).
struct TTimeoutsData {
    std::array<QString, kSensorTimingItems.size()> timing;
};

struct TPageData {
    TTimeoutsData timeouts;
};

// The image's index of sensor timing item k, or -1 for another k.
int SensorTimingIndex(int item);

// Encodes the Timeouts page into the image: each text read as a 16-bit number (the item's
// default when it is not one) and kept back normalised; sets the sensor timing write flag.
void EncodeTimeouts(TTimeoutsData& data, TConfigImage& image);
