// The journal read page by page on both databases: every record once, newest first, records of
// one moment by the order they were stored, whatever filter is set and wherever a page ends;
// the list indexes added to a journal when it is written, never when it is only read.

#include "TestJournal.h"
#include "core/journal/JournalStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kStart = 1'780'000'000'000LL;

class JournalPagingTest : public ::testing::TestWithParam<TBackend> {
protected:
    TTestJournal journal{GetParam()};
};

// The records as stored, each with the place it was stored in: the list's order is worked out
// from that, not read back from the journal.
struct TStored {
    TJournalRecord record;
    int order = 0;
};

// Forty records over five moments, several at each, stored out of time order: modules SN0 to
// SN3 on devices D0 and D1, operations 0, 3 and 11, every third failed.
std::vector<TStored> Sample() {
    std::vector<TStored> stored;
    for (int i = 0; i < 40; ++i) {
        const qint64 moment = kStart + qint64((i * 7) % 5) * kMinute;
        TJournalRecord r = SampleRecord(moment, QStringLiteral("SN%1").arg(i % 4),
                                        i % 5 == 0 ? 11 : (i % 2 == 0 ? 0 : 3), i % 3 == 0 ? 4 : 0);
        r.deviceId = QStringLiteral("D%1").arg(i % 7 == 0 ? 1 : 0);
        r.uid = QStringLiteral("r%1").arg(i);
        stored.push_back({r, i});
    }
    return stored;
}

// What the journal must list for a filter: the records it takes, newest first, the later stored
// first among those of one moment.
QStringList Expected(const std::vector<TStored>& stored,
                     const std::function<bool(const TJournalRecord&)>& takes) {
    std::vector<TStored> taken;
    for (const TStored& s : stored)
        if (takes(s.record)) taken.push_back(s);
    std::sort(taken.begin(), taken.end(), [](const TStored& a, const TStored& b) {
        if (a.record.startedMs != b.record.startedMs)
            return a.record.startedMs > b.record.startedMs;
        return a.order > b.order;
    });
    QStringList uids;
    for (const TStored& s : taken)
        uids << s.record.uid;
    return uids;
}

// Reads the whole list in pages of `size`, each after the last record of the one before, as the
// window and the exports read it.
std::optional<QStringList> ReadInPages(TJournalStore& store, TJournalFilter filter, int size,
                                       int* pages = nullptr) {
    QStringList uids;
    filter.limit = size;
    for (int page = 1;; ++page) {
        const std::optional<QList<TJournalRecord>> found = store.Find(filter);
        if (!found) return std::nullopt;
        for (const TJournalRecord& r : *found)
            uids << r.uid;
        if (found->size() < size) {
            if (pages) *pages = page;
            return uids;
        }
        filter.after = TJournalKey{found->last().startedMs, found->last().id};
        if (page > 1000) return std::nullopt;
    }
}

TEST_P(JournalPagingTest, PagesListEveryRecordOnceNewestFirstWhateverTheFilter) {
    KVT_NEED_JOURNAL(journal);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    const std::vector<TStored> stored = Sample();
    // One record at a time, so that the ids follow the order of storing.
    for (const TStored& s : stored)
        ASSERT_TRUE(store.Add({s.record})) << store.Error().toStdString();

    const auto filter = [](auto set) {
        TJournalFilter f;
        set(f);
        return f;
    };
    struct TCase {
        const char* what;
        TJournalFilter filter;
        std::function<bool(const TJournalRecord&)> takes;
    };
    const TCase cases[] = {
        {"every record", {}, [](const TJournalRecord&) { return true; }},
        {"serial number", filter([](TJournalFilter& f) { f.serialOrDevice = "SN1"; }),
         [](const TJournalRecord& r) { return r.serialNumber == "SN1"; }},
        {"device ID", filter([](TJournalFilter& f) { f.serialOrDevice = "D1"; }),
         [](const TJournalRecord& r) { return r.deviceId == "D1"; }},
        {"operation", filter([](TJournalFilter& f) { f.operation = 3; }),
         [](const TJournalRecord& r) { return r.operation == 3; }},
        {"succeeded",
         filter([](TJournalFilter& f) { f.outcome = TJournalFilter::Outcome::Succeeded; }),
         [](const TJournalRecord& r) { return r.resultCode == 0; }},
        {"failed", filter([](TJournalFilter& f) { f.outcome = TJournalFilter::Outcome::Failed; }),
         [](const TJournalRecord& r) { return r.resultCode != 0; }},
        {"time span, its end left out", filter([](TJournalFilter& f) {
             f.sinceMs = kStart + kMinute;
             f.untilMs = kStart + 3 * kMinute;
         }),
         [](const TJournalRecord& r) {
             return r.startedMs >= kStart + kMinute && r.startedMs < kStart + 3 * kMinute;
         }},
        {"operation, failed and since", filter([](TJournalFilter& f) {
             f.operation = 0;
             f.outcome = TJournalFilter::Outcome::Failed;
             f.sinceMs = kStart + kMinute;
         }),
         [](const TJournalRecord& r) {
             return r.operation == 0 && r.resultCode != 0 && r.startedMs >= kStart + kMinute;
         }},
        {"serial number and succeeded", filter([](TJournalFilter& f) {
             f.serialOrDevice = "SN2";
             f.outcome = TJournalFilter::Outcome::Succeeded;
         }),
         [](const TJournalRecord& r) { return r.serialNumber == "SN2" && r.resultCode == 0; }},
    };
    for (const TCase& c : cases) {
        const QStringList expected = Expected(stored, c.takes);
        ASSERT_FALSE(expected.isEmpty()) << c.what;
        EXPECT_EQ(store.Count(c.filter), expected.size()) << c.what;
        // Pages of one, of sizes that end inside a moment's records, and one page for all.
        for (const int size : {1, 3, 7, 100}) {
            SCOPED_TRACE(std::string(c.what) + ", pages of " + std::to_string(size));
            const std::optional<QStringList> listed = ReadInPages(store, c.filter, size);
            ASSERT_TRUE(listed.has_value()) << store.Error().toStdString();
            EXPECT_EQ(*listed, expected);
        }
    }
}

