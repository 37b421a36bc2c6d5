// The journal's store and writer on both databases: what goes in comes out, the filters, the
// schema's version, several processes at once, a damaged file and a journal that cannot be
// written.

#include "LockedJournal.h"
#include "TestJournal.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kDay = 24LL * 3600 * 1000;

// A writer on the heap, as the program keeps it: ThreadSanitizer loses the order of a mutex
// that a new object takes over at a stack address reused from the last one.
struct TWriterOnHeap : std::unique_ptr<TJournalWriter> {
    TWriterOnHeap(const TJournalLocation& location, const QString& spool)
        : std::unique_ptr<TJournalWriter>(std::make_unique<TJournalWriter>(location, spool)) {}
};
constexpr qint64 kStart = 1'780'000'000'000LL; // a day in 2026

class JournalStoreTest : public ::testing::TestWithParam<TBackend> {
protected:
    TTestJournal journal{GetParam()};
};

TEST_P(JournalStoreTest, WhatGoesInComesOutNewestFirstAndOnce) {
    KVT_NEED_JOURNAL(journal);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    const TJournalRecord older = SampleRecord(kStart, QStringLiteral("SN0001"));
    TJournalRecord newer = SampleRecord(kStart + 5000, QStringLiteral("SN0002"), 11, -3);
    newer.origin = TJournalOrigin::Window;
    newer.configuration.clear();
    ASSERT_TRUE(store.Add({older, newer})) << store.Error().toStdString();
    // Sent again (a spool taken twice): stored once.
    ASSERT_TRUE(store.Add({older})) << store.Error().toStdString();

    const auto list = store.Find({});
    ASSERT_TRUE(list.has_value()) << store.Error().toStdString();
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).uid, newer.uid);
    EXPECT_EQ(list->at(1).uid, older.uid);
    // The list leaves the large texts out; the record has everything.
    EXPECT_TRUE(list->at(1).configuration.isEmpty());
    const auto whole = store.Record(list->at(1).id);
    ASSERT_TRUE(whole.has_value()) << store.Error().toStdString();
    TJournalRecord expected = older;
    expected.id = whole->id;
    EXPECT_EQ(*whole, expected);
    EXPECT_EQ(store.Record(list->at(0).id)->origin, TJournalOrigin::Window);
}

