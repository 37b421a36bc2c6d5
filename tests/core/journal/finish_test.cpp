// The end of a run and the records no one took: a journal another process holds locked is
// waited for a few seconds, not minutes, and what it missed waits in the spool, each record
// named; a record neither the journal nor the spool took is held and written once the journal
// can be written again, or told as lost at the end, never told as kept.

#include "LockedJournal.h"
#ifndef Q_OS_WIN
#include "SilentProxy.h"
#endif
#include "TestJournal.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <future>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kStart = 1'780'000'000'000LL;

// Finish, run where a test can see it hang: false when it has not returned within a minute
// (minutes rather than seconds mean the bound is gone, not that the machine is slow).
bool FinishReturns(TJournalWriter& writer) {
    auto finished = std::async(std::launch::async, [&writer] { writer.Finish(); });
    const bool returned = finished.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    if (!returned) ADD_FAILURE() << "Finish did not return";
    finished.wait();
    return returned;
}

QStringList Serials(const TJournalLocation& location) {
    TJournalStore store;
    EXPECT_TRUE(store.OpenForReading(location)) << store.Error().toStdString();
    QStringList serials;
    for (const TJournalRecord& r : store.Find({}).value_or(QList<TJournalRecord>()))
        serials.prepend(r.serialNumber);
    return serials;
}

class JournalFinishTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    TJournalLocation Location(const char* name) const {
        return ParseJournalLocation(Path(name)).location;
    }
    // A file where a folder is wanted: nothing below it can be made until it goes.
    QString Blocker(const char* name) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
};

TEST_F(JournalFinishTest, AJournalLockedByAnotherProcessIsWaitedForBrieflyAndTheRecordSpooled) {
    const TJournalLocation location = Location("journal.sqlite");
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(location));
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN0"))}));
    }
    const QString spool = Path("spool");
    TLockedJournal locked(location.path);
    ASSERT_TRUE(locked.Locked());
    TJournalRecord record = SampleRecord(kStart + 1000, QStringLiteral("SN1"));
    record.operationName = QStringLiteral("Device status");
    {
        const auto writer = std::make_unique<TJournalWriter>(location, spool);
        writer->Submit(record);
        ASSERT_TRUE(FinishReturns(*writer));
        const QList<TJournalNotice> notices = writer->TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::Pending);
        const QString text = JournalNoticeText(notices.at(0));
        EXPECT_TRUE(text.contains(QStringLiteral("did not answer in time"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Device status, SN1, "))) << text.toStdString();
        EXPECT_TRUE(text.contains(location.Display())) << text.toStdString();
    }
    EXPECT_EQ(TJournalSpool(spool, location.Key()).Count(), 1);

    locked.Release();
    {
        const auto writer = std::make_unique<TJournalWriter>(location, spool);
        writer->Submit(SampleRecord(kStart + 2000, QStringLiteral("SN2")));
        writer->Finish();
        EXPECT_TRUE(writer->TakeNotices().isEmpty());
    }
    EXPECT_EQ(Serials(location), (QStringList{"SN0", "SN1", "SN2"}));
}

// Neither the journal nor the spool can be written: the record is held, never said to be kept,
// and goes in with the next one once the journal can be written again.
TEST_F(JournalFinishTest, ARecordNeitherTookIsWrittenOnceTheJournalCanBe) {
    const QString journalBlocker = Blocker("journal");
    const QString spoolBlocker = Blocker("spool");
    const TJournalLocation location = Location("journal/journal.sqlite");
    const auto writer = std::make_unique<TJournalWriter>(location, Path("spool/pending"));
    writer->Submit(SampleRecord(kStart, QStringLiteral("SN1")));
    ASSERT_TRUE(writer->WaitIdle(60000));
    QList<TJournalNotice> notices = writer->TakeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::Held);
    const QString text = JournalNoticeText(notices.at(0));
    EXPECT_TRUE(text.contains(QStringLiteral("held"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("kept"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("spool"))) << text.toStdString();

    // Still neither: held on, with the next record.
    writer->Submit(SampleRecord(kStart + 1000, QStringLiteral("SN2")));
    ASSERT_TRUE(writer->WaitIdle(60000));
    ASSERT_EQ(writer->TakeNotices().size(), 1);

    ASSERT_TRUE(QFile::remove(journalBlocker));
    writer->Submit(SampleRecord(kStart + 2000, QStringLiteral("SN3")));
    ASSERT_TRUE(writer->WaitIdle(60000));
    EXPECT_TRUE(writer->TakeNotices().isEmpty());
    EXPECT_EQ(Serials(location), (QStringList{"SN1", "SN2", "SN3"}));
    writer->Finish();
    EXPECT_TRUE(writer->TakeNotices().isEmpty());
    EXPECT_TRUE(QFileInfo(spoolBlocker).isFile());
}

// At the end, a record neither took is told as lost, by name and with both reasons.
TEST_F(JournalFinishTest, ARecordNeitherTookAtTheEndIsToldAsLost) {
    Blocker("journal");
    Blocker("spool");
    const auto writer =
        std::make_unique<TJournalWriter>(Location("journal/journal.sqlite"), Path("spool/pending"));
    TJournalRecord record = SampleRecord(kStart, QStringLiteral("SN1"));
    record.operationName = QStringLiteral("Write device settings");
    writer->Submit(record);
    ASSERT_TRUE(FinishReturns(*writer));
    // Tried before Finish came, it was told as held first.
    QList<TJournalNotice> notices = writer->TakeNotices();
    if (notices.size() == 2 && notices.at(0).kind == TJournalNotice::Kind::Held)
        notices.removeFirst();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::Lost);
    const QString text = JournalNoticeText(notices.at(0));
    EXPECT_TRUE(text.startsWith(QStringLiteral("The journal record could not be kept: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Write device settings, SN1, ")))
        << text.toStdString();
    // Named as the platform writes paths (backslashes on Windows).
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Path("spool/pending"))))
        << text.toStdString();
}

