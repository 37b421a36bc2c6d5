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
