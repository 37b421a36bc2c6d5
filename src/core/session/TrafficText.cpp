/*
 * Builds the traffic monitor's text lines: a frame as time, direction, hex bytes and result, or an
 * archive end as a framed count, all sharing one time stamp format and one wording of results.
 */
#include "core/session/TrafficText.h"

#include "core/session/ResultMessage.h"
#include "core/session/TrafficTexts.h"

#include <QDateTime>

QString TrafficResultText(int result, const QString& portName) {
    // Result 0 alone reads OK; every other code goes through ResultMessage with the port name, so
    // the monitor and the information line word failures alike.
    if (result == 0) return Tr(kTrafficOkText);
    // Operation -1: a result code is worded the same for every operation but 0.
    return ResultMessage(-1, result, portName).text;
}

namespace {

// Local time of day with milliseconds, e.g. 14:03:07.045; the date is left out.
QString TimeStamp(int64_t timeMs) {
    return QDateTime::fromMSecsSinceEpoch(timeMs).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

QString TrafficResultLine(int64_t timeMs, int result, const QString& text) {
    return TimeStamp(timeMs) + QStringLiteral(" | %1 %2").arg(result).arg(text);
}

QString TrafficLine(const TTrafficRecord& record, const QString& portName) {
    if (record.kind == TrafficKind::ArchiveEnd)
        return TimeStamp(record.timeMs) + QStringLiteral(" ==== ") +
               Tr(kTrafficArchiveEndText).arg(record.records) + QStringLiteral(" ====");
    QString line = TimeStamp(record.timeMs);
    line += QLatin1Char(' ');
    line +=
        Tr(record.direction == TrafficDirection::Sent ? kTrafficSentText : kTrafficReceivedText);
    line += QLatin1Char(' ');
    // Only the kept bytes are printed; a frame with none shows the no-bytes text instead of an
    // empty gap.
    const int kept = record.Kept();
    if (kept == 0) line += Tr(kTrafficNoBytesText);
    for (int i = 0; i < kept; ++i) {
        if (i > 0) line += QLatin1Char(' ');
        // Bytes in the half-open secret range [from, to) show as **; the rest print as two
        // uppercase hex digits, so byte 10 becomes 0A.
        if (i >= record.secret.from && i < record.secret.to)
            line += QStringLiteral("**");
        else
            line += QStringLiteral("%1").arg(record.bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    // When the frame was longer than what was kept, its full length follows the bytes: a frame of
    // 300 bytes ends with … (300).
    if (record.length > kept) line += QStringLiteral(" … (%1)").arg(record.length);
    line += QStringLiteral(" | %1 %2")
                .arg(record.result)
                .arg(TrafficResultText(record.result, portName));
    return line;
}
