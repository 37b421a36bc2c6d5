/*
 * Holds the journal records read so far as a flat table whose columns are the journal report's
 * columns, and pages more in when the grid asks. Reset replaces the whole list and clears the
 * wait. fetchMore passes the owner's fetch callback the key of the last record and sets `waiting`.
 * Append ends the wait when the page comes back. Because of this, the grid's repeated canFetchMore
 * calls ask for only one page at a time.
 */
#include "views/journal/JournalListModel.h"

#include "core/journal/JournalReport.h"

TJournalListModel::TJournalListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TJournalListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(records.size());
}

int TJournalListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(JournalReportColumns().size());
}

QVariant TJournalListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records.size() ||
        index.column() >= JournalReportColumns().size())
        return {};
    return JournalFieldText(records[index.row()], JournalReportColumns()[index.column()]);
}

QVariant TJournalListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= JournalReportColumns().size())
        return {};
    return Tr(JournalFieldCaption(JournalReportColumns()[section]));
}

bool TJournalListModel::canFetchMore(const QModelIndex& parent) const {
    // The list must be non-empty, because the next page is keyed by the last record's start and
    // id. An empty list, a last page that was short, or a page still awaited all stop the grid
    // from asking.
    return !parent.isValid() && more && !waiting && !records.isEmpty();
}

void TJournalListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent) || !fetch) return;
    waiting = true;
    fetch(TJournalKey{records.last().startedMs, records.last().id});
}

void TJournalListModel::Reset(const QList<TJournalRecord>& first, bool full) {
    beginResetModel();
    records = first;
    more = full;
    waiting = false;
    endResetModel();
}

void TJournalListModel::Append(const QList<TJournalRecord>& page, bool full) {
    waiting = false;
    more = full;
    // An empty page still ends the wait and records whether more may follow; only the row
    // insertion is skipped.
    if (page.isEmpty()) return;
    beginInsertRows(QModelIndex(), int(records.size()), int(records.size() + page.size() - 1));
    records += page;
    endInsertRows();
}

void TJournalListModel::Retranslate() {
    if (columnCount() == 0) return;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!records.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
