/*
 * Turns a report table into CSV text. BuildCsvReport writes the header row and each non-blank data
 * row through CsvRecord, which rewrites dates, switches the decimal mark in numeric cells or
 * guards formula-like text, and then quotes the field. A single process-wide style lives in a
 * function-local static: SetCsvStyle replaces it and CurrentCsvStyle returns a copy.
 * WriteCsvReport hands the bytes to SaveFileAtomically.
 */
#include "core/files/CsvReport.h"

#include "core/files/AtomicFile.h"
#include "core/files/SpreadsheetReport.h"

#include <QDate>

namespace {

TCsvStyle& CsvStyleInUse() {
    // Default-constructed on first use, so it holds the comma, point and ISO-date style until
    // SetCsvStyle is called.
    static TCsvStyle style;
    return style;
}

} // namespace

TCsvStyle CsvStyleFor(const QString& languageCode, QChar separator) {
    const bool russian = languageCode == u"ru";
    TCsvStyle style;
    // ("ru", none) gives ';', ',' and dd.MM.yyyy dates; ("ru", ',') gives ',', '.' and dd.MM.yyyy
    // dates; ("en", ';') gives ';', '.' and ISO dates.
    style.separator = !separator.isNull() ? separator : russian ? u';' : u',';
    style.decimal = russian && style.separator != u',' ? u',' : u'.';
    style.isoDates = !russian;
    return style;
}

std::optional<QChar> CsvSeparatorFromText(const QString& text) {
    const QString word = text.trimmed().toLower();
    // The symbols are matched against the untrimmed text, because trimming would strip a tab to
    // nothing; the word forms are trimmed and case-folded.
    if (text == u"," || word == u"comma") return QChar(u',');
    if (text == u";" || word == u"semicolon") return QChar(u';');
    if (text == u"\t" || word == u"tab") return QChar(u'\t');
    return std::nullopt;
}

void SetCsvStyle(const TCsvStyle& style) {
    CsvStyleInUse() = style;
}

TCsvStyle CurrentCsvStyle() {
    return CsvStyleInUse();
}

QString CsvField(const QString& text, QChar separator) {
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote) return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString CsvCellText(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // "=SUM(A1)" becomes "'=SUM(A1)", while "-3.5" passes because SheetNumber accepts it; an empty
    // text is returned as it is.
    if (text.isEmpty() || !formulaStarts.contains(text.front()) || SheetNumber(text)) return text;
    return QLatin1Char('\'') + text;
}

QString CsvDateText(const QString& text, const TCsvStyle& style) {
    // dd-MM-yyyy or dd.MM.yyyy, then " HH:mm:ss" or nothing.
    if (text.size() != 10 && text.size() != 19) return text;
    if (text.size() == 19 && (text[10] != u' ' || text[13] != u':' || text[16] != u':'))
        return text;
    const QChar mark = text[2];
    if ((mark != u'-' && mark != u'.') || text[5] != mark) return text;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!text[i].isDigit()) return text;
    // A well-formed but impossible day such as 31-02-2024 fails isValid and is kept unchanged; for
    // a 19-character text, the time part is appended without further checks.
    const QDate date = QDate::fromString(
        text.left(10), mark == u'-' ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid()) return text;
    return date.toString(style.isoDates ? QStringLiteral("yyyy-MM-dd")
                                        : QStringLiteral("dd.MM.yyyy")) +
           text.mid(10);
}

QString CsvRecord(const QStringList& cells, int columns, const TCsvStyle& style,
                  const QList<int>& textColumns) {
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0) line += style.separator;
        // Cells are trimmed, cells missing from a short row become empty, and the date rewrite
        // runs before the number test.
        const QString cell = CsvDateText(c < cells.size() ? cells[c].trimmed() : QString(), style);
        QString text = cell;
        // A text column's "1.04" keeps its point: it is a version, not a number.
        if (textColumns.contains(c) || style.decimal == u'.' || !SheetNumber(cell))
            text = CsvCellText(cell);
        else
            text.replace(u'.', style.decimal);
        line += CsvField(text, style.separator);
    }
    // Every record ends in CR LF, including the last one.
    return line + QStringLiteral("\r\n");
}

QByteArray BuildCsvReport(const TReportTable& table, const TCsvStyle& style) {
    const int columns = table.ColumnCount();
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << table.Header(c);
    QString text = CsvRecord(headers, columns, style);
    for (int r = 0; r < table.rows.size(); ++r) {
        QStringList cells;
        bool blank = true;
        for (int c = 0; c < columns; ++c) {
            cells << table.Cell(r, c);
            // A row counts as blank only when every raw cell is empty; a cell of spaces keeps the
            // row, even though that cell is later written empty.
            blank = blank && cells.last().isEmpty();
        }
        if (!blank) text += CsvRecord(cells, columns, style, table.textColumns);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

TReportResult WriteCsvReport(const TReportTable& table, const QString& path,
                             const TCsvStyle& style) {
    return SaveFileAtomically(path, BuildCsvReport(table, style));
}
