#pragma once
// A report table (title, headings, rows) as a read-only model, for grids that show many rows:
// the journal's list and an archive read's records.

#include "core/files/ReportTable.h"

#include <QAbstractTableModel>

class TReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TReportTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetTable(TReportTable table);
    const TReportTable& Table() const { return table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    TReportTable table;
};
