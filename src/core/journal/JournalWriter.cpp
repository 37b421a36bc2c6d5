#include "core/journal/JournalWriter.h"

#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalTexts.h"
#include "core/text/TextDef.h"

#include <QStringList>
#include <algorithm>
#include <chrono>

#ifdef Q_OS_WIN
#include <QSqlDatabase>
#endif

TJournalWriter::TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink)
    : location(std::move(location)), spoolFolder(std::move(spoolFolder)), sink(std::move(sink)) {
#ifdef Q_OS_WIN
    // The SQLite driver's DLL is loaded here, before a serial port opens: under Wine its loading
    // in the writer's thread never ended while the port's receive thread ran.
    if (this->location.kind == TJournalLocation::Kind::Sqlite) {
        const QString probe = QStringLiteral("kvt-journal-driver");
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probe);
        QSqlDatabase::removeDatabase(probe);
    }
#endif
    thread = std::thread([this] { Loop(); });
}

namespace {

// Of the time Finish gives, this much is kept for the spool.
constexpr int kSpoolReserveMs = 1000;

} // namespace

TJournalWriter::~TJournalWriter() {
    Finish();
}

void TJournalWriter::Finish(int timeoutMs) {
    if (!thread.joinable()) return;
    const TClock::time_point now = TClock::now();
    spoolDeadline = (now + std::chrono::milliseconds(timeoutMs)).time_since_epoch().count();
    storeDeadline = (now + std::chrono::milliseconds(std::max(0, timeoutMs - kSpoolReserveMs)))
                        .time_since_epoch()
                        .count();
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

bool TJournalWriter::Past(const std::atomic<TClock::rep>& deadline) {
    return TClock::now().time_since_epoch().count() >= deadline.load();
}

void TJournalWriter::Submit(TJournalRecord record) {
    {
        const std::lock_guard lock(mutex);
        queue << std::move(record);
    }
    wake.notify_all();
}

bool TJournalWriter::WaitIdle(int timeoutMs) {
    std::unique_lock lock(mutex);
    // A deadline on the system clock waits in pthread_cond_timedwait, which ThreadSanitizer
    // follows; a steady one goes through pthread_cond_clockwait, which its runtime here does not.
    return idle.wait_until(lock,
                           std::chrono::system_clock::now() + std::chrono::milliseconds(timeoutMs),
                           [this] { return queue.isEmpty() && !busy; });
}

QList<TJournalNotice> TJournalWriter::TakeNotices() {
    const std::lock_guard lock(mutex);
    return std::exchange(notices, {});
}

void TJournalWriter::Loop() {
    // The store's connection belongs to this thread. It is made with the first record, which
    // may load it from its module; a store that cannot be had keeps the records in the spool.
    std::unique_ptr<TJournalDatabase> store;
    QString missing;
    TJournalSpool spool(spoolFolder, location.Key());
    spool.SetGiveUp([this] { return Past(spoolDeadline); });
    QList<TJournalRecord> unspooled; // records neither the journal nor the spool took
    QString lostReason;              // why, the last time
    QString toldMovedAside;
    const auto tell = [this](TJournalNotice notice) {
        notice.journal = location.Display();
        {
            const std::lock_guard lock(mutex);
            notices << notice;
        }
        if (sink) sink(notice);
    };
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
    for (;;) {
        QList<TJournalRecord> batch;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !queue.isEmpty() || stopping; });
            if (queue.isEmpty()) break;
            batch = std::exchange(queue, {});
            busy = true;
        }
        // Opening or any write may find the file damaged and move it aside: told once each.
        if (!store && !Past(storeDeadline)) {
            store = NewJournalDatabase(&missing);
            if (store) store->SetGiveUp([this] { return Past(storeDeadline); });
        }
        const auto tellMovedAside = [&] {
            if (!store || store->MovedAside().isEmpty() || store->MovedAside() == toldMovedAside)
                return;
            toldMovedAside = store->MovedAside();
            tell({TJournalNotice::Kind::MovedAside, {}, {}, toldMovedAside, {}});
        };
        bool written = store && !Past(storeDeadline) && (store->IsOpen() || store->Open(location));
        QString reason = store ? store->Error() : missing;
        tellMovedAside();
        // What waited is older than this batch and goes in first.
        if (written && !spool.Drain([&](const QList<TJournalRecord>& records) {
                const bool added = store->Add(records);
                tellMovedAside();
                return added;
            })) {
            written = false;
            reason = spool.Error().isEmpty() ? store->Error() : spool.Error();
        }
        tellSetAside();
        if (written && !store->Add(unspooled + batch)) {
            written = false;
            reason = store->Error();
        }
        tellMovedAside();
        // Finish may have come while the journal was tried: a journal that did not answer in
        // time then, and what it missed waits in the spool.
        bool finishing = false;
        {
            const std::lock_guard lock(mutex);
            finishing = stopping;
        }
        const bool late = finishing && Past(storeDeadline);
        if (written) {
            unspooled.clear();
        } else {
            if (store) store->Close(); // opened afresh next time: the server may be back
            const QList<TJournalRecord> missed = unspooled + batch;
            if (spool.Append(missed)) {
                unspooled.clear();
                if (late)
                    tellEach(TJournalNotice::Kind::Pending, missed, reason);
                else
                    tell({TJournalNotice::Kind::NotWritten, {}, reason, {}, {}});
            } else {
                unspooled += batch;
                lostReason = reason + QStringLiteral("; ") + spool.Error();
                // Finishing: told as lost below, unless the spool takes them after all.
                if (!finishing) tell({TJournalNotice::Kind::Held, {}, lostReason, {}, {}});
            }
        }
        {
            const std::lock_guard lock(mutex);
            busy = false;
        }
        idle.notify_all();
    }
    if (!unspooled.isEmpty()) {
        if (spool.Append(unspooled))
            tellEach(TJournalNotice::Kind::Pending, unspooled, lostReason);
        else
            tellEach(TJournalNotice::Kind::Lost, unspooled, lostReason);
    }
    {
        const std::lock_guard lock(mutex);
        busy = false;
    }
    idle.notify_all();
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
