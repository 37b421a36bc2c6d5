// The spool: a line cut short by a process killed mid-append never takes the next record with
// it, a line that cannot be read goes to a side file with its count, and the files are their
// owner's alone.

#include "TestJournal.h"
#include "core/journal/JournalSpool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kStart = 1'780'000'000'000LL;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class JournalSpoolTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString key = QStringLiteral("0123456789abcdef");
    TJournalSpool spool{dir.path(), key};
    QString SpoolPath() const { return dir.filePath(key + QStringLiteral(".jsonl")); }

    // What a drain hands over, by uid; stored only when `take`.
    QStringList Drained(bool take = true) {
        QStringList uids;
        const bool drained = spool.Drain([&](const QList<TJournalRecord>& records) {
            for (const TJournalRecord& r : records)
                uids << r.uid;
            return take;
        });
        EXPECT_EQ(drained, take) << spool.Error().toStdString();
        return uids;
    }
};

TEST_F(JournalSpoolTest, ALineCutShortNeverTakesTheNextRecordWithIt) {
    const TJournalRecord first = SampleRecord(kStart, QStringLiteral("SN1"));
    const TJournalRecord cut = SampleRecord(kStart + 1, QStringLiteral("SN2"));
    const TJournalRecord next = SampleRecord(kStart + 2, QStringLiteral("SN3"));
    // A process killed half-way through its line.
    const QByteArray half = RecordJsonLine(cut).left(70);
    WriteAll(SpoolPath(), RecordJsonLine(first) + half);
    ASSERT_TRUE(spool.Append({next})) << spool.Error().toStdString();

    // The journal down: nothing goes, nothing is set aside yet.
    EXPECT_EQ(Drained(false), (QStringList{first.uid, next.uid}));
    EXPECT_EQ(spool.SetAside(), 0);
    EXPECT_FALSE(QFileInfo::exists(spool.SideFilePath()));

    EXPECT_EQ(Drained(), (QStringList{first.uid, next.uid}));
    EXPECT_EQ(spool.SetAside(), 1);
    EXPECT_EQ(ReadAll(spool.SideFilePath()), half + '\n');
    EXPECT_FALSE(QFileInfo::exists(SpoolPath()));
}

TEST_F(JournalSpoolTest, LinesThatAreNoRecordGoToTheSideFileAndAreKeptThere) {
    const TJournalRecord record = SampleRecord(kStart, QStringLiteral("SN1"));
    const QByteArray noRecord = "{\"started\":\"1\"}"; // JSON, but without a uid
    const QByteArray noJson = "\x01\x02 not json";
    WriteAll(SpoolPath(), noRecord + '\n' + RecordJsonLine(record) + noJson + "\n\n");
    EXPECT_EQ(Drained(), QStringList{record.uid});
    EXPECT_EQ(spool.SetAside(), 2);
    // A second lot goes after the first, which stays.
    WriteAll(SpoolPath(), "{\"cut");
    EXPECT_EQ(Drained(), QStringList());
    EXPECT_EQ(spool.SetAside(), 1);
    EXPECT_EQ(ReadAll(spool.SideFilePath()), noRecord + '\n' + noJson + "\n{\"cut\n");
}

// The journal may keep a drain waiting for long: meanwhile another writer (this process's or
// another's) still spools at once, and what it spooled stays when the drained records go. The
// caller's own records, which it holds whole, are not handed over, and go with the rest.
TEST_F(JournalSpoolTest, ADrainWaitingOnTheJournalLetsOthersSpoolAndKeepsWhatTheyAdd) {
    const TJournalRecord older = SampleRecord(kStart, QStringLiteral("SN1"));
    const TJournalRecord mine = SampleRecord(kStart + 1, QStringLiteral("SN2"));
    const TJournalRecord meanwhile = SampleRecord(kStart + 2, QStringLiteral("SN3"));
    ASSERT_TRUE(spool.Append({older, mine}));
    QStringList handed;
    bool appended = false;
    const bool drained = spool.Drain(
        [&](const QList<TJournalRecord>& records) {
            for (const TJournalRecord& r : records)
                handed << r.uid;
            TJournalSpool other(dir.path(), key);
            other.SetGiveUp([] { return true; }); // no waiting for a lock held here
            appended = other.Append({meanwhile});
            return true;
        },
        {mine.uid});
    EXPECT_TRUE(drained) << spool.Error().toStdString();
    EXPECT_EQ(handed, QStringList{older.uid});
    EXPECT_TRUE(appended);
    EXPECT_EQ(ReadAll(SpoolPath()), RecordJsonLine(meanwhile));
#ifndef Q_OS_WIN
    EXPECT_EQ(QFile::permissions(SpoolPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
#endif

    // Not stored: everything stays, own records too.
    ASSERT_TRUE(spool.Append({mine}));
    EXPECT_FALSE(spool.Drain([](const QList<TJournalRecord>&) { return false; }, {mine.uid}));
    EXPECT_EQ(ReadAll(SpoolPath()), RecordJsonLine(meanwhile) + RecordJsonLine(mine));
}

TEST_F(JournalSpoolTest, TheSpoolAndItsSideFileAreTheOwnersAlone) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows keeps a user's files from others by the profile folder's access list";
#endif
    ASSERT_TRUE(spool.Append({SampleRecord(kStart, QStringLiteral("SN1"))}));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(SpoolPath()) & (owner | others), owner);
    {
        QFile file(SpoolPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"cut");
    }
    Drained();
    ASSERT_EQ(spool.SetAside(), 1);
    EXPECT_EQ(QFile::permissions(spool.SideFilePath()) & (owner | others), owner);
}

} // namespace
