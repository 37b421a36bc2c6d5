/*
 * Renders a report table as a boxed plain-text table in UTF-16 code units, low byte first, and
 * saves it whole through SaveFileAtomically. Column widths come from the longest trimmed cell; the
 * border and row builders are exposed so the streamed writer draws the same layout.
 */
#include "core/files/TextReport.h"

#include "core/files/AtomicFile.h"

#include <algorithm>
#include <vector>

namespace {

// Width of each column: its longest text in UTF-16 code units plus 3, so the longest text is
// followed by one blank before the next "|".
std::vector<qsizetype> ColumnWidths(const TReportTable& table) {
    std::vector<qsizetype> widths(size_t(table.ColumnCount()), 0);
    for (int c = 0; c < int(widths.size()); ++c) {
        qsizetype longest = table.Header(c).size();
        for (int r = 0; r < table.rows.size(); ++r)
            longest = std::max(longest, table.Cell(r, c).size());
        // Example: longest text "Total" (5) gives width 8, so its cell is "| Total " and the
        // border segment "+-------" is just as long.
        widths[size_t(c)] = longest + 3;
    }
    return widths;
}

QString BorderLine(const std::vector<qsizetype>& widths, QChar fill) {
    QString line = QStringLiteral("+");
    for (qsizetype w : widths)
        line += QString(w - 1, fill) + QLatin1Char('+');
    return line;
}

template <typename CellOf> QString RowLine(const std::vector<qsizetype>& widths, CellOf cellOf) {
    QString line;
    for (int c = 0; c < int(widths.size()); ++c) {
        const QString text = cellOf(c);
        // Each cell fills exactly its width: "| ", the text, then blanks for the rest, so the text
        // must be no longer than the width less 2.
        line += QStringLiteral("| ") + text + QString(widths[size_t(c)] - 2 - text.size(), ' ');
    }
    return line + QLatin1Char('|');
}

} // namespace

QString TextReportBorder(const std::vector<qsizetype>& widths, QChar fill) {
    return BorderLine(widths, fill);
}

QString TextReportRow(const std::vector<qsizetype>& widths, const QStringList& cells) {
    return RowLine(widths,
                   [&](int c) { return c < cells.size() ? cells[c].trimmed() : QString(); });
}

QByteArray TextReportBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar ch : text) {
        const char16_t unit = ch.unicode();
        // Low byte first for each UTF-16 code unit; a character outside the basic plane is already
        // two units in QString and comes out as four bytes.
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
    return bytes;
}

QStringList BuildTextReportLines(const TReportTable& table) {
    const std::vector<qsizetype> widths = ColumnWidths(table);
    QStringList lines;
    lines << table.title << QString() << BorderLine(widths, '-')
          << RowLine(widths, [&](int c) { return table.Header(c); }) << BorderLine(widths, '=');
    for (int r = 0; r < table.rows.size(); ++r)
        lines << RowLine(widths, [&](int c) { return table.Cell(r, c); });
    lines << BorderLine(widths, '-');
    return lines;
}

QByteArray BuildTextReport(const TReportTable& table) {
    QString text;
    for (const QString& line : BuildTextReportLines(table))
        text += line + QStringLiteral("\r\n");
    // Every line, the last included, ends in CR LF, and the same two leading bytes as the streamed
    // text writer's come before the text.
    return QByteArray("\xFF\xFE") + TextReportBytes(text);
}

TReportResult WriteTextReport(const TReportTable& table, const QString& path) {
    return SaveFileAtomically(path, BuildTextReport(table));
}
