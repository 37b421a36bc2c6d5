#pragma once
// The report writer the Save action calls: the file's extension picks the format.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QString>

enum class TReportFormat { Text, Xls, Xlsx, Csv };

// ".xls", ".xlsx" and ".csv" in any letter case; every other name gives a text report.
TReportFormat ReportFormatOf(const QString& path);

// Writes the report to path (a .csv file in CurrentCsvStyle), replacing any file of that name only
// once the new one is complete. On failure nothing new is left behind and the old file is
// untouched; the caller shows "File not saved".
TReportResult WriteReportFile(const TReportTable& table, const QString& path);
