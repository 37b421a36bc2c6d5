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
    // Dates as ISO 8601 ("2026-12-01 13:45:07"), which no spreadsheet reads as another day;
    // else as Russian spreadsheets read dates ("01.12.2026 13:45:07").
    bool isoDates = true;
};

// The style for a language code ("en", "ru"): Russian takes ";", a decimal comma and its own
// dates, the others ISO 8601 dates. A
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
// A date as the grids and the journal write it ("29-02-2024", "29.02.2024 13:45:07") in the
// style's form; any other text as it is.
QString CsvDateText(const QString& text, const TCsvStyle& style);
// One line of the file, with its line end: `columns` fields, the cells a short row lacks empty;
// the cells of `textColumns` never taken for numbers.
QString CsvRecord(const QStringList& cells, int columns, const TCsvStyle& style,
                  const QList<int>& textColumns = {});
// The report: the header row, then each data row; a row without any text (an empty grid's) is
// left out.
QByteArray BuildCsvReport(const TReportTable& table, const TCsvStyle& style = TCsvStyle());
TReportResult WriteCsvReport(const TReportTable& table, const QString& path,
                             const TCsvStyle& style = TCsvStyle());
