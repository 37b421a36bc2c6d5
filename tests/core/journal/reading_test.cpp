// What the journal's store does to the file it is given: a listing only reads (nothing made,
// converted or moved), a file that is no journal is refused and left byte for byte as it was,
// only one of this program's own journals found damaged is moved aside, and a new journal is
// its owner's alone.

#include "TestJournal.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"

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

// Statements run on a SQLite file through a connection of its own, as another program would.
void Sql(const QString& path, const QStringList& statements) {
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

class JournalReadingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

struct TForeignCase {
    const char* what;
    const char* file;
    const char* says;
};

// Files that are no journal: each is refused, by a listing and by a write, and stays as it was.
TEST_F(JournalReadingTest, AFileThatIsNoJournalIsRefusedAndLeftAsItWas) {
    const TForeignCase cases[] = {
        {"a list of modules", "modules.csv", "is not a journal: it is no SQLite database"},
        {"another program's database", "meters.db", "is not a journal: it is a database of"},
        {"another program's damaged database", "broken.db", "not known for a journal"},
        {"a folder", "folder.sqlite", "is a folder, not a journal"},
    };
    WriteAll(Path("modules.csv"), "serial;value\r\n10000002;5\r\n");
    Sql(Path("meters.db"), {QStringLiteral("CREATE TABLE meters (serial TEXT, value INTEGER)"),
                            QStringLiteral("INSERT INTO meters VALUES ('10000002', 5)")});
    WriteAll(Path("broken.db"), QByteArray("SQLite format 3\0", 16) + QByteArray(5000, '\x7f'));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.sqlite")));
    const QStringList files = Files();
    const QString spool = QDir(QDir::tempPath()).filePath(QUuid::createUuid().toString());
    for (const TForeignCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(c.file);
        const QByteArray before = ReadAll(path);
        const TJournalLocation location = ParseJournalLocation(path).location;
        TJournalStore reader;
        EXPECT_FALSE(reader.OpenForReading(location));
        EXPECT_TRUE(reader.Error().contains(QString::fromLatin1(c.says)))
            << reader.Error().toStdString();
        TJournalStore store;
        EXPECT_FALSE(store.Open(location));
        EXPECT_TRUE(store.Error().contains(QString::fromLatin1(c.says)))
            << store.Error().toStdString();
        EXPECT_TRUE(store.MovedAside().isEmpty());
        // The writer keeps the record in the spool, and says why.
        {
            // On the heap, as the program keeps it (ThreadSanitizer and reused stack addresses).
            const auto writer = std::make_unique<TJournalWriter>(location, spool);
            writer->Submit(SampleRecord(kStart, QStringLiteral("SN1")));
            writer->Finish();
            const QList<TJournalNotice> notices = writer->TakeNotices();
            ASSERT_EQ(notices.size(), 1);
            EXPECT_EQ(notices.at(0).kind, TJournalNotice::Kind::NotWritten);
            EXPECT_TRUE(notices.at(0).reason.contains(QString::fromLatin1(c.says)));
        }
        EXPECT_EQ(TJournalSpool(spool, location.Key()).Count(), 1);
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_EQ(Files(), files);
    }
    QDir(spool).removeRecursively();
}

TEST_F(JournalReadingTest, AListingMakesNothingWhereNoJournalIs) {
    TJournalStore store;
    ASSERT_TRUE(store.OpenForReading(ParseJournalLocation(Path("none/journal.sqlite")).location))
        << store.Error().toStdString();
    const auto records = store.Find({});
    ASSERT_TRUE(records.has_value());
    EXPECT_TRUE(records->isEmpty());
    EXPECT_FALSE(store.Record(1).has_value());
    EXPECT_FALSE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    EXPECT_TRUE(Files().isEmpty());
    // A path through a file could never hold a journal: that is no empty journal.
    WriteAll(Path("file"), "text");
    TJournalStore through;
    EXPECT_FALSE(through.OpenForReading(ParseJournalLocation(Path("file/a/j.sqlite")).location));
    EXPECT_TRUE(through.Error().contains(QStringLiteral("is not a folder")))
        << through.Error().toStdString();
}

// A journal of an older program (before write-ahead logging and the header's mark) is listed
// as it is: not a byte of it changes.
TEST_F(JournalReadingTest, AListingConvertsNothing) {
    const QString path = Path("journal.sqlite");
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(ParseJournalLocation(path).location));
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    }
    Sql(path,
        {QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA application_id=0")});
    const QByteArray before = ReadAll(path);
    const QStringList files = Files();
    {
        TJournalStore store;
        ASSERT_TRUE(store.OpenForReading(ParseJournalLocation(path).location))
            << store.Error().toStdString();
        const auto records = store.Find({});
        ASSERT_TRUE(records.has_value()) << store.Error().toStdString();
        ASSERT_EQ(records->size(), 1);
        EXPECT_TRUE(store.Record(records->at(0).id).has_value());
        EXPECT_FALSE(store.Add({SampleRecord(kStart + 1, QStringLiteral("SN2"))}));
    }
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(Files(), files);
    // Written to, it takes this program's ways.
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(ParseJournalLocation(path).location));
        ASSERT_TRUE(store.Add({SampleRecord(kStart + 1, QStringLiteral("SN2"))}));
    }
    const QByteArray after = ReadAll(path);
    EXPECT_EQ(after.mid(68, 4), QByteArray("KVTJ"));
}

