/*
 * Turns journal records into a report table: a localised title, fifteen localised headings, and
 * one row of fifteen texts per record in the same order. Times appear in local time, and durations
 * in seconds with one decimal. Also gives the localised text of a journal notice.
 */
#include "JournalReport.h"

#include "JournalTexts.h"
#include "JournalWriter.h"

#include <QDateTime>

// The UTC instant is shifted to the machine's time zone before formatting: 0 ms in a UTC+3 zone
// gives "01.01.1970 03:00:00".
QString JournalTimeText(qint64 utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC)
        .toLocalTime()
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

TReportTable JournalReport(const QList<TJournalRecord>& records) {
    TReportTable table;
    table.title = Tr(kJournalTitleText);
    // The order of these headings must match the order of the fields in each row below.
    for (const TextDef* heading :
         {&kJournalStartedText, &kJournalOperationText, &kJournalOriginText, &kJournalPortText,
          &kJournalLineText, &kJournalDeviceIdText, &kJournalFirmwareText, &kJournalSerialText,
          &kJournalNetAddressText, &kJournalUserIdText, &kJournalResultText, &kJournalCodeText,
          &kJournalDurationText, &kJournalFramesText, &kJournalRepeatsText})
        table.headers << Tr(*heading);
    for (const TJournalRecord& r : records) {
        table.rows << QStringList{JournalTimeText(r.startedMs),
                                  r.operationName,
                                  Tr(r.origin == TJournalOrigin::CommandLine
                                         ? kJournalCommandLineText
                                         : kJournalWindowText),
                                  r.port,
                                  r.lineSettings,
                                  r.deviceId,
                                  r.firmwareVersion,
                                  r.serialNumber,
                                  r.netAddress,
                                  r.userId,
                                  r.resultText,
                                  QString::number(r.resultCode),
                                  QString::number(double(r.DurationMs()) / 1000.0, 'f', 1),
                                  QString::number(r.framesSent),
                                  QString::number(r.repeatedAttempts)};
    }
    return table;
}

QString JournalNoticeText(const TJournalNotice& notice) {
    // Only MovedAside uses movedTo; every other kind fills the not-written text with the journal's
    // name and the reason.
    if (notice.kind == TJournalNotice::Kind::MovedAside)
        return Tr(kJournalMovedAsideText).arg(notice.movedTo);
    return Tr(kJournalNotWrittenText).arg(notice.journal, notice.reason);
}
