#include "core/journal/JournalWriter.h"

#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalTexts.h"
#include "core/text/TextDef.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#ifdef Q_OS_WIN
#include <QSqlDatabase>
#endif

struct TJournalWriter::TShared {
    using TClock = std::chrono::steady_clock;

    TShared(TJournalLocation location, QString spoolFolder, TNoticeSink sink)
        : location(std::move(location)), spoolFolder(std::move(spoolFolder)),
          sink(std::move(sink)) {}

    static bool Past(const std::atomic<TClock::rep>& deadline) {
        return TClock::now().time_since_epoch().count() >= deadline.load();
    }
    // Keeps the notice for TakeNotices and hands it to the sink, unless Finish has given the
    // thread up and told for it.
    void Tell(TJournalNotice notice, bool fromLoop) {
        notice.journal = location.Display();
        {
            const std::lock_guard lock(mutex);
            if (fromLoop && abandoned) return;
            notices << notice;
        }
        if (sink) sink(notice);
    }

    const TJournalLocation location;
    const QString spoolFolder;
    const TNoticeSink sink;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::condition_variable ended;
    // Submitted, not yet taken by the thread; `spooled`: the spool has them already.
    struct TQueued {
        TJournalRecord record;
        bool spooled = false;
    };
    QList<TQueued> queue;
    QList<TJournalNotice> notices;
    bool busy = false;
    bool stopping = false;
    bool done = false; // the loop has ended
    // While the thread waits on the journal: the records it holds, and those of them the spool
    // has already.
    bool inStore = false;
    QList<TJournalRecord> inFlight;
    QSet<QString> inFlightSpooled;
    // Finish gave up the thread and spooled its records: whatever the journal answers later,
    // the thread only ends, without a word and without touching the spool.
    bool abandoned = false;
    // For the watchdog: the store the thread waits in, since when, and whether the wait was
    // ended already.
    std::condition_variable watch;
    TJournalDatabase* store = nullptr;
    TClock::time_point enteredAt;
    bool interrupted = false;
    // Set by Finish: when the journal is given up, and when the spool is.
    std::atomic<TClock::rep> storeDeadline{TClock::time_point::max().time_since_epoch().count()};
    std::atomic<TClock::rep> spoolDeadline{TClock::time_point::max().time_since_epoch().count()};
};

TJournalWriter::TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink)
    : location(location), shared(std::make_shared<TShared>(
                              std::move(location), std::move(spoolFolder), std::move(sink))) {
#ifdef Q_OS_WIN
    // The SQLite driver's DLL is loaded here, before a serial port opens: under Wine its loading
    // in the writer's thread never ended while the port's receive thread ran.
    if (this->location.kind == TJournalLocation::Kind::Sqlite) {
        const QString probe = QStringLiteral("kvt-journal-driver");
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probe);
        QSqlDatabase::removeDatabase(probe);
    }
#endif
    thread = std::thread([shared = shared] { Loop(shared); });
    watchdog = std::thread([shared = shared] { Watch(shared); });
}

void TJournalWriter::Watch(const std::shared_ptr<TShared>& shared) {
    TShared& s = *shared;
    std::unique_lock lock(s.mutex);
    while (!s.done && !s.abandoned) {
        if (!s.inStore || s.interrupted) {
            s.watch.wait(lock);
            continue;
        }
        const auto now = TShared::TClock::now();
        const auto limit =
            std::min(s.enteredAt + std::chrono::milliseconds(kJournalExchangeMs),
                     TShared::TClock::time_point(TShared::TClock::duration(s.storeDeadline)));
        if (now >= limit) {
            s.interrupted = true;
            if (s.store) s.store->Interrupt();
            continue;
        }
        // In short steps, so that a deadline Finish sets meanwhile is heard; on the system
        // clock, as WaitIdle says why.
        s.watch.wait_until(lock, std::chrono::system_clock::now() +
                                     std::min<std::chrono::steady_clock::duration>(
                                         limit - now, std::chrono::milliseconds(100)));
    }
}

