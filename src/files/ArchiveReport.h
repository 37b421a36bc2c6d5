#pragma once
// The report tables of the archive records: title, headings and rows as the archive tabs show
// them, in the current language.

#include "ArchiveRecords.h"
#include "ReportTable.h"

// Accumulation archive `kind` (1 daily, 2 monthly, 3 yearly); `weightChecked` is the state of
// the archive's "With pulse weight" box, which the title carries.
TReportTable AccumulationReport(const TArchiveRecords& records, int kind, bool weightChecked);

// The event summary (tag 1) or the event archive (tag 2).
TReportTable EventReport(const TArchiveRecords& records, int tag);
