#pragma once
// A fresh journal for one test, on SQLite (a file in a temporary folder) or on PostgreSQL (a
// database of its own on the server KVT_TEST_POSTGRES names, dropped at the end). test.sh starts
// a throwaway server and names it; without one the PostgreSQL cases are skipped, unless
// KVT_REQUIRE_POSTGRES asks for them.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

enum class TBackend { Sqlite, Postgres };

inline const char* BackendName(TBackend backend) {
    return backend == TBackend::Sqlite ? "SQLite" : "PostgreSQL";
}

class TTestJournal {
public:
    explicit TTestJournal(TBackend backend) : backend(backend) {
        if (backend == TBackend::Sqlite) {
            if (!dir.isValid()) return;
            name = dir.filePath(QStringLiteral("journal.sqlite"));
            location = ParseJournalLocation(name).location;
            ready = true;
            return;
        }
        const QString server = qEnvironmentVariable("KVT_TEST_POSTGRES");
        if (server.isEmpty()) {
            skipReason = "no PostgreSQL server for the tests (KVT_TEST_POSTGRES)";
            return;
        }
        const TJournalLocationParse admin = ParseJournalLocation(server);
        if (!admin.ok) return;
        database = QStringLiteral("kvt_test_") +
                   QUuid::createUuid().toString(QUuid::Id128).left(16).toLower();
        if (!Admin(admin.location, QStringLiteral("CREATE DATABASE ") + database)) return;
        adminLocation = admin.location;
        location = admin.location;
        location.database = database;
        name = location.Display();
        ready = true;
    }

    ~TTestJournal() {
        if (backend == TBackend::Postgres && ready)
            Admin(adminLocation,
                  QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    }

    // True when the journal exists; else the test skips (or fails when PostgreSQL is required).
    bool Ready() const { return ready; }
    QByteArray SkipReason() const { return skipReason; }
    static bool PostgresRequired() { return qEnvironmentVariableIntValue("KVT_REQUIRE_POSTGRES"); }

    // What --journal takes.
    QString name;
    TJournalLocation location;
    QTemporaryDir dir; // SQLite's folder; a scratch folder for PostgreSQL's tests too

    // Every text the journal holds, all rows and columns, for looking for what must not be there.
    QByteArray Everything() const {
        if (backend == TBackend::Sqlite) {
            QByteArray bytes;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                QFile file(name + QLatin1String(suffix));
                if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
            }
            return bytes;
        }
        QByteArray bytes;
        WithConnection(location, [&bytes](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM journal_records"));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    bytes += q.value(i).toString().toUtf8() + '\n';
            return true;
        });
        return bytes;
    }

    // Runs a statement on the journal past the program, as another tool would.
    bool Execute(const QString& statement) const {
        return WithJournal([&statement](QSqlDatabase& db) {
            QSqlQuery q(db);
            return q.exec(statement);
        });
    }

    // How many records the table holds, as another tool counts them; -1 when it cannot.
    qint64 RecordCount(const QString& where = QString()) const {
        qint64 count = -1;
        WithJournal([&count, &where](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM journal_records ") + where) && q.next())
                count = q.value(0).toLongLong();
            return true;
        });
        return count;
    }

    // The names of the indexes on the records' table.
    QStringList IndexNames() const {
        QStringList names;
        WithJournal([&names, this](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.exec(backend == TBackend::Sqlite
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                        "tbl_name = 'journal_records'")
                       : QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = "
                                        "'journal_records'"));
            while (q.next())
                names << q.value(0).toString();
            return true;
        });
        names.sort();
        return names;
    }

private:
    template <typename F> bool WithJournal(F work) const {
        if (backend == TBackend::Postgres) return WithConnection(location, work);
        const QString connection = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(name);
            ok = db.open() && work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    template <typename F> static bool WithConnection(const TJournalLocation& where, F work) {
        const QString connection = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(where.host);
            db.setPort(where.port);
            db.setUserName(where.user);
            db.setDatabaseName(where.database);
            ok = db.open() && work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    static bool Admin(const TJournalLocation& where, const QString& statement) {
        return WithConnection(where, [&statement](QSqlDatabase& db) {
            QSqlQuery q(db);
            return q.exec(statement);
        });
    }

    TBackend backend;
    bool ready = false;
    QByteArray skipReason = "the journal could not be made";
    QString database;
    TJournalLocation adminLocation;
};

// Skips (or fails) a test whose journal could not be made.
#define KVT_NEED_JOURNAL(journal)                                                                  \
    do {                                                                                           \
        if (!(journal).Ready()) {                                                                  \
            if (GetParam() == TBackend::Postgres && !TTestJournal::PostgresRequired())             \
                GTEST_SKIP() << (journal).SkipReason().constData();                                \
            FAIL() << (journal).SkipReason().constData();                                          \
        }                                                                                          \
    } while (false)

// A record as an operation would leave it, with every field set.
inline TJournalRecord SampleRecord(qint64 startedMs, const QString& serial, int operation = 0,
                                   int result = 0) {
    TJournalRecord r;
    r.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.startedMs = startedMs;
    r.endedMs = startedMs + 1234;
    r.operation = operation;
    r.operationName = QStringLiteral("Read config");
    r.origin = TJournalOrigin::CommandLine;
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.lineSettings = QStringLiteral("8E1,2400, read timeout 4000 ms");
    r.deviceId = QStringLiteral("0505");
    r.firmwareVersion = QStringLiteral("1.04");
    r.serialNumber = serial;
    r.netAddress = QStringLiteral("7");
    r.userId = QStringLiteral("Квартира 12");
    r.resultCode = result;
    r.resultText = result == 0 ? QStringLiteral("Reading complete") : QStringLiteral("Timeout");
    r.framesSent = 41;
    r.repeatedAttempts = 2;
    r.configuration = "<?xml version=\"1.0\"?><doc app=\"kvt-nbiot\" id=\"config\"/>";
    r.archive = "{\"title\":\"Daily\",\"headers\":[\"N\"],\"rows\":[[\"1\"]]}";
    return r;
}
