/*
 * Lays out a report table as a format-free sheet and passes it to the .xls or .xlsx writer. For
 * .xlsx, plain decimals and grid dates become number cells, each with a format that shows its
 * original text; every column is then sized from estimated text widths.
 */
#include "core/files/SpreadsheetReport.h"

#include "core/files/XlsWriter.h"
#include "core/files/XlsxModule.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Room around the longest text, in characters, like a spreadsheet's own fit to contents.
constexpr double kColumnPadding = 2;

// The height a row needs for a font: a 10-point font fits the default 12.75-point row, a
// 12-point title needs 15.75 points.
double RowHeightFor(const TSheetFont& font) {
    const double points = font.heightTwips / 20.0;
    // Points times 1.3125, rounded up to a quarter point: the 12-point title gives 15.75, already
    // a whole quarter.
    return std::ceil(points * 1.3125 * 4) / 4;
}

} // namespace

std::optional<double> SheetNumber(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    // The pattern admits no "+", no leading zeros but a single "0", no exponent and no comma, so
    // "0001", "+5" and "1e3" stay text.
    if (!plain.match(text).hasMatch()) return std::nullopt;
    qsizetype digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    // A zero before the point is no significant digit.
    if (text.startsWith(QLatin1String("0.")) || text.startsWith(QLatin1String("-0."))) --digits;
    if (digits > 15) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString SheetNumberFormat(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) return QStringLiteral("0");
    // "-3.455" has 3 digits after the point and gets "0.000"; "42" gets "0".
    return QStringLiteral("0.") + QString(text.size() - point - 1, QLatin1Char('0'));
}

std::optional<TSheetDate> SheetDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\d{2}-\\d{2}-\\d{4}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const bool withTime = text.size() > 10;
    const QDateTime at =
        withTime ? QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy HH:mm:ss"))
                 : QDateTime(QDate::fromString(text, QStringLiteral("dd-MM-yyyy")), QTime(0, 0));
    // The pattern lets impossible dates such as 31-02-2024 through; Qt then gives an invalid date
    // and the text stays text.
    if (!at.isValid()) return std::nullopt;
    const double days = double(QDate(1899, 12, 30).daysTo(at.date()));
    // Milliseconds are dropped by the integer division. Example: "01-01-1900 12:00:00" is 2 days
    // after 30-12-1899 plus 43200 of 86400 seconds, serial 2.5.
    const double seconds = double(at.time().msecsSinceStartOfDay() / 1000);
    return TSheetDate{days + seconds / 86400.0, withTime ? QStringLiteral("dd-mm-yyyy hh:mm:ss")
                                                         : QStringLiteral("dd-mm-yyyy")};
}

double EstimatedTextWidth(const QString& text, const TSheetFont& font) {
    return double(text.size()) * (font.heightTwips / 200.0) * (font.bold ? 1.1 : 1.0);
}

TSheet BuildReportSheet(const TReportTable& table, TSheetValues values) {
    TSheet sheet;
    sheet.name = kReportSheetName;
    sheet.frozenRows = kReportFirstDataRow;

    TSheetStyle column;
    column.textFormat = true;
    column.hAlign = THorAlign::Left;

    TSheetStyle title = column;
    title.font.heightTwips = 240;
    title.font.bold = true;
    title.font.underline = true;

    TSheetStyle data = column;
    data.borders = BorderAll;
    TSheetStyle header = data;
    header.font.bold = true;

    // Added in this order the four base styles take indices 0 to 3; AddStyle reuses an equal
    // style, so numeric cells with the same format share one index.
    const int columnStyle = sheet.AddStyle(column);
    const int titleStyle = sheet.AddStyle(title);
    const int headerStyle = sheet.AddStyle(header);
    const int dataStyle = sheet.AddStyle(data);

    sheet.SetCell(kReportTitleRow, 0, table.title, titleStyle);
    sheet.rowHeightsPt[kReportTitleRow] = RowHeightFor(title.font);

    const int columns = table.ColumnCount();
    for (int c = 0; c < columns; ++c)
        sheet.SetCell(kReportHeaderRow, c, table.Header(c), headerStyle);
    for (int r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            const QString text = table.Cell(r, c);
            // Only .xlsx asks for Numbers, and textColumns stay text even then; a date is tried
            // only when the text is no number.
            const bool numbers = values == TSheetValues::Numbers && !table.textColumns.contains(c);
            const std::optional<double> number = numbers ? SheetNumber(text) : std::nullopt;
            const std::optional<TSheetDate> date =
                numbers && !number ? SheetDate(text) : std::nullopt;
            if (!number && !date) {
                sheet.SetCell(kReportFirstDataRow + r, c, text, dataStyle);
                continue;
            }
            TSheetStyle numeric = data;
            numeric.textFormat = false;
            numeric.numberFormat = number ? SheetNumberFormat(text) : date->format;
            sheet.SetCell(kReportFirstDataRow + r, c, text, sheet.AddStyle(numeric),
                          number ? number : date->serial);
        }

    // Fit each used column to every text it holds, the title of column A included.
    sheet.columns.assign(size_t(std::max(columns, 1)), TSheetColumn{0, columnStyle});
    for (const auto& [at, cell] : sheet.cells) {
        TSheetColumn& col = sheet.columns[size_t(at.second)];
        // Empty cells do not widen a column, and a bold or larger font widens it more per
        // character: ten characters in the 12-point bold title estimate 10 × 1.2 × 1.1 = 13.2,
        // rounded up to 14, plus padding 16.
        if (!cell.text.isEmpty())
            col.width = std::max(col.width, std::ceil(EstimatedTextWidth(
                                                cell.text, sheet.styles[size_t(cell.style)].font)) +
                                                kColumnPadding);
    }
    return sheet;
}

TReportResult WriteXlsReport(const TReportTable& table, const QString& path) {
    return WriteXlsFile(BuildReportSheet(table), path);
}

TReportResult WriteXlsxReport(const TReportTable& table, const QString& path) {
    return WriteXlsxSheet(BuildReportSheet(table, TSheetValues::Numbers), path);
}
