#pragma once
// The comma-separated report: UTF-8 with a byte-order mark (so spreadsheet programs read
// Cyrillic), fields quoted as RFC 4180 requires, CR LF line ends. A plain table that
// spreadsheets and scripts import as it is: the header row first, then the data rows; no title.
// A text that a spreadsheet would run as a formula gets a leading "'", so that it shows as the
// text it is; numbers stay numbers.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QByteArray>
#include <QString>

// A field as written: quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
QString CsvField(const QString& text);
// A cell's text as the report writes it before quoting: a text starting with "=", "+", "-", "@",
// a tab or a carriage return gets a leading "'"; a plain decimal number ("-3.5", the grids'
// numbers) is left as it is.
QString CsvCellText(const QString& text);
QByteArray BuildCsvReport(const TReportTable& table);
TReportResult WriteCsvReport(const TReportTable& table, const QString& path);
