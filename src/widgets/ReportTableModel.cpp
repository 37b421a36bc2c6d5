/*
 * Read-only model over a TReportTable. SetTable swaps the whole table inside a model reset, and
 * views read cells and headings through the standard model calls, which return display text only.
 */
#include "widgets/ReportTableModel.h"

void TReportTableModel::SetTable(TReportTable value) {
    beginResetModel();
    table = std::move(value);
    endResetModel();
}

int TReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(table.rows.size());
}

int TReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table.ColumnCount();
}

QVariant TReportTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= table.rows.size())
        return QVariant();
    return table.Cell(index.row(), index.column());
}

QVariant TReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // The vertical header numbers rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return table.Header(section);
}
