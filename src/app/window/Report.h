#pragma once
// The report of the archive grid in front: the session's records of the archive the window shows,
// written by the report writers (the file's extension picks the format).

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QString>

class QTableWidget;
class TMainForm;

// The grid in front on the Accumulations or Events tab; null on any other tab and on the Masks
// sub-tab, which has no report.
QTableWidget* ReportGridInFront(const TMainForm& form);

// Title, headings and rows of the archive in front; false when there is none.
bool ReportTableInFront(const TMainForm& form, TReportTable* table);

// Writes the report of the grid in front to path with the hourglass cursor shown; on an
// accumulation sub-tab a .png or .svg name gets the picture of its chart. Without a
// grid in front nothing is written and the result is Ok; on failure the old file is left as it
// was and the caller shows "File not saved".
TReportResult WriteReport(TMainForm& form, const QString& path);