TEST_P(JournalPagingTest, RecordsAddedWhileAListIsReadNeverShiftIt) {
    KVT_NEED_JOURNAL(journal);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    ASSERT_TRUE(store.Add({SampleRecord(kStart, "SN1"), SampleRecord(kStart, "SN1"),
                           SampleRecord(kStart + kMinute, "SN1")}));
    TJournalFilter filter;
    filter.lastId = *store.LastId();
    filter.limit = 2;
    const auto first = store.Find(filter);
    ASSERT_TRUE(first && first->size() == 2);
    // A newer record, and one of the moment the page ended at, come in between.
    TJournalRecord late = SampleRecord(kStart, "SN1");
    ASSERT_TRUE(store.Add({SampleRecord(kStart + 2 * kMinute, "SN1"), late}));
    filter.after = TJournalKey{first->last().startedMs, first->last().id};
    const auto second = store.Find(filter);
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 1);
    EXPECT_NE(second->first().uid, late.uid);
    EXPECT_EQ(store.Count(filter), 3);
    filter.lastId = 0;
    EXPECT_EQ(store.Count(filter), 5);
}

// A journal as the program before the list indexes left it: listed as it is, given the indexes
// the first time it is written.
TEST_P(JournalPagingTest, AnOlderJournalIsListedAsItIsAndIndexedWhenWritten) {
    KVT_NEED_JOURNAL(journal);
    const QStringList added = {"journal_records_failed", "journal_records_operation",
                               "journal_records_succeeded"};
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        ASSERT_TRUE(store.Add({SampleRecord(kStart, "SN1", 3, 4), SampleRecord(kStart, "SN2")}));
    }
    for (const QString& index : journal.IndexNames()) {
        if (!index.startsWith(QLatin1String("sqlite_")) &&
            !QStringList({"journal_records_pkey", "journal_records_uid_key",
                          "journal_records_started", "journal_records_serial",
                          "journal_records_device"})
                 .contains(index)) {
            ASSERT_TRUE(journal.Execute(QStringLiteral("DROP INDEX ") + index))
                << index.toStdString();
        }
    }
    const QStringList before = journal.IndexNames();
    for (const QString& index : added)
        ASSERT_FALSE(before.contains(index));
    const auto fileBytes = [this] {
        QFile file(journal.name);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    const QByteArray bytes = fileBytes();
    {
        TJournalStore reader;
        ASSERT_TRUE(reader.OpenForReading(journal.location)) << reader.Error().toStdString();
        TJournalFilter failed;
        failed.outcome = TJournalFilter::Outcome::Failed;
        failed.limit = 1;
        const auto found = reader.Find(failed);
        ASSERT_TRUE(found.has_value()) << reader.Error().toStdString();
        ASSERT_EQ(found->size(), 1);
        EXPECT_EQ(found->first().serialNumber, QStringLiteral("SN1"));
    }
    EXPECT_EQ(journal.IndexNames(), before);
    EXPECT_EQ(fileBytes(), bytes);

    {
        TJournalStore writer;
        ASSERT_TRUE(writer.Open(journal.location)) << writer.Error().toStdString();
    }
    const QStringList after = journal.IndexNames();
    for (const QString& index : added)
        EXPECT_TRUE(after.contains(index)) << index.toStdString();
    if (GetParam() == TBackend::Postgres) {
        for (const char* index : {"journal_records_listed", "journal_records_serial_listed",
                                  "journal_records_device_listed"})
            EXPECT_TRUE(after.contains(QLatin1String(index))) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalPagingTest,
                         ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

} // namespace