TEST_P(JournalStoreTest, FiltersTakeWhatTheyName) {
    KVT_NEED_JOURNAL(journal);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    TJournalRecord byDevice = SampleRecord(kStart + 2 * kDay, QString(), 3);
    byDevice.deviceId = QStringLiteral("0A0B");
    ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1")),
                           SampleRecord(kStart + kDay, QStringLiteral("SN2"), 1, -7),
                           SampleRecord(kStart + kDay + 60000, QStringLiteral("SN1"), 11), byDevice,
                           SampleRecord(kStart + 3 * kDay, QStringLiteral("SN10"))}));
    struct TCase {
        const char* what;
        TJournalFilter filter;
        std::vector<qint64> starts; // newest first
    };
    TJournalFilter serial;
    serial.serialOrDevice = QStringLiteral("SN1"); // not SN10
    TJournalFilter device;
    device.serialOrDevice = QStringLiteral("0A0B");
    TJournalFilter day;
    day.sinceMs = kStart + kDay;
    day.untilMs = kStart + 2 * kDay; // the end is left out
    TJournalFilter since;
    since.sinceMs = kStart + 2 * kDay;
    TJournalFilter operation;
    operation.operation = 11;
    TJournalFilter failed;
    failed.outcome = TJournalFilter::Outcome::Failed;
    TJournalFilter succeeded;
    succeeded.outcome = TJournalFilter::Outcome::Succeeded;
    succeeded.serialOrDevice = QStringLiteral("SN2");
    TJournalFilter newest;
    newest.limit = 2;
    const TCase cases[] = {
        {"serial", serial, {kStart + kDay + 60000, kStart}},
        {"device ID", device, {kStart + 2 * kDay}},
        {"one day", day, {kStart + kDay + 60000, kStart + kDay}},
        {"since", since, {kStart + 3 * kDay, kStart + 2 * kDay}},
        {"operation", operation, {kStart + kDay + 60000}},
        {"failed", failed, {kStart + kDay}},
        {"succeeded of a failed module", succeeded, {}},
        {"newest two", newest, {kStart + 3 * kDay, kStart + 2 * kDay}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = store.Find(c.filter);
        ASSERT_TRUE(found.has_value()) << store.Error().toStdString();
        std::vector<qint64> starts;
        for (const TJournalRecord& r : *found)
            starts.push_back(r.startedMs);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST_P(JournalStoreTest, KeepsItsSchemaVersionAndRefusesANewerOne) {
    KVT_NEED_JOURNAL(journal);
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    }
    {
        // Opened again: nothing migrated twice, nothing lost.
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        EXPECT_EQ(store.Find({})->size(), 1);
    }
    // A journal a newer program has changed is not written into.
    {
        const QString connection = QStringLiteral("schema-bump");
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(GetParam() == TBackend::Sqlite ? QStringLiteral("QSQLITE")
                                                                         : QStringLiteral("QPSQL"),
                                          connection);
            db.setDatabaseName(GetParam() == TBackend::Sqlite ? journal.name
                                                              : journal.location.database);
            db.setHostName(journal.location.host);
            db.setPort(journal.location.port);
            db.setUserName(journal.location.user);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE journal_schema SET version = 99")));
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    TJournalStore store;
    EXPECT_FALSE(store.Open(journal.location));
    EXPECT_TRUE(store.Error().contains(QStringLiteral("newer version")))
        << store.Error().toStdString();
}

TEST_P(JournalStoreTest, SeveralProcessesWritingAtOnceLoseNothing) {
    KVT_NEED_JOURNAL(journal);
    constexpr int kProcesses = 3;
    constexpr int kEach = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KVT_SPOOL"), journal.dir.filePath(QStringLiteral("spool")));
    for (int i = 0; i < kProcesses; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(KVT_JOURNAL_WRITER),
                       {journal.name, QString::number(kEach), QStringLiteral("W%1").arg(i)});
        writers.push_back(std::move(process));
    }
    for (auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    const auto all = store.Find({});
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), kProcesses * kEach);
    QSet<QString> uids;
    for (const TJournalRecord& r : *all)
        uids.insert(r.uid);
    EXPECT_EQ(uids.size(), kProcesses * kEach);
    for (int i = 0; i < kProcesses; ++i) {
        TJournalFilter mine;
        mine.serialOrDevice = QStringLiteral("W%1").arg(i);
        EXPECT_EQ(store.Find(mine)->size(), kEach);
    }
}

TEST_P(JournalStoreTest, AJournalThatCannotBeWrittenKeepsTheRecordForTheNextWrite) {
    KVT_NEED_JOURNAL(journal);
    const QString spool = journal.dir.filePath(QStringLiteral("spool"));
    // A journal that is not there to be written: a SQLite file whose folder is a file, a
    // server database that does not exist.
    TJournalLocation broken = journal.location;
    QFile blocker(journal.dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    if (GetParam() == TBackend::Sqlite)
        broken.path = blocker.fileName() + QStringLiteral("/journal.sqlite");
    else
        broken.database = journal.location.database + QStringLiteral("_missing");
    const TJournalRecord first = SampleRecord(kStart, QStringLiteral("SN1"));
    {
        TWriterOnHeap heap(broken, spool);
        TJournalWriter& writer = *heap;
        writer.Submit(first);
        ASSERT_TRUE(writer.WaitIdle(60000));
        const QList<TJournalNotice> notices = writer.TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::NotWritten);
        EXPECT_EQ(notices.at(0).journal, broken.Display());
        EXPECT_FALSE(notices.at(0).reason.isEmpty());
        const QString text = JournalNoticeText(notices.at(0));
        EXPECT_TRUE(text.startsWith(QStringLiteral("The journal could not be written (")))
            << text.toStdString();
    }
    // Kept where the next process finds it.
    EXPECT_EQ(TJournalSpool(spool, broken.Key()).Count(), 1);

    // The journal mended: the next record takes the kept one with it, oldest first. (The same
    // spool serves a server that is back.)
    if (GetParam() == TBackend::Postgres) return;
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    const TJournalRecord second = SampleRecord(kStart + 1000, QStringLiteral("SN1"));
    {
        TWriterOnHeap heap(broken, spool);
        TJournalWriter& writer = *heap;
        writer.Submit(second);
        ASSERT_TRUE(writer.WaitIdle(60000));
        EXPECT_TRUE(writer.TakeNotices().isEmpty());
    }
    EXPECT_EQ(TJournalSpool(spool, broken.Key()).Count(), 0);
    TJournalStore store;
    ASSERT_TRUE(store.Open(broken));
    const auto all = store.Find({});
    ASSERT_EQ(all->size(), 2);
    EXPECT_EQ(all->at(0).uid, second.uid);
    EXPECT_EQ(all->at(1).uid, first.uid);
}