namespace {

// Of the time Finish gives, this much is kept for the spool.
constexpr int kSpoolReserveMs = 1000;
// How long Submit waits for the spool's lock before it leaves the record to the thread.
constexpr int kSubmitSpoolMs = 300;
// A thread still in the journal this long after the journal's deadline is held by a call that
// does not give up (a server gone silent mid-statement): it is left to it.
constexpr int kStuckGraceMs = 500;

} // namespace

TJournalWriter::~TJournalWriter() {
    Finish();
}

void TJournalWriter::Finish(int timeoutMs) {
    if (!thread.joinable()) return;
    TShared& s = *shared;
    const auto now = TShared::TClock::now();
    const int storeMs = std::max(0, timeoutMs - kSpoolReserveMs);
    s.spoolDeadline = (now + std::chrono::milliseconds(timeoutMs)).time_since_epoch().count();
    s.storeDeadline = (now + std::chrono::milliseconds(storeMs)).time_since_epoch().count();
    // On the system clock, as WaitIdle says why.
    const auto giveUpAt =
        std::chrono::system_clock::now() + std::chrono::milliseconds(storeMs + kStuckGraceMs);
    QList<TJournalRecord> stuck;
    QSet<QString> spooledAlready;
    {
        std::unique_lock lock(s.mutex);
        s.stopping = true;
        s.wake.notify_all();
        // A thread past the journal's deadline outside the journal is spooling, which gives up
        // at its own deadline; one in the journal is given up.
        if (!s.ended.wait_until(lock, giveUpAt, [&s] { return s.done; }))
            s.ended.wait(lock, [&s] { return s.done || s.inStore; });
        if (!s.done) {
            s.abandoned = true;
            stuck = s.inFlight;
            spooledAlready = s.inFlightSpooled;
            for (const TShared::TQueued& queued : std::exchange(s.queue, {})) {
                stuck << queued.record;
                if (queued.spooled) spooledAlready.insert(queued.record.uid);
            }
        }
    }
    s.watch.notify_all();
    watchdog.join();
    if (!s.abandoned) {
        thread.join();
        return;
    }
    thread.detach();
    TJournalSpool spool(s.spoolFolder, s.location.Key());
    spool.SetGiveUp([&s] { return TShared::Past(s.spoolDeadline); });
    QList<TJournalRecord> unspooled;
    for (const TJournalRecord& record : std::as_const(stuck))
        if (!spooledAlready.contains(record.uid)) unspooled << record;
    const bool spooled = spool.Append(unspooled);
    const QString reason = QStringLiteral("the journal did not answer in time");
    for (const TJournalRecord& record : stuck) {
        const bool kept = spooled || spooledAlready.contains(record.uid);
        s.Tell({kept ? TJournalNotice::Kind::Pending : TJournalNotice::Kind::Lost,
                {},
                kept ? reason : reason + QStringLiteral("; ") + spool.Error(),
                {},
                JournalRecordName(record)},
               false);
    }
    {
        const std::lock_guard lock(s.mutex);
        s.busy = false;
    }
    s.idle.notify_all();
}

void TJournalWriter::Submit(TJournalRecord record) {
    TShared& s = *shared;
    // On disk before anything waits on the journal: a process killed while the journal keeps
    // the thread waiting loses nothing submitted. An idle thread takes the record with its next
    // batch, which it spools before it tries the journal; a busy one may be waiting already, so
    // the record is spooled here. The spool's lock is held only briefly; when it stays held,
    // the thread spools the record with its next batch.
    {
        const std::lock_guard lock(s.mutex);
        if (!s.busy || s.stopping) {
            s.queue << TShared::TQueued{std::move(record), false};
            s.wake.notify_all();
            return;
        }
    }
    TJournalSpool spool(s.spoolFolder, s.location.Key());
    const auto giveUpAt = TShared::TClock::now() + std::chrono::milliseconds(kSubmitSpoolMs);
    spool.SetGiveUp([giveUpAt] { return TShared::TClock::now() >= giveUpAt; });
    const bool spooled = spool.Append({record});
    {
        const std::lock_guard lock(s.mutex);
        s.queue << TShared::TQueued{std::move(record), spooled};
    }
    s.wake.notify_all();
}

