/*
 * Encodes parameter texts into the module's list area and rebuilds the texts from the area's whole
 * records, so that after an encode the data shows exactly what the area holds.
 */
#include "core/session/ParamsData.h"

#include "core/session/ParamText.h"

QStringList ParamTextsOfArea(const std::array<uint8_t, kParamAreaSize>& area) {
    QStringList texts;
    for (const TParamRecord& record : WalkParamArea(area.data(), kParamAreaSize).records)
        texts << BuildParamText(area.data() + record.data, record.length);
    return texts;
}

bool EncodeParams(TParamsData& data, TConfigImage& image) {
    // Cleared first so that a successful encode leaves no overflow flag from an earlier call.
    image.encoderErrors &= ~uint32_t(ParamListOverflow);
    if (!EncodeParamTexts(data.texts, image.paramArea.data(), kParamAreaSize)) {
        image.encoderErrors |= ParamListOverflow;
        return false;
    }
    data.texts = ParamTextsOfArea(image.paramArea);
    image.paramListFlags |= 1u;
    return true;
}
