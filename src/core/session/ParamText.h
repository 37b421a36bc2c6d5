#pragma once
// Parameter texts ("F=4, P=42, 255, 0, 0") and the parameter records of the module's list area
// ('D', length, function code, argument bytes). Plain functions: no window involved.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Number items of a parameter text are read in -127..255 and stored as bytes (-1 is 255).
constexpr int kParamItemMin = -127;
constexpr int kParamItemMax = 255;
constexpr int kArgumentDefault = 999;
constexpr int kFunctionDefault = 4;

// A trimmed item read as a signed decimal; `fallback` when it is not one.
int ParamItemValue(const QString& item, int fallback);
inline bool ParamItemInRange(int value) {
    return value >= kParamItemMin && value <= kParamItemMax;
}

// The two markers every parameter text needs.
struct TParamTextParts {
    bool valid = false; // both "F=" and ", P=" present
    QString function;   // the text between "F=" and ", P="
    QString arguments;  // the text after ", P="
};
TParamTextParts SplitParamText(const QString& text);

// The function code of the text between the markers: default 4, out of range also 4.
int ParamFunctionCode(const QString& functionText);

// Argument bytes of the text after ", P=": items separated by ",", each trimmed; not a number
// gives 999, and anything outside -127..255 becomes 0; an empty last item is dropped. At most
// `limit` items are taken (negative: all).
std::vector<uint8_t> ParamArgumentBytes(const QString& arguments, int limit = -1);

// "F=" function, ", P=" first byte, then ", " before each further byte (all in decimal).
// An empty record gives an empty text.
QString BuildParamText(const uint8_t* record, int length);

// The area's layout: records as far as they are whole and inside the area.
struct TParamRecord {
    int start = 0;  // offset of the 'D'
    int data = 0;   // offset of the function code
    int length = 0; // bytes after the length field
};
struct TParamAreaWalk {
    std::vector<TParamRecord> records;
    int end = 0;  // offset just past the last whole record
    int cut = -1; // offset of a record that does not fit (too long or past the end), or -1
};
constexpr uint8_t kParamRecordMark = 'D';
// Walks from offset 0 while the byte is 'D' and stays inside the area. A length byte of 240 or
// more is followed by (L - 239) length bytes, most significant first. A length of 256 or more,
// or a record that would end past the area, stops the walk at that record (`cut`).
TParamAreaWalk WalkParamArea(const uint8_t* area, int size);

// Encodes the texts into the area (zeroed first). Rows without both markers are skipped.
// Returns false on overflow: the area then holds the whole records that fitted, followed by a
// 0 when there is room.
bool EncodeParamTexts(const QStringList& texts, uint8_t* area, int size);
