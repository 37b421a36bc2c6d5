/*
 * Turns a decoded status view into caption-and-value lines and the event mask into check-list
 * lines. Every row goes through AddLine, which drops empty texts.
 */
#include "app/cli/CliText.h"

#include "core/session/StatusTexts.h"

namespace {

// Joins the row's non-empty texts with blanks; nothing for a row without any.
void AddLine(QStringList& lines, std::initializer_list<QString> texts) {
    QStringList parts;
    for (const QString& text : texts)
        if (!text.isEmpty()) parts << text;
    // Joining only the kept parts leaves no double blanks where a value is empty: a caption with
    // curTime "10:00" and an empty totalTime gives the caption, one blank, then "10:00".
    if (!parts.isEmpty()) lines << parts.join(QLatin1Char(' '));
}

} // namespace

QStringList StatusLines(const TStatusView& v) {
    QStringList lines;
    AddLine(lines, {TrColon(kStateFormCurTimeLabelCaption), v.curTime, v.totalTime});
    AddLine(lines, {TrColon(kStateFormAlarmTimeLabelCaption), v.alarm});
    AddLine(lines, {TrColon(kStateFormActivatedLabelCaption), v.activated});
    AddLine(lines, {TrColon(kStateFormCurStateLabelCaption), v.curState, v.curStateDescr});
    AddLine(lines, {TrColon(kStateFormFailStateLabelCaption), v.failState, v.failStateDescr});
    // One caption and its value a line, so that scripts can pick a field by its caption.
    AddLine(lines, {TrColon(kStateFormSuccessCountLabelCaption), v.successCount});
    AddLine(lines, {QStringLiteral("CSQ:"), v.csq});
    AddLine(lines, {TrColon(kStateFormFailCountLabelCaption), v.failCount});
    AddLine(lines, {QStringLiteral("CGATT:"), v.cgatt});
    AddLine(lines, {Tr(kStateFormCounterLineCaption).arg(1) + u':', v.counter1, v.time1});
    AddLine(lines, {Tr(kStateFormCounterLineCaption).arg(2) + u':', v.counter2, v.time2});
    AddLine(lines, {Tr(kStateFormDifferenceLineCaption) + u':', v.difference, v.differenceTime});
    const TextDef* captions[2] = {&kMainFormBattery1LabelCaption, &kMainFormBattery2LabelCaption};
    for (int i = 0; i < 2; ++i) {
        const TBatteryView& b = v.batteries[size_t(i)];
        // The fixed texts +, the dash, /, = and % are never empty, so the battery row is printed
        // even when all of its values are empty; a missing value only closes up the blanks around
        // it.
        AddLine(lines, {TrColon(*captions[i]), QStringLiteral("+"), b.hour,
                        QString::fromUtf16(u"\u2013"), b.current, QStringLiteral("/"), b.maximum,
                        QStringLiteral("="), b.percent, QStringLiteral("%")});
    }
    return lines;
}

QStringList EventMaskLines(const TArchiveRecords& records) {
    QStringList lines;
    // Kind k reads slot k - 1 of eventMaskSet, so kinds run from 1 to kEventKindCount and the
    // lines come out in kind order.
    for (int kind = 1; kind <= kEventKindCount; ++kind)
        lines << (records.eventMaskSet[size_t(kind - 1)] ? QStringLiteral("[x] ")
                                                         : QStringLiteral("[ ] ")) +
                     EventKindName(kind);
    return lines;
}