// A restarted round reads its writes back: every record with a round digest, oldest first, the
// failed ones marked, each with the identity the module held before it.
TEST_P(JournalStoreTest, RoundWritesComeBackFailedOnesMarked) {
    KVT_NEED_JOURNAL(journal);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
    TJournalRecord written = SampleRecord(kStart + 2000, QStringLiteral("10000001"), 1);
    written.roundDigest = QStringLiteral("aa;20000001;11");
    TJournalRecord failed = SampleRecord(kStart + 1000, QStringLiteral("10000002"), 1, -7);
    failed.roundDigest = QStringLiteral("bb;20000002;12");
    failed.netAddress = QStringLiteral("2");
    const TJournalRecord plain = SampleRecord(kStart + 3000, QStringLiteral("10000003"), 1);
    const TJournalRecord plainFailed = SampleRecord(kStart, QStringLiteral("10000004"), 1, -7);
    ASSERT_TRUE(store.Add({written, failed, plain, plainFailed})) << store.Error().toStdString();

    const auto writes = store.RoundDigests();
    ASSERT_TRUE(writes.has_value()) << store.Error().toStdString();
    ASSERT_EQ(writes->size(), 2);
    EXPECT_EQ(writes->at(0).roundDigest, QStringLiteral("bb;20000002;12"));
    EXPECT_EQ(writes->at(0).serialNumber, QStringLiteral("10000002"));
    EXPECT_EQ(writes->at(0).netAddress, QStringLiteral("2"));
    EXPECT_TRUE(writes->at(0).failed);
    EXPECT_EQ(writes->at(1).roundDigest, QStringLiteral("aa;20000001;11"));
    EXPECT_EQ(writes->at(1).serialNumber, QStringLiteral("10000001"));
    EXPECT_EQ(writes->at(1).netAddress, QStringLiteral("7"));
    EXPECT_FALSE(writes->at(1).failed);
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalStoreTest,
                         ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

// One of this program's journals, damaged past its header: what it can be told by is left.
QByteArray DamagedJournal(const QString& path) {
    {
        TJournalStore store;
        EXPECT_TRUE(store.Open(ParseJournalLocation(path).location)) << store.Error().toStdString();
        EXPECT_TRUE(store.Add({SampleRecord(kStart - kDay, QStringLiteral("SN0"))}));
    }
    for (const char* suffix : {"-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix)));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    EXPECT_GT(bytes.size(), 1000);
    bytes.replace(100, bytes.size() - 100, QByteArray(bytes.size() - 100, 'x'));
    file.seek(0);
    file.write(bytes);
    return bytes;
}

TEST(JournalSqliteTest, ADamagedFileIsMovedAsideAndANewJournalStarted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    const QByteArray damaged = DamagedJournal(path);
    const TJournalLocation location = ParseJournalLocation(path).location;
    {
        TWriterOnHeap heap(location, dir.filePath(QStringLiteral("spool")));
        TJournalWriter& writer = *heap;
        writer.Submit(SampleRecord(kStart, QStringLiteral("SN1")));
        ASSERT_TRUE(writer.WaitIdle(60000));
        const QList<TJournalNotice> notices = writer.TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::MovedAside);
        EXPECT_TRUE(notices.at(0).movedTo.startsWith(path + QStringLiteral(".damaged-")));
        // The damaged file is kept as it was, for whoever wants to look into it.
        QFile moved(notices.at(0).movedTo);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), damaged);
        EXPECT_TRUE(JournalNoticeText(notices.at(0)).contains(notices.at(0).movedTo));
    }
    TJournalStore store;
    ASSERT_TRUE(store.Open(location));
    EXPECT_EQ(store.Find({})->size(), 1);
}

