#pragma once
// Writes journal records on a thread of its own, so that no operation ever waits for the
// journal. A record that cannot be written is kept (in the spool, else in memory) and written
// with the next one; each failure is told once through a notice. At the end the journal is
// waited for a few seconds at most: what it has not taken by then waits in the spool, and a
// record that neither takes is told as lost.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"

#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// How long the end of a run waits for its journal, in all.
inline constexpr int kJournalFinishMs = 5000;

struct TJournalNotice {
    enum class Kind {
        NotWritten, // the journal did not take the records; the spool did
        MovedAside, // a damaged journal file was moved aside
        Held,       // neither the journal nor the spool took them: held for the next try
        Lost,       // at the end, neither took the record: it is gone
        Pending,    // at the end, the journal had not taken the record in time: it is spooled
        SetAside    // unreadable lines of the spool were moved to a side file
    } kind = Kind::NotWritten;
    QString journal; // the journal's name as a user reads it
    QString reason;  // NotWritten, Held, Lost: why, in the database's or the system's words
    QString movedTo; // MovedAside, SetAside: where the file or the lines went
    QString record;  // Lost, Pending: which record, as a user tells it; SetAside: how many
};

class TJournalWriter {
public:
    // Called on the writer's thread with each notice; may be empty.
    using TNoticeSink = std::function<void(const TJournalNotice&)>;

    TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink = {});
    // Finishes, unless Finish was called.
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // Queues the record and returns at once.
    void Submit(TJournalRecord record);
    // Waits until every record submitted so far has been tried, at most timeoutMs; false when
    // the time ran out.
    bool WaitIdle(int timeoutMs);
    // Writes what waits and stops the thread, within timeoutMs in all: what the journal has not
    // taken by then goes to the spool (a Pending notice each) or, when the spool cannot take
    // it either, is lost (a Lost notice each). Records submitted later are never written.
    void Finish(int timeoutMs = kJournalFinishMs);
    // The notices since the last call, oldest first.
    QList<TJournalNotice> TakeNotices();
    const TJournalLocation& Location() const { return location; }

private:
    void Loop();
    using TClock = std::chrono::steady_clock;
    static bool Past(const std::atomic<TClock::rep>& deadline);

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
    // Set by Finish: when the journal is given up, and when the spool is.
    std::atomic<TClock::rep> storeDeadline{TClock::time_point::max().time_since_epoch().count()};
    std::atomic<TClock::rep> spoolDeadline{TClock::time_point::max().time_since_epoch().count()};
    std::thread thread;
};

// The notice as the information line and standard error show it, in the current language.
QString JournalNoticeText(const TJournalNotice& notice);
// A record as a notice names it: its operation, its module and its start.
QString JournalRecordName(const TJournalRecord& record);
