// The parameter text parser and encoder: input lines are parameter texts encoded into an area
// of the size given by the first byte (0 takes the module's 128 bytes). Whatever the texts, the
// area holds whole records only, and every record reads back as a text that encodes the same.

#include "FuzzSupport.h"
#include "core/session/ConfigImage.h"
#include "core/session/ParamText.h"

#include <QStringList>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int areaSize = data[0] == 0 ? kParamAreaSize : data[0];
    const QStringList texts = fuzz::Utf8(data + 1, size - 1).split(u'\n');
    for (const QString& text : texts) {
        const TParamTextParts parts = SplitParamText(text);
        const int function = ParamFunctionCode(parts.function);
        FUZZ_CHECK(ParamItemInRange(function));
        (void)ParamArgumentBytes(parts.arguments, 3);
    }

    std::vector<uint8_t> area(static_cast<size_t>(areaSize) + 1, 0xEE);
    const bool fits = EncodeParamTexts(texts, area.data(), areaSize);
    FUZZ_CHECK(area[static_cast<size_t>(areaSize)] == 0xEE); // nothing written past the area
    const TParamAreaWalk walk = WalkParamArea(area.data(), areaSize);
    FUZZ_CHECK(walk.cut < 0);
    for (int i = walk.end; i < areaSize; ++i)
        FUZZ_CHECK(area[static_cast<size_t>(i)] == 0);

    int valid = 0;
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty() && SplitParamText(text.trimmed()).valid) ++valid;
    if (fits)
        FUZZ_CHECK(static_cast<int>(walk.records.size()) == valid);
    else
        FUZZ_CHECK(static_cast<int>(walk.records.size()) < valid);

    // Each record's text encodes back to the same record.
    for (const TParamRecord& record : walk.records) {
        if (record.length < 2) continue; // a bare function code has no ", P=" to show
        const QString text = BuildParamText(area.data() + record.data, record.length);
        std::vector<uint8_t> again(static_cast<size_t>(areaSize), 0);
        FUZZ_CHECK(EncodeParamTexts({text}, again.data(), areaSize));
        FUZZ_CHECK(std::equal(again.begin(),
                              again.begin() + (record.data - record.start) + record.length,
                              area.begin() + record.start));
    }
    return 0;
}
