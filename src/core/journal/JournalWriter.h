#pragma once
// Writes journal records on a thread of its own, so that no operation ever waits for the
// journal. Each record is in the spool before the journal is waited for, and leaves it once the
// journal has it: a process killed while the journal keeps it waiting loses nothing submitted.
// Only a record the spool cannot take is held in memory, and written with the next one; each
// failure is told once through a notice. At the end the journal is waited for a few seconds at
// most: what it has not taken by then waits in the spool, and a record that neither takes is
// told as lost.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

// How long the end of a run waits for its journal, in all.
inline constexpr int kJournalFinishMs = 5000;
// How long one exchange with the journal may take before it is ended and its records spooled:
// past the server's own statement timeout.
inline constexpr int kJournalExchangeMs = 20000;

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
    // Called with each notice, on the writer's thread, or on Finish's when it tells what it
    // spooled for a journal that did not answer; may be empty.
    using TNoticeSink = std::function<void(const TJournalNotice&)>;

    TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink = {});
    // Finishes, unless Finish was called.
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // Spools the record, queues it and returns: the spool is waited for briefly, the journal
    // never.
    void Submit(TJournalRecord record);
    // Waits until every record submitted so far has been tried, at most timeoutMs; false when
    // the time ran out.
    bool WaitIdle(int timeoutMs);
    // Writes what waits and stops the thread, within timeoutMs in all: what the journal has not
    // taken by then goes to the spool (a Pending notice each) or, when the spool cannot take
    // it either, is lost (a Lost notice each). Records submitted later are never written. A
    // journal that does not answer at all (a server gone silent) does not hold it: the thread
    // is left to its call and its records are spooled from here.
    void Finish(int timeoutMs = kJournalFinishMs);
    // The notices since the last call, oldest first.
    QList<TJournalNotice> TakeNotices();
    const TJournalLocation& Location() const { return location; }

private:
    struct TShared;
    static void Loop(const std::shared_ptr<TShared>& shared);
    // Ends an exchange with the journal that outlasts its deadline (kJournalExchangeMs, or
    // Finish's) where the store can end it: a server gone silent mid-statement.
    static void Watch(const std::shared_ptr<TShared>& shared);

    const TJournalLocation location;
    // What the thread works on. It outlives the writer when Finish leaves a thread that the
    // journal does not let go of.
    const std::shared_ptr<TShared> shared;
    std::thread thread;
    std::thread watchdog;
};

// The notice as the information line and standard error show it, in the current language.
QString JournalNoticeText(const TJournalNotice& notice);
// A record as a notice names it: its operation, its module and its start.
QString JournalRecordName(const TJournalRecord& record);