// A damaged journal that another process holds is never renamed (renaming a file another
// connection holds corrupts it): the record waits in the spool and the user is told. Once
// nobody holds it, the file goes aside and both records go into the new journal.
TEST(JournalSqliteTest, AJournalAnotherProcessHoldsIsNeverMovedAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    const QByteArray damaged = DamagedJournal(path);
    const TJournalLocation location = ParseJournalLocation(path).location;
    const QString spool = dir.filePath(QStringLiteral("spool"));
    const TJournalRecord first = SampleRecord(kStart, QStringLiteral("SN1"));
    {
        TLockedJournal held(path);
        ASSERT_TRUE(held.Locked());
        TWriterOnHeap heap(location, spool);
        heap->Submit(first);
        ASSERT_TRUE(heap->WaitIdle(60000));
        const QList<TJournalNotice> notices = heap->TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::NotWritten);
        heap->Finish();
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files),
                  QStringList());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);
        EXPECT_EQ(TJournalSpool(spool, location.Key()).Count(), 1);
    }
    {
        TWriterOnHeap heap(location, spool);
        heap->Submit(SampleRecord(kStart + 1000, QStringLiteral("SN2")));
        ASSERT_TRUE(heap->WaitIdle(60000));
        const QList<TJournalNotice> notices = heap->TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::MovedAside);
    }
    TJournalStore store;
    ASSERT_TRUE(store.Open(location));
    EXPECT_EQ(store.Find({})->size(), 2);
    EXPECT_EQ(TJournalSpool(spool, location.Key()).Count(), 0);
}

// A writer killed while another process holds the journal loses nothing it had submitted:
// each record is in the spool from the moment Submit returns, and once the journal is free a
// later writer puts each into it exactly once.
TEST(JournalSqliteTest, AWriterKilledWhileTheJournalIsHeldLosesNothingSubmitted) {
    TTestJournal journal{TBackend::Sqlite};
    const QString spool = journal.dir.filePath(QStringLiteral("spool"));
    // There already, so that the writer waits on its lock rather than making it.
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN0"))}));
    }
    TLockedJournal held(journal.name);
    ASSERT_TRUE(held.Locked());
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KVT_SPOOL"), spool);
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(KVT_JOURNAL_WRITER),
                 {journal.name, QStringLiteral("6"), QStringLiteral("KILLED"),
                  QStringLiteral("--say-each")});
    QStringList submitted;
    bool all = false;
    while (!all && writer.waitForReadyRead(30000)) {
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine().trimmed());
            if (line == QLatin1String("submitted"))
                all = true;
            else
                submitted << line;
        }
    }
    ASSERT_TRUE(all) << writer.readAllStandardError().toStdString();
    ASSERT_EQ(submitted.size(), 6);
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(30000));

    // The journal took none of them; the spool, as its file holds it, has every one.
    QSet<QString> spooled;
    QFile file(QDir(spool).filePath(journal.location.Key() + QStringLiteral(".jsonl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const auto uid = QJsonDocument::fromJson(line).object().value(QStringLiteral("uid"));
        if (uid.isString()) spooled.insert(uid.toString());
    }
    file.close();
    for (const QString& uid : std::as_const(submitted))
        EXPECT_TRUE(spooled.contains(uid)) << uid.toStdString();

    held.Release();
    {
        TWriterOnHeap next(journal.location, spool);
        next->Submit(SampleRecord(kStart + 1000, QStringLiteral("SN1")));
        ASSERT_TRUE(next->WaitIdle(60000));
        EXPECT_TRUE(next->TakeNotices().isEmpty());
    }
    for (const QString& uid : std::as_const(submitted))
        EXPECT_EQ(journal.RecordCount(QStringLiteral("WHERE uid = '%1'").arg(uid)), 1)
            << uid.toStdString();
    EXPECT_EQ(journal.RecordCount(), 2 + submitted.size());
    EXPECT_FALSE(file.exists());
}

// An intact journal is never moved aside, however its writers meet: the check under the
// exclusive lock finds it sound, or cannot have the lock while another process holds it.
TEST(JournalSqliteTest, AnIntactJournalHeldByAnotherProcessKeepsEveryRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    const TJournalLocation location = ParseJournalLocation(path).location;
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(location));
        QList<TJournalRecord> records;
        for (int i = 0; i < 20; ++i)
            records << SampleRecord(kStart + i, QStringLiteral("SN%1").arg(i));
        ASSERT_TRUE(store.Add(records));
    }
    TLockedJournal held(path);
    ASSERT_TRUE(held.Locked());
    TWriterOnHeap heap(location, dir.filePath(QStringLiteral("spool")));
    heap->Submit(SampleRecord(kStart + 100, QStringLiteral("SN100")));
    heap->Finish();
    held.Release();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files),
              QStringList());
    TJournalStore store;
    ASSERT_TRUE(store.Open(location));
    EXPECT_GE(store.Find({})->size(), 20);
}

