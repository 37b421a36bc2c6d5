#pragma once
// The journal record of an operation that has just ended, taken from its session on the thread
// that runs it: the identity the operation read, the configuration of a configuration read or
// write (without its secrets), and the records of an archive read.

#include "core/files/ReportTable.h"
#include "core/journal/JournalRecord.h"
#include "core/link/PortSettings.h"

class TModuleSession;

TJournalRecord OperationRecord(const TModuleSession& session, int operation, int result,
                               const QString& resultText, TJournalOrigin origin);

// An archive read's records as the journal keeps them, and back.
QByteArray ArchiveJson(const TReportTable& table);
TReportTable ArchiveOfJson(const QByteArray& json);
