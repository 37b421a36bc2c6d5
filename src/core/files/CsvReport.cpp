#include "core/files/CsvReport.h"

#include "core/files/AtomicFile.h"
#include "core/files/SpreadsheetReport.h"

QString CsvField(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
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

QByteArray BuildCsvReport(const TReportTable& table) {
    const int columns = table.ColumnCount();
    const auto record = [&](auto cellOf) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line += QLatin1Char(',');
            line += CsvField(CsvCellText(cellOf(c)));
        }
        return line + QStringLiteral("\r\n");
    };
    QString text = record([&](int c) { return table.Header(c); });
    for (int r = 0; r < table.rows.size(); ++r)
        text += record([&](int c) { return table.Cell(r, c); });
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

TReportResult WriteCsvReport(const TReportTable& table, const QString& path) {
    return SaveFileAtomically(path, BuildCsvReport(table));
}
