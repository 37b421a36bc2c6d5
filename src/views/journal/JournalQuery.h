#pragma once
// Reads the journal on a thread of its own, so that a slow database (a server far away, a
// locked file) never freezes the window. The thread keeps one store, opened on first use and
// again after a failure. The newest request of each kind wins: answers to older ones are
// dropped, and a request still waiting when a newer one comes is never run.

#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

struct TJournalFound {
    bool ok = false;
    QList<TJournalRecord> records; // newest first, without configuration and archive
    QString error;                 // !ok: why, in the database's words
    bool continued = false;        // a page after an earlier one (the filter's `after` set)
    int limit = 0;                 // the filter's limit: a page this long may have more after it
};

struct TJournalCounted {
    std::optional<qint64> count; // nullopt: the journal could not be read
    QString error;
};

struct TJournalRecordRead {
    std::optional<TJournalRecord> record; // nullopt: missing or unreadable
    QString error;
};

class TJournalQuery : public QObject {
    Q_OBJECT
public:
    explicit TJournalQuery(TJournalLocation location, QObject* parent = nullptr);
    // Waits for a query under way, closes the store on its thread and ends the thread.
    ~TJournalQuery() override;

    // Answers come on this object's thread, through the callbacks below.
    void Find(const TJournalFilter& filter);
    void Record(qint64 id);
    // How many records a filter takes, asked after its first page so that the page comes first.
    void Count(const TJournalFilter& filter);
    // True from a Find until its answer has been handed over.
    bool Finding() const { return finding; }
    bool Counting() const { return counting; }

    std::function<void(const TJournalFound&)> found;
    std::function<void(const TJournalRecordRead&)> recordRead;
    std::function<void(const TJournalCounted&)> counted;

private:
    // Worker thread only.
    TJournalDatabase* OpenStore(QString* error);

    const TJournalLocation location;
    QThread* thread = nullptr;
    QObject* worker = nullptr; // lives on the thread: what requests are queued to
    std::unique_ptr<TJournalDatabase> store;
    std::atomic<int> findTicket{0};
    std::atomic<int> recordTicket{0};
    std::atomic<int> countTicket{0};
    bool finding = false;
    bool counting = false;
};
