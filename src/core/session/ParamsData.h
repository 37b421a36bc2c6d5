#pragma once
// The Params page as plain data: the parameter texts of the list the module sends, in order
// ("F=4, P=42, 255, 0, 0"); their names follow from the texts and the device code.

#include "core/session/ConfigImage.h"

#include <QStringList>

struct TParamsData {
    QStringList texts;

    bool operator==(const TParamsData&) const = default;
};

// The texts of the whole records of a parameter list area.
QStringList ParamTextsOfArea(const std::array<uint8_t, kParamAreaSize>& area);

// Encodes the texts into the image's area and shows the area back in the data; sets the write
// flag. False on overflow: the area then holds what fitted, the data and flag stay, and the
// encoder error flag is set.
bool EncodeParams(TParamsData& data, TConfigImage& image);
