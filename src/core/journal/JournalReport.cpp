/*
 * Turns journal records into a report table. JournalReportColumns fixes the column order;
 * JournalReportRow asks JournalFieldText for each column's text, and JournalReport takes the
 * headers from JournalFieldCaption in that same order, so headers and rows line up by position.
 * Times are shown in local time to the second, and durations in seconds with one decimal.
 */
#include "core/journal/JournalReport.h"

#include "core/files/FileTexts.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalTexts.h"
#include "core/journal/JournalWriter.h"

#include <QDateTime>

// The milliseconds are read as UTC and converted to the machine's local zone before formatting, so
// the same record reads differently on machines in different zones.
QString JournalTimeText(qint64 utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC)
        .toLocalTime()
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

const TextDef& JournalFieldCaption(TJournalField field) {
    switch (field) {
    case TJournalField::Operation:
        return kJournalOperationText;
    case TJournalField::Started:
        return kJournalStartedText;
    case TJournalField::Ended:
        return kJournalEndedText;
    case TJournalField::Duration:
        return kJournalDurationText;
    case TJournalField::Result:
        return kJournalResultText;
    case TJournalField::Code:
        return kJournalCodeText;
    case TJournalField::Frames:
        return kJournalFramesText;
    case TJournalField::Repeats:
        return kJournalRepeatsText;
    case TJournalField::Origin:
        return kJournalOriginText;
    case TJournalField::Port:
        return kJournalPortText;
    case TJournalField::Line:
        return kJournalLineText;
    case TJournalField::DeviceId:
        return kJournalDeviceIdText;
    case TJournalField::Firmware:
        return kJournalFirmwareText;
    case TJournalField::Serial:
        return kJournalSerialText;
    case TJournalField::NetAddress:
        return kJournalNetAddressText;
    case TJournalField::UserId:
        return kJournalUserIdText;
    }
    // Reached only for a value outside the enum; falling back to the operation caption means a
    // reference is still returned.
    return kJournalOperationText;
}

QString JournalFieldText(const TJournalRecord& r, TJournalField field) {
    switch (field) {
    case TJournalField::Operation:
        return ShownOperationName(r);
    case TJournalField::Started:
        return JournalTimeText(r.startedMs);
    case TJournalField::Ended:
        return JournalTimeText(r.endedMs);
    case TJournalField::Duration:
        // Milliseconds become seconds with one decimal: 1234 ms gives "1.2".
        return QString::number(double(r.DurationMs()) / 1000.0, 'f', 1);
    case TJournalField::Result:
        return ShownResultText(r);
    case TJournalField::Code:
        return QString::number(r.resultCode);
    case TJournalField::Frames:
        return QString::number(r.framesSent);
    case TJournalField::Repeats:
        return QString::number(r.repeatedAttempts);
    case TJournalField::Origin:
        return Tr(r.origin == TJournalOrigin::CommandLine ? kJournalCommandLineText
                                                          : kJournalWindowText);
    case TJournalField::Port:
        return r.port;
    case TJournalField::Line:
        return ShownLineSettings(r);
    case TJournalField::DeviceId:
        return r.deviceId;
    case TJournalField::Firmware:
        return r.firmwareVersion;
    case TJournalField::Serial:
        return r.serialNumber;
    case TJournalField::NetAddress:
        return r.netAddress;
    case TJournalField::UserId:
        return r.userId;
    }
    return QString();
}

const QList<TJournalField>& JournalReportColumns() {
    using F = TJournalField;
    // Started comes first and Ended is not shown. Reordering this list moves both the headers and
    // every row, since both read it.
    static const QList<F> columns = {F::Started,    F::Operation, F::Origin,   F::Port,
                                     F::Line,       F::DeviceId,  F::Firmware, F::Serial,
                                     F::NetAddress, F::UserId,    F::Result,   F::Code,
                                     F::Duration,   F::Frames,    F::Repeats};
    return columns;
}

QStringList JournalReportRow(const TJournalRecord& record) {
    QStringList row;
    for (const TJournalField column : JournalReportColumns())
        row << JournalFieldText(record, column);
    return row;
}

TReportTable JournalReport(const QList<TJournalRecord>& records) {
    TReportTable table;
    // The records of one module (a filter by serial number) say which in the title.
    QString serial = records.isEmpty() ? QString() : records.first().serialNumber;
    // Any record with a different serial, an empty one included, clears it. The title therefore
    // names a module only when all records share one non-empty serial, and an empty list names
    // none.
    for (const TJournalRecord& r : records)
        if (r.serialNumber != serial) serial.clear();
    table.title = TitleWithModule(
        Tr(kJournalTitleText),
        serial.isEmpty() ? QString() : Tr(kMainFormReportModuleText).arg(serial), QString());
    for (const TJournalField column : JournalReportColumns())
        table.headers << Tr(JournalFieldCaption(column));
    // The firmware column's index (6 in the current order) is marked as a text column; indexOf
    // would give -1 if Firmware were dropped from the columns.
    table.textColumns << int(JournalReportColumns().indexOf(TJournalField::Firmware));
    for (const TJournalRecord& r : records)
        table.rows << JournalReportRow(r);
    return table;
}
