#pragma once
// The comma-separated report: UTF-8 with a byte-order mark (so spreadsheet programs read
// Cyrillic), fields quoted as RFC 4180 requires, CR LF line ends. A plain table that
// spreadsheets and scripts import as it is: the header row first, then the data rows; no title.

#include "ReportResult.h"
#include "ReportTable.h"

#include <QByteArray>
#include <QString>

// A field as written: quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
QString CsvField(const QString& text);
QByteArray BuildCsvReport(const TReportTable& table);
TReportResult WriteCsvReport(const TReportTable& table, const QString& path);
