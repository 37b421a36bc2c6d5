/*
 * Reads a report table's cells bounds-checked and trimmed, and builds report titles from the
 * captions shown.
 */
#include "core/files/ReportTable.h"

#include <algorithm>

namespace {

QString TrimmedAt(const QStringList& cells, int column) {
    // An index outside the list, negative included, gives an empty text, so callers may ask for
    // any column below ColumnCount even on a short row.
    return column >= 0 && column < cells.size() ? cells.at(column).trimmed() : QString();
}

} // namespace

int TReportTable::ColumnCount() const {
    qsizetype count = headers.size();
    for (const QStringList& row : rows)
        count = std::max(count, row.size());
    return int(count);
}

QString TReportTable::Header(int column) const {
    return TrimmedAt(headers, column);
}

QString TReportTable::Cell(int row, int column) const {
    return row >= 0 && row < rows.size() ? TrimmedAt(rows.at(row), column) : QString();
}

QString AccumulationReportTitle(const QString& tabCaption, const QString& subTabCaption,
                                bool readWithWeight, const QString& weightBoxCaption) {
    // With "Accumulations", "Daily", false and "With pulse weight" this gives "Accumulations -
    // Daily ([ ] With pulse weight)".
    return tabCaption + QStringLiteral(" - ") + subTabCaption + QStringLiteral(" ([") +
           (readWithWeight ? QStringLiteral("v") : QStringLiteral(" ")) + QStringLiteral("] ") +
           weightBoxCaption + QStringLiteral(")");
}

QString EventReportTitle(const QString& tabCaption, const QString& subTabCaption) {
    return tabCaption + QStringLiteral(" - ") + subTabCaption;
}

QString TitleWithModule(const QString& title, const QString& module, const QString& units) {
    QStringList parts;
    if (!module.isEmpty()) parts << module;
    if (!units.isEmpty()) parts << units;
    // An empty module with units "counters in pulses" adds only " - counters in pulses"; with both
    // set they are joined by ", ".
    return parts.isEmpty() ? title
                           : title + QStringLiteral(" - ") + parts.join(QStringLiteral(", "));
}
