// The parameter list area walk over any bytes, the texts of the records it finds, and the
// hexadecimal block form configuration files keep the area in.

#include "FuzzSupport.h"
#include "core/files/ConfigCodec.h"
#include "core/session/ConfigImage.h"
#include "core/session/ParamText.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int areaSize = static_cast<int>(std::min<size_t>(size, 4096));
    // A copy of exactly the area's size, so that reading past it is caught.
    std::vector<uint8_t> area(data, data + areaSize);
    const TParamAreaWalk walk = WalkParamArea(area.data(), areaSize);
    FUZZ_CHECK(walk.end >= 0 && walk.end <= areaSize);
    int expected = 0;
    for (const TParamRecord& record : walk.records) {
        FUZZ_CHECK(record.start == expected);
        FUZZ_CHECK(record.data > record.start && record.length >= 0 && record.length < 256);
        FUZZ_CHECK(record.data + record.length <= areaSize);
        expected = record.data + record.length;
        const QString text = BuildParamText(area.data() + record.data, record.length);
        FUZZ_CHECK(text.isEmpty() == (record.length == 0));
    }
    FUZZ_CHECK(walk.cut < 0 || walk.cut == walk.end);

    // The area as hexadecimal digits and back.
    const QString hex = HexBlockText(area.data(), areaSize);
    FUZZ_CHECK(hex.size() == 2 * areaSize);
    std::vector<uint8_t> back(static_cast<size_t>(areaSize) + 1, 0xEE);
    FUZZ_CHECK(HexBlockToArea(hex, back.data(), areaSize) == areaSize);
    FUZZ_CHECK(std::equal(area.begin(), area.end(), back.begin()));
    // Any text as a block: never past the area.
    std::vector<uint8_t> block(kParamAreaSize + 1, 0xEE);
    const int decoded = HexBlockToArea(fuzz::Latin1(data, size), block.data(), kParamAreaSize);
    FUZZ_CHECK(decoded >= 0 && decoded <= kParamAreaSize && block[kParamAreaSize] == 0xEE);
    return 0;
}