TEST_F(JournalReadingTest, AJournalOfANewerSchemaIsListedButNotWritten) {
    const QString path = Path("journal.sqlite");
    const TJournalLocation location = ParseJournalLocation(path).location;
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(location));
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    }
    Sql(path,
        {QStringLiteral("UPDATE journal_schema SET version = %1").arg(kJournalSchemaVersion + 1),
         QStringLiteral("ALTER TABLE journal_records ADD COLUMN later TEXT")});
    TJournalStore reader;
    ASSERT_TRUE(reader.OpenForReading(location)) << reader.Error().toStdString();
    const auto records = reader.Find({});
    ASSERT_TRUE(records.has_value()) << reader.Error().toStdString();
    EXPECT_EQ(records->size(), 1);
    TJournalStore writer;
    EXPECT_FALSE(writer.Open(location));
    EXPECT_TRUE(writer.Error().contains(QStringLiteral("newer"))) << writer.Error().toStdString();
}

// Damage in one of this program's journals: a listing says so and leaves it; a write moves it
// aside and starts anew.
TEST_F(JournalReadingTest, OnlyAWriteMovesADamagedJournalAside) {
    const QString path = Path("journal.sqlite");
    const TJournalLocation location = ParseJournalLocation(path).location;
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(location));
        ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    }
    QByteArray damaged = ReadAll(path);
    damaged.replace(100, damaged.size() - 100, QByteArray(damaged.size() - 100, 'x'));
    WriteAll(path, damaged);
    TJournalStore reader;
    EXPECT_FALSE(reader.OpenForReading(location) && reader.Find({}).has_value());
    EXPECT_TRUE(reader.MovedAside().isEmpty());
    EXPECT_EQ(ReadAll(path), damaged);
    // Nothing moved aside. (SQLite's own side files of a journal in write-ahead-log mode may
    // come with the reading.)
    EXPECT_EQ(Files().filter(QStringLiteral("journal.sqlite")).filter(QStringLiteral(".damaged")),
              QStringList());
    TJournalStore store;
    ASSERT_TRUE(store.Open(location)) << store.Error().toStdString();
    EXPECT_FALSE(store.MovedAside().isEmpty());
    EXPECT_EQ(ReadAll(store.MovedAside()), damaged);
}

TEST_F(JournalReadingTest, ANewJournalIsItsOwnersAlone) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows keeps a user's files from others by the profile folder's access list";
#endif
    const QString path = Path("journal.sqlite");
    TJournalStore store;
    ASSERT_TRUE(store.Open(ParseJournalLocation(path).location));
    ASSERT_TRUE(store.Add({SampleRecord(kStart, QStringLiteral("SN1"))}));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(QFileInfo::exists(path + QLatin1String(suffix)));
        EXPECT_EQ(QFile::permissions(path + QLatin1String(suffix)) & (owner | others), owner);
    }
}

} // namespace
