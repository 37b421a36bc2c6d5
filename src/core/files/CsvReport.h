#pragma once
// The comma-separated report: UTF-8 with a byte-order mark (so spreadsheet programs read
// Cyrillic), fields quoted as RFC 4180 requires, CR LF line ends. The separator and the decimal
// mark follow the spreadsheet programs of the user's language: "," and "." in English, ";" and
// "," in Russian, where a spreadsheet takes the comma for the decimal mark. A plain table that
// spreadsheets and scripts import as it is: the header row first, then the data rows; no title.
// A text that a spreadsheet would run as a formula gets a leading "'", so that it shows as the
// text it is; numbers stay numbers.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TCsvStyle {
    QChar separator = u',';
    QChar decimal = u'.'; // in the numbers' cells
};

// The style for a language code ("en", "ru"): Russian takes ";" and a decimal comma. A
// separator chosen by the user (null: none) replaces the language's; a comma chosen keeps the
// decimal point, so that numbers stay whole fields.
TCsvStyle CsvStyleFor(const QString& languageCode, QChar separator = QChar());
// A separator as the setting "Reports/CsvSeparator" and --csv-separator write it: ",", ";" or
// "tab" (also "comma", "semicolon"); nothing for any other text.
std::optional<QChar> CsvSeparatorFromText(const QString& text);
// The style WriteReportFile writes .csv files in; the program sets it from its language and
// settings (the comma style until then).
void SetCsvStyle(const TCsvStyle& style);
TCsvStyle CurrentCsvStyle();

// A field as written: quoted, with quotes doubled, when it holds the separator, a quote, CR or
// LF.
QString CsvField(const QString& text, QChar separator = u',');
// A cell's text as the report writes it before quoting: a text starting with "=", "+", "-", "@",
// a tab or a carriage return gets a leading "'"; a plain decimal number ("-3.5", the grids'
// numbers) is left as it is.
QString CsvCellText(const QString& text);
// One line of the file, with its line end: `columns` fields, the cells a short row lacks empty.
QString CsvRecord(const QStringList& cells, int columns, const TCsvStyle& style);
QByteArray BuildCsvReport(const TReportTable& table, const TCsvStyle& style = TCsvStyle());
TReportResult WriteCsvReport(const TReportTable& table, const QString& path,
                             const TCsvStyle& style = TCsvStyle());
