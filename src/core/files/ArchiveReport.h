#pragma once
// The report tables of the archive records: title, headings and rows as the archive tabs show
// them, in the current language.

#include "core/files/ReportTable.h"
#include "core/session/ArchiveRecords.h"

// Accumulation archive `kind` (1 daily, 2 monthly, 3 yearly). The title's "With pulse weight"
// mark is the form the records were read in, whatever the box shows now.
TReportTable AccumulationReport(const TArchiveRecords& records, int kind);

// The event summary (tag 1) or the event archive (tag 2).
TReportTable EventReport(const TArchiveRecords& records, int tag);
