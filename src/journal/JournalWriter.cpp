#include "JournalWriter.h"

#include "JournalSpool.h"
#include "JournalStore.h"

#include <chrono>

TJournalWriter::TJournalWriter(TJournalLocation location, QString spoolFolder, TNoticeSink sink)
    : location(std::move(location)), spoolFolder(std::move(spoolFolder)), sink(std::move(sink)) {
    thread = std::thread([this] { Loop(); });
}

TJournalWriter::~TJournalWriter() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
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
    // The store's connection belongs to this thread.
    TJournalStore store;
    TJournalSpool spool(spoolFolder, location.Key());
    QList<TJournalRecord> unspooled; // records neither the journal nor the spool took
    QString toldMovedAside;
    const auto tell = [this](TJournalNotice notice) {
        notice.journal = location.Display();
        {
            const std::lock_guard lock(mutex);
            notices << notice;
        }
        if (sink) sink(notice);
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
        const auto tellMovedAside = [&] {
            if (store.MovedAside().isEmpty() || store.MovedAside() == toldMovedAside) return;
            toldMovedAside = store.MovedAside();
            tell({TJournalNotice::Kind::MovedAside, {}, {}, toldMovedAside});
        };
        bool written = store.IsOpen() || store.Open(location);
        QString reason = store.Error();
        tellMovedAside();
        // What waited is older than this batch and goes in first.
        if (written && !spool.Drain([&](const QList<TJournalRecord>& records) {
                const bool added = store.Add(records);
                tellMovedAside();
                return added;
            })) {
            written = false;
            reason = spool.Error().isEmpty() ? store.Error() : spool.Error();
        }
        if (written && !store.Add(unspooled + batch)) {
            written = false;
            reason = store.Error();
        }
        tellMovedAside();
        if (written) {
            unspooled.clear();
        } else {
            store.Close(); // opened afresh next time: the server may be back
            if (spool.Append(unspooled + batch))
                unspooled.clear();
            else
                unspooled += batch;
            tell({TJournalNotice::Kind::NotWritten, {}, reason, {}});
        }
        {
            const std::lock_guard lock(mutex);
            busy = false;
        }
        idle.notify_all();
    }
    if (!unspooled.isEmpty()) spool.Append(unspooled);
    {
        const std::lock_guard lock(mutex);
        busy = false;
    }
    idle.notify_all();
}