// The silent server's cases: a PostgreSQL journal is the Linux build's only.
#ifndef Q_OS_WIN
// A writer killed while a server that went silent keeps it waiting loses nothing it had
// submitted: each record is in the spool, and once the server answers again a later writer puts
// each into the journal exactly once.
TEST_F(JournalFinishTest, AWriterKilledWhileTheServerIsSilentLosesNothingSubmitted) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), "INSERT INTO journal_records");
    ASSERT_NE(proxy.Port(), 0);
    TJournalLocation through = Through(journal.location, proxy);
    const QString spool = Path("spool");
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KVT_SPOOL"), spool);
    writer.setProcessEnvironment(environment);
    writer.start(QStringLiteral(KVT_JOURNAL_WRITER),
                 {through.Display(), QStringLiteral("6"), QStringLiteral("KILLED"),
                  QStringLiteral("--say-each")});
    QStringList submitted;
    bool all = false;
    while (!all && writer.waitForReadyRead(60000)) {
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
    ASSERT_TRUE(proxy.Silenced()) << "the writer never waited on the server";
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(30000));

    // The spool, as its file holds it, has every one.
    QSet<QString> spooled;
    QFile file(QDir(spool).filePath(through.Key() + QStringLiteral(".jsonl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    while (!file.atEnd()) {
        const auto uid =
            QJsonDocument::fromJson(file.readLine()).object().value(QStringLiteral("uid"));
        if (uid.isString()) spooled.insert(uid.toString());
    }
    file.close();
    for (const QString& uid : std::as_const(submitted))
        EXPECT_TRUE(spooled.contains(uid)) << uid.toStdString();

    proxy.Release();
    {
        TJournalWriter next(through, spool);
        next.Submit(SampleRecord(kStart, QStringLiteral("SN1")));
        ASSERT_TRUE(next.WaitIdle(60000));
        EXPECT_TRUE(next.TakeNotices().isEmpty());
    }
    for (const QString& uid : std::as_const(submitted))
        EXPECT_EQ(journal.RecordCount(QStringLiteral("WHERE uid = '%1'").arg(uid)), 1)
            << uid.toStdString();
    EXPECT_EQ(journal.RecordCount(), 1 + submitted.size());
    EXPECT_FALSE(file.exists());
}

// The journal's server through a loopback proxy that goes silent at the record's INSERT: the
// connection stays open, nothing answers, and nothing on the server's side ends the statement.
// Finish still returns, the record waits in the spool, and once the server is back it goes in
// with the next one, once.
TEST_F(JournalFinishTest, AServerGoneSilentMidStatementLeavesTheRecordInTheSpool) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), "INSERT INTO journal_records");
    ASSERT_NE(proxy.Port(), 0);
    TJournalLocation through = Through(journal.location, proxy);
    const QString spool = Path("spool");
    TJournalRecord record = SampleRecord(kStart, QStringLiteral("SN1"));
    record.operationName = QStringLiteral("Read config");
    auto writer = std::make_unique<TJournalWriter>(through, spool);
    writer->Submit(record);
    QElapsedTimer waited;
    waited.start();
    while (!proxy.Silenced() && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(proxy.Silenced()) << "the record's statement never reached the proxy";

    auto finished = std::async(std::launch::async, [&writer] { writer->Finish(); });
    // Returned at all: a bound in minutes, not a measure of speed.
    const bool returned = finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "Finish waits on a silent server";
    if (!returned) proxy.Release(); // the server gone at last lets the old Finish end
    finished.wait();
    const QList<TJournalNotice> notices = writer->TakeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::Pending);
    EXPECT_TRUE(JournalNoticeText(notices.at(0)).contains(QStringLiteral("Read config, SN1, ")))
        << JournalNoticeText(notices.at(0)).toStdString();
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 1);
    EXPECT_EQ(journal.RecordCount(), 0);

    // The server answers again (the old connection dropped): the next record takes the
    // spooled one along, and the thread left waiting adds nothing when its call ends.
    proxy.Release();
    writer.reset();
    {
        TJournalWriter next(through, spool);
        next.Submit(SampleRecord(kStart + 1000, QStringLiteral("SN2")));
        next.Finish();
        for (const TJournalNotice& notice : next.TakeNotices())
            ADD_FAILURE() << JournalNoticeText(notice).toStdString();
    }
    EXPECT_EQ(journal.RecordCount(), 2);
    EXPECT_EQ(journal.RecordCount(QStringLiteral("WHERE uid = '%1'").arg(record.uid)), 1);
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 0);
}

