#pragma once
// Writes journal records on a thread of its own, so that no operation ever waits for the
// journal. A record that cannot be written is kept (in the spool, else in memory) and written
// with the next one; each failure is told once through a notice.

#include "JournalLocation.h"
#include "JournalRecord.h"

#include <QList>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct TJournalNotice {
    enum class Kind { NotWritten, MovedAside } kind = Kind::NotWritten;
    QString journal; // the journal's name as a user reads it
    QString reason;  // NotWritten: why, in the database's words
    QString movedTo; // MovedAside: where the damaged file went
};

class TJournalWriter {
public:
    // Called on the writer's thread with each notice; may be empty.
    using TNoticeSink = std::function<void(const TJournalNotice&)>;

    TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink = {});
    // Writes what waits, then stops; records still unwritten stay in the spool.
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // Queues the record and returns at once.
    void Submit(TJournalRecord record);
    // Waits until every record submitted so far has been tried, at most timeoutMs; false when
    // the time ran out.
    bool WaitIdle(int timeoutMs);
    // The notices since the last call, oldest first.
    QList<TJournalNotice> TakeNotices();
    const TJournalLocation& Location() const { return location; }

private:
    void Loop();

    const TJournalLocation location;
    const QString spoolFolder;
    const TNoticeSink sink;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    QList<TJournalRecord> queue;
    QList<TJournalNotice> notices;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

// The notice as the information line and standard error show it, in the current language.
QString JournalNoticeText(const TJournalNotice& notice);
