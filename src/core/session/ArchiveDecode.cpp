/*
 * Turns raw archive replies into the texts of the accumulation, event summary and event archive
 * grids, and reads and sets bits of the event mask. Each field is read through a TByteView bounds
 * check, so a short reply yields kMissingText in the cells it does not reach instead of reading
 * past its end. Event archive records of code 1 carry a restart cause in the high bits of their
 * day and month bytes, which EventRecordView strips out with SplitRestartCause before the time is
 * formatted and EventRecordName later shows.
 */
#include "core/session/ArchiveDecode.h"

#include "core/session/ByteView.h"
#include "core/session/NumberText.h"
#include "core/text/CommonTexts.h"

namespace {

QString U32OrMissing(const TByteView& view, int offset) {
    return view.Has(offset, 4) ? QString::number(view.U32(offset)) : kMissingText;
}

QString U16OrMissing(const TByteView& view, int offset) {
    return view.Has(offset, 2) ? QString::number(view.U16(offset)) : kMissingText;
}

QString DoubleOrMissing(const TByteView& view, int offset) {
    return view.Has(offset, 8) ? FloatText(view.Double(offset)) : kMissingText;
}

} // namespace

// Both forms put the difference first, then the two counters, the six date-time bytes and the
// 16-bit order, so texts[3] is filled from offset 0. Without weight the fields end at 4+4+4+6+2 =
// 20 bytes, with weight at 8+8+8+6+2 = 32, matching the two record sizes.
std::array<QString, 5> AccRecordTexts(const uint8_t* data, int length, bool withWeight) {
    const TByteView record{data, length};
    std::array<QString, 5> texts;
    if (withWeight) {
        texts[3] = DoubleOrMissing(record, 0);
        texts[1] = DoubleOrMissing(record, 8);
        texts[2] = DoubleOrMissing(record, 16);
        texts[4] = DateTimeOrMissing(record.At(24), record.Has(24, 6));
        texts[0] = U16OrMissing(record, 30);
    } else {
        texts[3] = U32OrMissing(record, 0);
        texts[1] = U32OrMissing(record, 4);
        texts[2] = U32OrMissing(record, 8);
        texts[4] = DateTimeOrMissing(record.At(12), record.Has(12, 6));
        texts[0] = U16OrMissing(record, 18);
    }
    return texts;
}

std::array<QString, 8> EventSummaryTexts(const uint8_t* data, int length) {
    const TByteView record{data, length};
    std::array<QString, 8> texts;
    if (!record.Has(0, 1)) {
        texts.fill(kMissingText);
        return texts;
    }
    // Bit 7 of the first byte is the state flag, not part of the form, so 0x82 is form 2 with the
    // state set.
    const int form = record.U8(0) & 0x7F;
    if (form == 0) return texts;
    if (form > 3) {
        texts.fill(kMissingText);
        return texts;
    }
    // Column n is texts[n - 1].
    texts[1] = U16OrMissing(record, 1);
    texts[2] = DateTimeOrMissing(record.At(3), record.Has(3, 6));
    texts[3] = DateTimeOrMissing(record.At(9), record.Has(9, 6));
    if (form >= 2) {
        texts[0] = Tr((record.U8(0) & 0x80) ? kCommonTrueText : kCommonFalseText);
        texts[4] = U32OrMissing(record, 15);
        texts[5] = U32OrMissing(record, 19);
    }
    if (form == 3) {
        texts[6] = U32OrMissing(record, 23);
        texts[7] = U32OrMissing(record, 27);
    }
    return texts;
}

TRestartCause SplitRestartCause(uint8_t day, uint8_t month) {
    TRestartCause result;
    // Example: day 0x95 and month 0x34 give cause (3 << 1) | (1 << 5) = 38 (0x26), day 21 and
    // month 4; bit 0 of the cause is always 0.
    result.cause = uint8_t((month >> 4 & 0x0F) << 1 | (day >> 7 & 1) << 5);
    result.day = day & 0x7F;
    result.month = month & 0x0F;
    return result;
}

TEventRecordView EventRecordView(const uint8_t* data, int length) {
    const TByteView record{data, length};
    TEventRecordView view;
    // The order sits after the word and the time, so it is read even when the record is too short
    // for them.
    view.order = U16OrMissing(record, 8);
    if (!record.Has(0, 2)) {
        view.time = view.marker = view.code = kMissingText;
        return view;
    }
    const uint16_t word = record.U16(0);
    view.eventCode = word & 0x7FFF;
    view.code = QString::number(view.eventCode);
    // The dot marks records whose flag is clear.
    if (!(word & 0x8000)) view.marker = QString::fromUtf16(u"\u25CF");
    if (!record.Has(2, 6)) {
        view.time = kMissingText;
        return view;
    }
    // The time bytes are copied so the restart cause can be taken out of the day and month before
    // formatting, without altering the reply.
    uint8_t time[6];
    for (int i = 0; i < 6; ++i)
        time[i] = record.U8(2 + i);
    if (view.eventCode == 1) {
        const TRestartCause cause = SplitRestartCause(time[3], time[4]);
        view.cause = cause.cause;
        time[3] = cause.day;
        time[4] = cause.month;
    }
    view.time = DateTimeOrMissing(time, true);
    return view;
}

QString EventRecordName(const QString& name, const TEventRecordView& record) {
    if (record.cause < 0) return name;
    return name + QStringLiteral(" (") +
           QStringLiteral("%1").arg(record.cause, 2, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral(")");
}

bool EventMaskBit(const uint8_t* data, int length, int bit) {
    const TByteView mask{data, length};
    // Bit 10, for example, is bit 2 of byte 1; only the first four bytes are ever addressed.
    if (bit < 0 || bit > 31 || !mask.Has(bit / 8, 1)) return false;
    return mask.U8(bit / 8) >> (bit % 8) & 1;
}

void SetEventMaskBit(std::array<uint8_t, kEventMaskSize>& mask, int bit, bool on) {
    if (bit < 0 || bit > 31) return;
    const uint8_t flag = uint8_t(1u << (bit % 8));
    if (on)
        mask[bit / 8] |= flag;
    else
        mask[bit / 8] &= uint8_t(~flag);
}
