/*
 * Converts between parameter texts of the form "F=4, P=1, 0, 0, 0" and the byte records of a
 * parameter area. Parsing splits the text at "F=" and ", P=" and reads each comma-separated item
 * as a clamped decimal. A value out of range becomes a default for the function and 0 for an
 * argument. A record is kParamRecordMark, then a length that has a long form from 240 up, then the
 * function byte and the arguments. WalkParamArea reads this layout, BuildParamText turns one
 * record back into text, and EncodeParamTexts writes a list of texts into it.
 */
#include "core/session/ParamText.h"

#include "core/session/NumberFields.h"

#include <algorithm>

namespace {

const QString kFunctionMark = QStringLiteral("F=");
const QString kArgumentMark = QStringLiteral(", P=");

} // namespace

int ParamItemValue(const QString& item, int fallback) {
    // The item is trimmed first, so " 12 " reads as 12; a text that is not a decimal gives the
    // fallback.
    const auto value = ParseDecimal(item.trimmed());
    if (!value) return fallback;
    // Anything beyond int is out of range anyway; keep it out of range without overflow.
    return static_cast<int>(std::clamp<int64_t>(*value, -1000000, 1000000));
}

TParamTextParts SplitParamText(const QString& text) {
    TParamTextParts parts;
    // Both marks are needed. The function is the text between them, and the arguments are
    // everything after ", P="; for example, "F=4, P=1, 0" gives "4" and "1, 0".
    const auto f = text.indexOf(kFunctionMark);
    const auto p = text.indexOf(kArgumentMark);
    if (f < 0 || p < 0) return parts;
    parts.valid = true;
    const auto from = f + kFunctionMark.size();
    if (p > from) parts.function = text.mid(from, p - from);
    parts.arguments = text.mid(p + kArgumentMark.size());
    return parts;
}

int ParamFunctionCode(const QString& functionText) {
    const int value = ParamItemValue(functionText, kFunctionDefault);
    // Out-of-range values get the same default as a text that is not a number.
    return ParamItemInRange(value) ? value : kFunctionDefault;
}

std::vector<uint8_t> ParamArgumentBytes(const QString& arguments, int limit) {
    // A negative limit means no limit. A trailing comma adds no byte, but an empty item anywhere
    // else still yields one.
    const QStringList items = arguments.split(u',');
    std::vector<uint8_t> bytes;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (limit >= 0 && static_cast<int>(bytes.size()) >= limit) break;
        const QString item = items[i].trimmed();
        if (item.isEmpty() && i == items.size() - 1) break;
        const int value = ParamItemValue(item, kArgumentDefault);
        // An argument out of range is stored as 0, not as kArgumentDefault.
        bytes.push_back(ParamItemInRange(value) ? static_cast<uint8_t>(value) : 0);
    }
    return bytes;
}

// Byte 0 is the function and byte 1 is P; later bytes are joined by ", ". For example, {4, 1, 0}
// becomes "F=4, P=1, 0", which SplitParamText reads back the same way.
QString BuildParamText(const uint8_t* record, int length) {
    if (length <= 0) return QString();
    QString text = kFunctionMark + QString::number(record[0]);
    if (length >= 2) text += kArgumentMark + QString::number(record[1]);
    for (int i = 2; i < length; ++i)
        text += QStringLiteral(", ") + QString::number(record[i]);
    return text;
}

TParamAreaWalk WalkParamArea(const uint8_t* area, int size) {
    TParamAreaWalk walk;
    int pos = 0;
    // The walk stops at the first byte that is not the mark, such as the zero fill after the last
    // record. end is the offset after the last whole record. cut is set only when a record is
    // found but cannot be read whole.
    while (pos < size && area[pos] == kParamRecordMark) {
        int at = pos + 1;
        if (at >= size) {
            walk.cut = pos;
            break;
        }
        int length = area[at++];
        // A length byte L of 240 or more means L − 239 further bytes, high byte first. For
        // example, 240 followed by 245 gives a length of 245, while 241 reads two bytes and a
        // result of 256 or more is rejected.
        if (length >= 240) {
            const int extra = length - 239;
            length = 0;
            for (int k = 0; k < extra && length < 256; ++k) {
                if (at >= size) {
                    length = 256; // the length field itself runs past the area
                    break;
                }
                length = length * 256 + area[at++];
            }
        }
        // The length counts the function byte and the arguments. A record that runs past the area
        // stops the walk, and cut keeps the position of its mark.
        if (length >= 256 || at + length > size) {
            walk.cut = pos;
            break;
        }
        // Stores the mark's position, the offset of the function byte and the length;
        // BuildParamText needs the last two.
        walk.records.push_back({pos, at, length});
        pos = at + length;
        walk.end = pos;
    }
    return walk;
}

bool EncodeParamTexts(const QStringList& texts, uint8_t* area, int size) {
    // Zeroing first means bytes left over from an earlier, longer list cannot be read as records.
    std::fill(area, area + size, uint8_t{0});
    int end = 0;
    bool overflow = false;
    std::vector<uint8_t> record;
    for (const QString& row : texts) {
        const QString text = row.trimmed();
        // Empty or malformed rows are skipped and do not count as overflow.
        if (text.isEmpty()) continue;
        const TParamTextParts parts = SplitParamText(text);
        if (!parts.valid) continue;
        const std::vector<uint8_t> arguments = ParamArgumentBytes(parts.arguments);
        // For example, "F=4, P=1, 0, 0, 0" has four arguments, so the length is 5 and the record
        // is mark, 5, 4, 1, 0, 0, 0: seven bytes in all.
        const size_t length = 1 + arguments.size();
        // A length the walk could not read back (256 or more) never fits.
        if (length >= 256) {
            overflow = true;
            break;
        }
        record.assign({kParamRecordMark});
        // Lengths of 240 and more take the long form: 240, then the length in one more byte.
        if (length >= 240) record.push_back(240);
        record.push_back(static_cast<uint8_t>(length));
        record.push_back(static_cast<uint8_t>(ParamFunctionCode(parts.function)));
        record.insert(record.end(), arguments.begin(), arguments.end());
        // A record that does not fit stops encoding. The records already copied stay in the area,
        // and the call returns false.
        if (record.size() > static_cast<size_t>(size - end)) {
            overflow = true;
            break;
        }
        std::copy(record.begin(), record.end(), area + end);
        end += static_cast<int>(record.size());
    }
    // The area keeps only the whole records; the byte after the last one (zeroed above) ends
    // the list when there is room.
    return !overflow;
}
