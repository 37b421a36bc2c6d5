#pragma once
// The journal's list as the grid shows it: the records read so far, a page at a time, in the
// journal report's columns. The grid asks for the next page as it scrolls to the end
// (canFetchMore, fetchMore); the page is read elsewhere and handed back with Append.

#include "core/journal/JournalRecord.h"
#include "core/journal/JournalStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

class TJournalListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TJournalListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A new list: its first page, and whether a full page came (more may follow).
    void Reset(const QList<TJournalRecord>& first, bool full);
    // The next page; the list ends with a page that is not full.
    void Append(const QList<TJournalRecord>& page, bool full);
    // No page is asked for until the next Reset (a read under way, or one that failed).
    void Hold() { waiting = true; }
    // The texts in the language now chosen.
    void Retranslate();

    const QList<TJournalRecord>& Records() const { return records; }
    // Asked for the page after this record; the answer comes through Append.
    std::function<void(const TJournalKey& after)> fetch;

private:
    QList<TJournalRecord> records;
    bool more = false;    // the last page was full
    bool waiting = false; // a page is asked for and not here yet
};
