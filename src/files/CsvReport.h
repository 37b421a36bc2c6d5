#pragma once
// The comma-separated report: UTF-8 with a byte-order mark (so spreadsheet programs read
// Cyrillic), fields quoted as RFC 4180 requires, CR LF line ends. Its rows follow the
// spreadsheet layout: the title, an empty line, the header row, the data rows.

#include "ReportResult.h"
#include "ReportTable.h"

#include <QByteArray>
#include <QString>

// A field as written: quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
QString CsvField(const QString& text);
QByteArray BuildCsvReport(const TReportTable& table);
TReportResult WriteCsvReport(const TReportTable& table, const QString& path);