// Damage found by a write, the journal held open: told once, not again with the next record.
TEST(JournalSqliteTest, DamageFoundWhileOpenIsToldOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    const TJournalLocation location = ParseJournalLocation(path).location;
    TWriterOnHeap heap(location, dir.filePath(QStringLiteral("spool")));
    TJournalWriter& writer = *heap;
    writer.Submit(SampleRecord(kStart, QStringLiteral("SN1")));
    ASSERT_TRUE(writer.WaitIdle(60000));
    ASSERT_TRUE(writer.TakeNotices().isEmpty());

    // The header stays: it tells the file for a journal of this program.
    for (const QString& file :
         {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        QFile garbage(file);
        ASSERT_TRUE(garbage.open(QIODevice::ReadWrite));
        const int keep = file == path ? 100 : 0;
        garbage.seek(keep);
        garbage.write(QByteArray(int(std::max<qint64>(garbage.size(), 4096)) - keep, 'x'));
    }
    writer.Submit(SampleRecord(kStart + 1000, QStringLiteral("SN2")));
    ASSERT_TRUE(writer.WaitIdle(60000));
    QList<TJournalNotice> notices = writer.TakeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::MovedAside);

    writer.Submit(SampleRecord(kStart + 2000, QStringLiteral("SN3")));
    ASSERT_TRUE(writer.WaitIdle(60000));
    EXPECT_TRUE(writer.TakeNotices().isEmpty());
}

