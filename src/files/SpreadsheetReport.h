#pragma once
// The spreadsheet report's layout: sheet "Отчет", the title in A1 (12 pt, bold, underlined),
// the header row in row 3 in bold, the data from row 4; every used column in text format "@"
// and left-aligned; rows 1 to 3 frozen; each column as wide as its longest text; thin
// continuous lines on every edge and inside line from A3 to the last cell.

#include "ReportResult.h"
#include "ReportTable.h"
#include "Sheet.h"

#include <QString>

inline const QString kReportSheetName = QStringLiteral("Отчет");
inline constexpr int kReportTitleRow = 0;
inline constexpr int kReportHeaderRow = 2;
inline constexpr int kReportFirstDataRow = 3;

// A text's width in characters of the default 10-point font: wider fonts take more room.
double EstimatedTextWidth(const QString& text, const TSheetFont& font);
TSheet BuildReportSheet(const TReportTable& table);

// ".xls" (Excel 97-2003) and ".xlsx" (Excel 2007) reports in the layout above.
TReportResult WriteXlsReport(const TReportTable& table, const QString& path);
TReportResult WriteXlsxReport(const TReportTable& table, const QString& path);
