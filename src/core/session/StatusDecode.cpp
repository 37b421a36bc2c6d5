/*
 * Turns a status snapshot's raw reply bytes into the texts and colours of the status dialog.
 * StatusView reads each field at its fixed offset through TByteView; for the working-time and
 * status blocks it checks with Has that the reply reached that far and shows kMissingText
 * otherwise, while the counters and battery blocks are read at their full fixed sizes. StateText,
 * StateCodeText, BatteryPercent and ProgressText format single values for it.
 */
#include "core/session/StatusDecode.h"

#include "core/session/ByteView.h"
#include "core/session/NumberText.h"
#include "core/session/StatusTexts.h"
#include "core/text/CommonTexts.h"

namespace {

// Status block offsets.
enum : int {
    // Byte offsets in the status block: two 6-byte date-times, a 2-byte flags field of which only
    // bit 0 is read, two state bytes, the csq and cgatt bytes, two 4-byte counts and two 6-byte
    // date-times ending at byte 38.
    kCurTime = 0,
    kAlarm = 6,
    kFlags = 12,
    kCurState = 14,
    kFailState = 15,
    kCsq = 16,
    kCgatt = 17,
    kSuccessCount = 18,
    kFailCount = 22,
    kSuccessTime = 26,
    kFailTime = 32,
};

// Reads one 12-byte battery record: maximum at offset, current at +4, hour at +8; e.g. the second
// battery starts at 12.
TBatteryView BatteryView(const TByteView& block, int offset) {
    const uint32_t maximum = block.U32(offset);
    const uint32_t current = block.U32(offset + 4);
    const TBatteryPercent percent = BatteryPercent(maximum, current);
    TBatteryView view;
    view.maximum = QString::number(maximum);
    view.current = QString::number(current);
    view.hour = QString::number(block.I32(offset + 8));
    view.percent = QString::number(percent.percent);
    view.colour = percent.colour;
    return view;
}

} // namespace

// Linear search of kStateTexts; the first matching entry wins, and a code with none gives
// kMissingText.
QString StateText(int code) {
    for (const TStateText& entry : kStateTexts)
        if (entry.code == code) return Tr(entry.text);
    return kMissingText;
}

QString StateCodeText(uint8_t code) {
    // E.g. 10 gives "0A" and 255 gives "FF".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

TBatteryPercent BatteryPercent(uint32_t maximum, uint32_t current) {
    TBatteryPercent result;
    if (maximum != 0) {
        // 64-bit: a charge above 42.9 Ah would wrap in 32 bits and show a wrong percentage.
        const uint64_t percent = uint64_t(current) * 100 / maximum;
        result.percent = percent > 100 ? 100 : static_cast<uint32_t>(percent);
        // Rounding down would show 0 while charge remains; e.g. maximum 200 and current 1 give
        // 100/200 = 0, raised to 1.
        if (result.percent == 0 && current != 0) result.percent = 1;
    }
    // Below 5 red, 5 to 19 yellow, 20 and up lime; a maximum of 0 leaves 0 and so red.
    result.colour = result.percent < 5    ? TFieldColour::Red
                    : result.percent < 20 ? TFieldColour::Yellow
                                          : TFieldColour::Lime;
    return result;
}

QString ProgressText(uint8_t value) {
    QString text;
    // E.g. 45 (binary 101101) gives "101-101"; bits 6 and 7 are ignored.
    for (int bit = 5; bit >= 0; --bit) {
        text += (value >> bit & 1) ? u'1' : u'0';
        if (bit == 3) text += u'-';
    }
    return text;
}

TStatusView StatusView(const TStatusSnapshot& snapshot) {
    TStatusView view;
    const TByteView time{snapshot.workingTime.data(), snapshot.workingTimeLength};
    view.totalTime = time.Has(0, 4) ? QString::number(time.I32(0)) : kMissingText;

    const TByteView status{snapshot.status.data(), snapshot.statusLength};
    view.curTime = DateTimeOrMissing(status.At(kCurTime), status.Has(kCurTime, 6));
    view.alarm = DateTimeOrMissing(status.At(kAlarm), status.Has(kAlarm, 6));
    // Only bit 0 of the flags byte decides; a reply too short to hold it shows silver.
    if (!status.Has(kFlags, 1)) {
        view.activated = kMissingText;
        view.activatedColour = TFieldColour::Silver;
    } else if (status.U8(kFlags) & 1) {
        view.activated = Tr(kCommonTrueText);
        view.activatedColour = TFieldColour::Lime;
    } else {
        view.activated = Tr(kCommonFalseText);
        view.activatedColour = TFieldColour::Red;
    }
    // The hints stay empty unless the state byte arrived.
    view.curState = view.curStateDescr = kMissingText;
    if (status.Has(kCurState, 1)) {
        view.curState = StateCodeText(status.U8(kCurState));
        view.curStateDescr = view.curStateHint = StateText(status.U8(kCurState));
    }
    view.failState = view.failStateDescr = kMissingText;
    if (status.Has(kFailState, 1)) {
        view.failState = StateCodeText(status.U8(kFailState));
        view.failStateDescr = view.failStateHint = StateText(status.U8(kFailState));
    }
    view.csq = status.Has(kCsq, 1) ? QString::number(status.U8(kCsq)) : kMissingText;
    view.cgatt = status.Has(kCgatt, 1) ? QString::number(status.U8(kCgatt)) : kMissingText;
    view.successCount =
        status.Has(kSuccessCount, 4) ? QString::number(status.I32(kSuccessCount)) : kMissingText;
    view.failCount =
        status.Has(kFailCount, 4) ? QString::number(status.I32(kFailCount)) : kMissingText;
    // Without these bytes the hints stay empty rather than showing kMissingText.
    if (status.Has(kSuccessTime, 6))
        view.successHint = DateTimeOrMissing(status.At(kSuccessTime), true);
    if (status.Has(kFailTime, 6)) view.failHint = DateTimeOrMissing(status.At(kFailTime), true);

    // The size follows the layout: with weight, each counter is an 8-byte double and a 6-byte time
    // (offsets 0, 14, 28); without it, a 4-byte count and a 6-byte time (0, 10, 20).
    const TByteView counters{snapshot.counters.data(),
                             snapshot.withWeight ? kCountersWithWeight : kCountersWithoutWeight};
    if (snapshot.withWeight) {
        view.difference = FloatText(counters.Double(0));
        view.differenceTime = DateTimeOrMissing(counters.At(8), true);
        view.counter1 = FloatText(counters.Double(14));
        view.time1 = DateTimeOrMissing(counters.At(22), true);
        view.counter2 = FloatText(counters.Double(28));
        view.time2 = DateTimeOrMissing(counters.At(36), true);
    } else {
        view.difference = QString::number(counters.U32(0));
        view.differenceTime = DateTimeOrMissing(counters.At(4), true);
        view.counter1 = QString::number(counters.U32(10));
        view.time1 = DateTimeOrMissing(counters.At(14), true);
        view.counter2 = QString::number(counters.U32(20));
        view.time2 = DateTimeOrMissing(counters.At(24), true);
    }

    const TByteView battery{snapshot.battery.data(), kBatteryBlockSize};
    view.batteries[0] = BatteryView(battery, 0);
    view.batteries[1] = BatteryView(battery, 12);

    // Each progress byte is shown only if the reply held it.
    view.pointer = snapshot.progressLength >= 1 ? ProgressText(snapshot.progress[0]) : kMissingText;
    view.pointerPrev =
        snapshot.progressLength >= 2 ? ProgressText(snapshot.progress[1]) : kMissingText;
    return view;
}
