#pragma once
// The journal's records as a report table, for the journal view, its exports and the command
// line: one row per record, times in local time.

#include "core/files/ReportTable.h"
#include "core/journal/JournalRecord.h"
#include "core/text/TextDef.h"

#include <QList>

// The fields of a record that the journal's views show, each with its caption and its text.
enum class TJournalField {
    Operation,
    Started,
    Ended,
    Duration,
    Result,
    Code,
    Frames,
    Repeats,
    Origin,
    Port,
    Line,
    DeviceId,
    Firmware,
    Serial,
    NetAddress,
    UserId
};
const TextDef& JournalFieldCaption(TJournalField field);
QString JournalFieldText(const TJournalRecord& record, TJournalField field);

// The report's columns, in order, and one record's row in them.
const QList<TJournalField>& JournalReportColumns();
QStringList JournalReportRow(const TJournalRecord& record);
TReportTable JournalReport(const QList<TJournalRecord>& records);

// A record's start as the journal shows it: local time, "dd.MM.yyyy HH:mm:ss".
QString JournalTimeText(qint64 utcMs);
