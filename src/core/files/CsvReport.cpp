#include "core/files/CsvReport.h"

#include "core/files/AtomicFile.h"
#include "core/files/SpreadsheetReport.h"

namespace {

TCsvStyle& CsvStyleInUse() {
    static TCsvStyle style;
    return style;
}

} // namespace

TCsvStyle CsvStyleFor(const QString& languageCode, QChar separator) {
    const bool russian = languageCode == u"ru";
    TCsvStyle style;
    style.separator = !separator.isNull() ? separator : russian ? u';' : u',';
    style.decimal = russian && style.separator != u',' ? u',' : u'.';
    return style;
}

std::optional<QChar> CsvSeparatorFromText(const QString& text) {
    const QString word = text.trimmed().toLower();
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
    if (text.isEmpty() || !formulaStarts.contains(text.front()) || SheetNumber(text)) return text;
    return QLatin1Char('\'') + text;
}

QString CsvRecord(const QStringList& cells, int columns, const TCsvStyle& style) {
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0) line += style.separator;
        const QString cell = c < cells.size() ? cells[c].trimmed() : QString();
        QString text = cell;
        if (style.decimal == u'.' || !SheetNumber(cell))
            text = CsvCellText(cell);
        else
            text.replace(u'.', style.decimal);
        line += CsvField(text, style.separator);
    }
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
        for (int c = 0; c < columns; ++c)
            cells << table.Cell(r, c);
        text += CsvRecord(cells, columns, style);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

TReportResult WriteCsvReport(const TReportTable& table, const QString& path,
                             const TCsvStyle& style) {
    return SaveFileAtomically(path, BuildCsvReport(table, style));
}
