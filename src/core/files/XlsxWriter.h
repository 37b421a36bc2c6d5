#pragma once
// Excel 2007 workbook (.xlsx) writer for the same sheet description, through libxlsxwriter.

#include "core/files/ReportResult.h"
#include "core/files/Sheet.h"

#include <QByteArray>
#include <QString>

inline constexpr int kXlsxMaxRows = 1048576;
inline constexpr int kXlsxMaxColumns = 16384;

TReportResult BuildXlsxWorkbook(const TSheet& sheet, QByteArray* file);
// Replaces the file at path; a failure leaves nothing new behind and any old file as it was.
TReportResult WriteXlsxFile(const TSheet& sheet, const QString& path);

// The report's layout (SpreadsheetReport.h) written row by row in the library's constant-memory
// mode: each row goes to a scratch file as it comes, so memory stays the same for any number of
// rows.
TReportResult WriteXlsxReportStream(const struct TReportSource& source, const QString& path);
