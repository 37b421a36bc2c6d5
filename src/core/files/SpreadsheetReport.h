#pragma once
// The spreadsheet report's layout: sheet "Отчет", the title in A1 (12 pt, bold, underlined),
// the header row in row 3 in bold, the data from row 4; every used column in text format "@"
// and left-aligned; rows 1 to 3 frozen; each column as wide as its longest text; thin
// continuous lines on every edge and inside line from A3 to the last cell. The .xlsx report
// keeps the data cells that are numbers as numbers and the dates as dates, shown as the grid
// shows them.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"
#include "core/files/Sheet.h"

#include <QString>
#include <optional>

inline const QString kReportSheetName = QStringLiteral("Отчет");
inline constexpr int kReportTitleRow = 0;
inline constexpr int kReportHeaderRow = 2;
inline constexpr int kReportFirstDataRow = 3;

// A text's width in characters of the default 10-point font: wider fonts take more room.
double EstimatedTextWidth(const QString& text, const TSheetFont& font);
// How the data cells go into the sheet: every one as its text, or the numbers as numbers.
enum class TSheetValues { Texts, Numbers };

// The number a data cell shows: a plain decimal as the grids write them ("42", "-3.455") with
// at most 15 significant digits, so the number shows as the same text. Nothing for any other
// text: dates, "0001" (its zeros would be lost), "1,5", "???".
std::optional<double> SheetNumber(const QString& text);
// The number format that shows such a number as its text: "0", or "0." and a "0" per decimal.
QString SheetNumberFormat(const QString& text);
// A date as the grids write it ("29-02-2024 13:45:07", "29-02-2024") as a spreadsheet date:
// days since 30-12-1899 with the time of day as the fraction, and the format that shows it as
// the same text. Nothing for any other text.
struct TSheetDate {
    double serial;
    QString format;
};
std::optional<TSheetDate> SheetDate(const QString& text);

TSheet BuildReportSheet(const TReportTable& table, TSheetValues values = TSheetValues::Texts);

// ".xls" (Excel 97-2003) and ".xlsx" (Excel 2007) reports in the layout above.
TReportResult WriteXlsReport(const TReportTable& table, const QString& path);
TReportResult WriteXlsxReport(const TReportTable& table, const QString& path);