TEST(JournalLocationTest, NamesTakeTheirForms) {
    const TJournalLocationParse off = ParseJournalLocation(QStringLiteral("  "));
    EXPECT_TRUE(off.ok);
    EXPECT_TRUE(off.location.IsOff());
    const TJournalLocationParse file = ParseJournalLocation(QStringLiteral("/tmp/a/j.sqlite"));
    EXPECT_EQ(file.location.kind, TJournalLocation::Kind::Sqlite);
    // On Windows on the working folder's drive.
    EXPECT_EQ(file.location.path, QFileInfo(QStringLiteral("/tmp/a/j.sqlite")).absoluteFilePath());
    const TJournalLocationParse server =
        ParseJournalLocation(QStringLiteral("postgresql://svc@db.example:6543/journal"));
    ASSERT_TRUE(server.ok);
    EXPECT_EQ(server.location.host, QStringLiteral("db.example"));
    EXPECT_EQ(server.location.port, 6543);
    EXPECT_EQ(server.location.user, QStringLiteral("svc"));
    EXPECT_EQ(server.location.database, QStringLiteral("journal"));
    const TJournalLocationParse socket =
        ParseJournalLocation(QStringLiteral("postgresql://svc@/journal?host=/run/pg&port=5433"));
    ASSERT_TRUE(socket.ok);
    EXPECT_EQ(socket.location.host, QStringLiteral("/run/pg"));
    EXPECT_EQ(socket.location.port, 5433);
    // What the messages show reads back as the same journal.
    EXPECT_EQ(ParseJournalLocation(socket.location.Display()).location.Display(),
              socket.location.Display());
    // A password never stands in a setting or on a command line.
    const TJournalLocationParse secret =
        ParseJournalLocation(QStringLiteral("postgresql://svc:hunter2@db/journal"));
    EXPECT_FALSE(secret.ok);
    EXPECT_TRUE(secret.error.contains(QStringLiteral("password")));
    EXPECT_FALSE(ParseJournalLocation(QStringLiteral("postgresql://db.example")).ok);
}

// The name a message shows, given again, names the same journal, whatever its parts hold; an
// ordinary name shows as it always has (its spool's key is made from it).
TEST(JournalLocationTest, TheShownNameNamesTheSameJournal) {
    const char* names[] = {
        "postgresql://svc@[::1]:5433/journal",
        "postgresql://svc@db.example/jour%3Fnal%23x",
        "postgresql://sv%40c%3A1@db.example/journal",
        "postgresql://svc@/journal?host=/run/my%26pg%23x&port=5434",
        "postgresql://svc@/journal?host=db..example",
        "postgresql://svc@db.example/%22journal%20two%22",
    };
    for (const char* name : names) {
        const TJournalLocationParse parse = ParseJournalLocation(QString::fromUtf8(name));
        ASSERT_TRUE(parse.ok) << name;
        const TJournalLocation& l = parse.location;
        const TJournalLocationParse again = ParseJournalLocation(l.Display());
        ASSERT_TRUE(again.ok) << name << " shown as " << l.Display().toStdString();
        const TJournalLocation& a = again.location;
        EXPECT_EQ(a.host, l.host) << name;
        EXPECT_EQ(a.port, l.port) << name;
        EXPECT_EQ(a.user, l.user) << name;
        EXPECT_EQ(a.database, l.database) << name;
    }
    EXPECT_EQ(ParseJournalLocation(QStringLiteral("postgresql://svc@db.example:6543/journal"))
                  .location.Display(),
              QStringLiteral("postgresql://svc@db.example:6543/journal"));
    EXPECT_EQ(ParseJournalLocation(QStringLiteral("postgresql://svc@/journal?host=/run/pg"))
                  .location.Display(),
              QStringLiteral("postgresql://svc@/journal?host=/run/pg&port=5432"));
}

// A port in the query is a port, as one after the host is: 544532 is no server's.
TEST(JournalLocationTest, AQueryPortIsAPort) {
    const QString socket = QStringLiteral("postgresql://svc@/journal?host=/run/pg&port=");
    EXPECT_EQ(ParseJournalLocation(socket + QStringLiteral("65535")).location.port, 65535);
    for (const char* port : {"544532", "65536", "0", "-5432", "pg"}) {
        const TJournalLocationParse parse = ParseJournalLocation(socket + QLatin1String(port));
        EXPECT_FALSE(parse.ok) << port;
        EXPECT_TRUE(parse.error.contains(QStringLiteral("port"))) << port;
    }
    // After the host likewise: shown, port 0 would go in the query and be refused there.
    for (const char* name : {"postgresql://svc@[::1]:0/journal", "postgresql://svc@db:0/journal"}) {
        const TJournalLocationParse parse = ParseJournalLocation(QLatin1String(name));
        EXPECT_FALSE(parse.ok) << name;
        EXPECT_TRUE(parse.error.contains(QStringLiteral("port"))) << name;
    }
}

} // namespace