bool TJournalWriter::WaitIdle(int timeoutMs) {
    TShared& s = *shared;
    std::unique_lock lock(s.mutex);
    // A deadline on the system clock waits in pthread_cond_timedwait, which ThreadSanitizer
    // follows; a steady one goes through pthread_cond_clockwait, which its runtime here does not.
    return s.idle.wait_until(
        lock, std::chrono::system_clock::now() + std::chrono::milliseconds(timeoutMs),
        [&s] { return s.queue.isEmpty() && !s.busy; });
}

QList<TJournalNotice> TJournalWriter::TakeNotices() {
    const std::lock_guard lock(shared->mutex);
    return std::exchange(shared->notices, {});
}

void TJournalWriter::Loop(const std::shared_ptr<TShared>& shared) {
    TShared& s = *shared;
    const TJournalLocation& location = s.location;
    const auto past = [](const std::atomic<TShared::TClock::rep>& deadline) {
        return TShared::Past(deadline);
    };
    // The store's connection belongs to this thread. It is made with the first record, which
    // may load it from its module; a store that cannot be had keeps the records in the spool.
    std::unique_ptr<TJournalDatabase> store;
    // The watchdog lets go of the store before it goes, however the loop ends.
    struct TForget {
        TShared& s;
        ~TForget() {
            const std::lock_guard lock(s.mutex);
            s.store = nullptr;
        }
    } forget{s};
    QString missing;
    TJournalSpool spool(s.spoolFolder, location.Key());
    spool.SetGiveUp([&] { return past(s.spoolDeadline); });
    QList<TJournalRecord> unspooled; // records neither the journal nor the spool took
    QString lostReason;              // why, the last time
    QString toldMovedAside;
    const auto tell = [&s](TJournalNotice notice) { s.Tell(std::move(notice), true); };
    // Each record by name, for the notices at the end.
    const auto tellEach = [&tell](TJournalNotice::Kind kind, const QList<TJournalRecord>& records,
                                  const QString& reason) {
        for (const TJournalRecord& record : records)
            tell({kind, {}, reason, {}, JournalRecordName(record)});
    };
    const auto tellSetAside = [&] {
        if (spool.SetAside() > 0)
            tell({TJournalNotice::Kind::SetAside,
                  {},
                  {},
                  spool.SideFilePath(),
                  QString::number(spool.SetAside())});
    };
    // Brackets each wait on the journal; false when Finish gave the thread up meanwhile.
    const auto enterStore = [&s](const QList<TJournalRecord>& held, const QSet<QString>& spooled) {
        const std::lock_guard lock(s.mutex);
        s.inStore = true;
        s.inFlight = held;
        s.inFlightSpooled = spooled;
        s.enteredAt = TShared::TClock::now();
        s.interrupted = false;
        s.watch.notify_all();
        return !s.abandoned;
    };
    const auto leaveStore = [&s] {
        const std::lock_guard lock(s.mutex);
        s.inStore = false;
        s.inFlight.clear();
        s.inFlightSpooled.clear();
        s.ended.notify_all();
        return !s.abandoned;
    };
    for (;;) {
        QList<TJournalRecord> batch;
        QSet<QString> own; // of the batch, those the spool has
        QList<TJournalRecord> unspooledNew;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&s] { return !s.queue.isEmpty() || s.stopping; });
            if (s.queue.isEmpty()) break;
            for (TShared::TQueued& queued : std::exchange(s.queue, {})) {
                if (queued.spooled)
                    own.insert(queued.record.uid);
                else
                    unspooledNew << queued.record;
                batch << std::move(queued.record);
            }
            s.busy = true;
        }
        // Opening or any write may find the file damaged and move it aside: told once each.
        if (!store && !past(s.storeDeadline)) {
            store = NewJournalDatabase(&missing);
            if (store) store->SetGiveUp([&] { return past(s.storeDeadline); });
            const std::lock_guard lock(s.mutex);
            s.store = store.get();
        }
        const auto tellMovedAside = [&] {
            if (!store || store->MovedAside().isEmpty() || store->MovedAside() == toldMovedAside)
                return;
            toldMovedAside = store->MovedAside();
            tell({TJournalNotice::Kind::MovedAside, {}, {}, toldMovedAside, {}});
        };
        const QList<TJournalRecord> held = unspooled + batch;
        // What Submit could not spool goes there before the journal is waited for.
        if (const QList<TJournalRecord> toSpool = unspooled + unspooledNew;
            !toSpool.isEmpty() && spool.Append(toSpool)) {
            for (const TJournalRecord& record : toSpool)
                own.insert(record.uid);
            unspooled.clear();
        }
        bool written = store && !past(s.storeDeadline) && enterStore(held, own) &&
                       (store->IsOpen() || store->Open(location));
        if (!leaveStore()) return;
        QString reason = store ? store->Error() : missing;
        tellMovedAside();
        // What waited is older than this batch and goes in first, in one transaction with it;
        // the batch's own lines leave the spool with them.
        bool left = false;
        bool heldAdded = false;
        if (written && !spool.Drain(
                           [&](const QList<TJournalRecord>& records) {
                               // A false answer leaves the spool as it is, to whoever comes next.
                               const bool added =
                                   enterStore(held, own) && store->Add(records + held);
                               left = !leaveStore();
                               tellMovedAside();
                               heldAdded = added && !left;
                               return heldAdded;
                           },
                           own)) {
            written = false;
            reason = spool.Error().isEmpty() ? store->Error() : spool.Error();
        }
        if (left) return;
        tellSetAside();
        if (written && !heldAdded && !(enterStore(held, own) && store->Add(held))) {
            written = false;
            reason = store->Error();
        }
        if (!leaveStore()) return;
        tellMovedAside();
        // Finish may have come while the journal was tried: a journal that did not answer in
        // time then, and what it missed waits in the spool.
        bool finishing = false;
        {
            const std::lock_guard lock(s.mutex);
            finishing = s.stopping;
        }
        const bool late = finishing && past(s.storeDeadline);
        if (written) {
            unspooled.clear();
        } else {
            if (store) store->Close(); // opened afresh next time: the server may be back
            QList<TJournalRecord> missed;
            for (const TJournalRecord& record : held)
                if (!own.contains(record.uid)) missed << record;
            if (spool.Append(missed)) {
                unspooled.clear();
                if (late)
                    tellEach(TJournalNotice::Kind::Pending, held, reason);
                else
                    tell({TJournalNotice::Kind::NotWritten, {}, reason, {}, {}});
            } else {
                unspooled = missed;
                lostReason = reason + QStringLiteral("; ") + spool.Error();
                // Finishing: told as lost below, unless the spool takes them after all.
                if (!finishing) tell({TJournalNotice::Kind::Held, {}, lostReason, {}, {}});
            }
        }
        {
            const std::lock_guard lock(s.mutex);
            s.busy = false;
        }
        s.idle.notify_all();
    }
    if (!unspooled.isEmpty()) {
        if (spool.Append(unspooled))
            tellEach(TJournalNotice::Kind::Pending, unspooled, lostReason);
        else
            tellEach(TJournalNotice::Kind::Lost, unspooled, lostReason);
    }
    {
        const std::lock_guard lock(s.mutex);
        s.busy = false;
        s.done = true;
    }
    s.idle.notify_all();
    s.ended.notify_all();
    s.watch.notify_all();
}

QString JournalRecordName(const TJournalRecord& record) {
    QStringList parts;
    for (const QString& part :
         {ShownOperationName(record),
          record.serialNumber.isEmpty() ? record.deviceId : record.serialNumber,
          record.startedMs != 0 ? JournalTimeText(record.startedMs) : QString()})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(", "));
}

QString JournalNoticeText(const TJournalNotice& notice) {
    switch (notice.kind) {
    case TJournalNotice::Kind::NotWritten:
        break;
    case TJournalNotice::Kind::MovedAside:
        return Tr(kJournalMovedAsideText).arg(notice.movedTo);
    case TJournalNotice::Kind::Held:
        return Tr(kJournalHeldText).arg(notice.journal, notice.reason);
    case TJournalNotice::Kind::Lost:
        return Tr(kJournalLostText).arg(notice.reason, notice.record);
    case TJournalNotice::Kind::Pending:
        return Tr(kJournalPendingText).arg(notice.journal, notice.record);
    case TJournalNotice::Kind::SetAside:
        return Tr(kJournalSetAsideText).arg(notice.record, notice.movedTo);
    }
    return Tr(kJournalNotWrittenText).arg(notice.journal, notice.reason);
}
