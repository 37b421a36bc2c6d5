#pragma once
// The journal's records as a report table, for the journal view, its exports and the command
// line: one row per record, times in local time.

#include "JournalRecord.h"
#include "ReportTable.h"

#include <QList>

TReportTable JournalReport(const QList<TJournalRecord>& records);

// A record's start as the journal shows it: local time, "dd.MM.yyyy HH:mm:ss".
QString JournalTimeText(qint64 utcMs);
