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