// Long before any end, an exchange with a server gone silent ends at its own deadline: the
// record waits in the spool (not in memory, where it would be lost with the process), the user
// is told, and the records after it are tried afresh.
TEST_F(JournalFinishTest, AnExchangeWithASilentServerEndsAtItsDeadline) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), "INSERT INTO journal_records");
    ASSERT_NE(proxy.Port(), 0);
    TJournalLocation through = Through(journal.location, proxy);
    const QString spool = Path("spool");
    TJournalWriter writer(through, spool);
    writer.Submit(SampleRecord(kStart, QStringLiteral("SN1")));
    // Returned at all: a bound in minutes, not a measure of speed.
    const bool idle = writer.WaitIdle(120000);
    EXPECT_TRUE(idle) << "the exchange with a silent server has no end";
    if (!idle) proxy.Release();
    ASSERT_TRUE(proxy.Silenced());
    const QList<TJournalNotice> notices = writer.TakeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::NotWritten);
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 1);

    proxy.Release();
    writer.Submit(SampleRecord(kStart + 1000, QStringLiteral("SN2")));
    ASSERT_TRUE(writer.WaitIdle(120000));
    for (const TJournalNotice& notice : writer.TakeNotices())
        ADD_FAILURE() << JournalNoticeText(notice).toStdString();
    writer.Finish();
    EXPECT_EQ(journal.RecordCount(), 2);
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 0);
}

// A server silent from the first byte, and a name that lets the connection wait a minute for
// it: nothing can end that wait early, so Finish leaves the thread to it, keeps the record in
// the spool itself and returns.
TEST_F(JournalFinishTest, FinishLeavesAConnectionThatCannotBeEndedToItself) {
    TTestJournal journal(TBackend::Postgres);
    if (!journal.Ready()) {
        if (!TTestJournal::PostgresRequired()) GTEST_SKIP() << journal.SkipReason().constData();
        FAIL() << journal.SkipReason().constData();
    }
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), QByteArray());
    ASSERT_NE(proxy.Port(), 0);
    TJournalLocation through = Through(journal.location, proxy);
    through.options = {{QStringLiteral("connect_timeout"), QStringLiteral("120")}};
    const QString spool = Path("spool");
    auto writer = std::make_unique<TJournalWriter>(through, spool);
    writer->Submit(SampleRecord(kStart, QStringLiteral("SN1")));
    QElapsedTimer waited;
    waited.start();
    while (!proxy.Silenced() && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(proxy.Silenced()) << "the writer never connected";
    auto finished = std::async(std::launch::async, [&writer] { writer->Finish(); });
    // Returned at all: a bound in minutes, not a measure of speed.
    // (The server itself gives up a connection that never starts after a minute.)
    const bool returned = finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "Finish waits on a connection that cannot be ended";
    if (!returned) proxy.Release();
    finished.wait();
    const QList<TJournalNotice> notices = writer->TakeNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::Pending);
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 1);
    // The thread left waiting ends quietly once the server goes, and leaves the spool alone.
    proxy.Release();
    writer.reset();
    QThread::msleep(200);
    EXPECT_EQ(TJournalSpool(spool, through.Key()).Count(), 1);
}

#endif

} // namespace
