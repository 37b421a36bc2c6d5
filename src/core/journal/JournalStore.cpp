#include "core/journal/JournalStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <thread>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#include <sys/socket.h>
#endif

namespace {

// The columns of a record, in the order Add binds them and Find reads them.
constexpr const char* kListColumns =
    "id, uid, started_ms, ended_ms, operation, operation_name, origin, port, line_settings, "
    "device_id, firmware_version, serial_number, net_address, user_id, result_code, "
    "result_text, frames_sent, repeated_attempts";

QString RecordsTable(bool postgres) {
    const QString id = postgres ? QStringLiteral("id BIGSERIAL PRIMARY KEY")
                                : QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
    return QStringLiteral("CREATE TABLE journal_records (%1, "
                          "uid VARCHAR(64) NOT NULL UNIQUE, "
                          "started_ms BIGINT NOT NULL, ended_ms BIGINT NOT NULL, "
                          "duration_ms BIGINT NOT NULL, "
                          "operation INTEGER NOT NULL, operation_name TEXT NOT NULL, "
                          "origin VARCHAR(16) NOT NULL, "
                          "port TEXT NOT NULL, line_settings TEXT NOT NULL, "
                          "device_id TEXT NOT NULL, firmware_version TEXT NOT NULL, "
                          "serial_number TEXT NOT NULL, net_address TEXT NOT NULL, "
                          "user_id TEXT NOT NULL, "
                          "result_code INTEGER NOT NULL, result_text TEXT NOT NULL, "
                          "frames_sent INTEGER NOT NULL, repeated_attempts INTEGER NOT NULL, "
                          "configuration TEXT NOT NULL, archive TEXT NOT NULL)")
        .arg(id);
}

// Migration n takes the schema from version n - 1 to n.
QStringList Migration(int version, bool postgres) {
    switch (version) {
    case 1:
        return {RecordsTable(postgres),
                QStringLiteral("CREATE INDEX journal_records_started ON journal_records "
                               "(started_ms)"),
                QStringLiteral("CREATE INDEX journal_records_serial ON journal_records "
                               "(serial_number, started_ms)"),
                QStringLiteral("CREATE INDEX journal_records_device ON journal_records "
                               "(device_id, started_ms)")};
    case 2:
        // Records made before it have none: they never mark a commissioning row as done.
        return {QStringLiteral("ALTER TABLE journal_records ADD COLUMN round_digest TEXT NOT NULL "
                               "DEFAULT ''")};
    default:
        return {};
    }
}

// The indexes a list needs to find its first page at once, whichever filter is set: each ends in
// the start and the id, the list's order. Added to any journal opened for writing, whatever made
// it: they change nothing a program reads, so the schema's version stays. SQLite keeps the id at
// the end of every index anyway, so there the first three of the first version serve already.
struct TListIndex {
    const char* name;
    const char* columns;
    const char* where; // a partial index: only the rows this takes
    bool postgresOnly;
};
constexpr TListIndex kListIndexes[] = {
    {"journal_records_listed", "started_ms, id", nullptr, true},
    {"journal_records_serial_listed", "serial_number, started_ms, id", nullptr, true},
    {"journal_records_device_listed", "device_id, started_ms, id", nullptr, true},
    {"journal_records_operation", "operation, started_ms, id", nullptr, false},
    {"journal_records_succeeded", "started_ms, id", "result_code = 0", false},
    {"journal_records_failed", "started_ms, id", "result_code <> 0", false},
};

TJournalRecord ListRecord(const QSqlQuery& q) {
    TJournalRecord r;
    r.id = q.value(0).toLongLong();
    r.uid = q.value(1).toString();
    r.startedMs = q.value(2).toLongLong();
    r.endedMs = q.value(3).toLongLong();
    r.operation = q.value(4).toInt();
    r.operationName = q.value(5).toString();
    r.origin = OriginOfName(q.value(6).toString());
    r.port = q.value(7).toString();
    r.lineSettings = q.value(8).toString();
    r.deviceId = q.value(9).toString();
    r.firmwareVersion = q.value(10).toString();
    r.serialNumber = q.value(11).toString();
    r.netAddress = q.value(12).toString();
    r.userId = q.value(13).toString();
    r.resultCode = q.value(14).toInt();
    r.resultText = q.value(15).toString();
    r.framesSent = q.value(16).toInt();
    r.repeatedAttempts = q.value(17).toInt();
    return r;
}

// SQLite's own codes for a file that is not a sound database: SQLITE_CORRUPT, SQLITE_NOTADB.
bool SaysDamaged(const QSqlError& sqlError) {
    const QString code = sqlError.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// SQLITE_BUSY, SQLITE_LOCKED: another connection holds what this one needs. SQLite answers so at
// once, without its busy timeout, where waiting could deadlock (two new journals switching to
// write-ahead logging at once, say).
bool SaysBusy(const QSqlError& sqlError) {
    const QString code = sqlError.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

// SQLite's own wait for a lock is kept short, so that a caller that gives up is heard soon; a
// journal another process holds busy is tried again this often (some 14 s in all) before the
// failure counts.
constexpr int kBusyTimeoutMs = 250;
constexpr int kBusyAttempts = 40;
constexpr auto kBusyPause = std::chrono::milliseconds(100);

// libpq's parameters as Qt passes them on: the name's own over this program's defaults. A
// server that is down is told within seconds, and a network gone quiet ends a connection
// rather than holding it for good: nothing sent stays unacknowledged past the TCP timeout, and
// an idle connection is probed.
QString PostgresOptions(const TJournalLocation& location) {
    QList<std::pair<QString, QString>> options = {
        {QStringLiteral("connect_timeout"), QStringLiteral("5")},
        {QStringLiteral("application_name"), QStringLiteral("kvt-nbiot-config")},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("5")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("2")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("10000")},
    };
    for (const auto& option : location.options) {
        const auto same = std::find_if(options.begin(), options.end(), [&option](const auto& o) {
            return o.first == option.first;
        });
        if (same != options.end())
            same->second = option.second;
        else
            options << option;
    }
    QStringList parts;
    for (auto [key, value] : options) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        parts << key + QStringLiteral("='") + value + QLatin1Char('\'');
    }
    return parts.join(QLatin1Char(';'));
}

// What a file named as a SQLite journal holds, from its first bytes, before SQLite touches it.
struct TFileLook {
    enum class Kind { Missing, Empty, Sqlite, Other, Unreadable } kind = Kind::Missing;
    quint32 applicationId = 0; // Sqlite: the header's application ID
};

TFileLook LookAtFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {TFileLook::Kind::Missing};
    if (info.isDir()) return {TFileLook::Kind::Other};
    QFile file(path);
    // SQLite says better why it cannot be read.
    if (!file.open(QIODevice::ReadOnly)) return {TFileLook::Kind::Unreadable};
    const QByteArray head = file.read(100);
    if (head.isEmpty()) return {TFileLook::Kind::Empty};
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!head.startsWith(magic)) return {TFileLook::Kind::Other};
    const quint32 id = head.size() >= 72 ? qFromBigEndian<quint32>(head.constData() + 68) : 0;
    return {TFileLook::Kind::Sqlite, id};
}

// The socket of an open PostgreSQL connection, from libpq, which Qt's driver has loaded
// already; -1 where it cannot be had. Windows builds have no PostgreSQL client.
int PostgresSocket(const QSqlDatabase& db) {
#ifdef Q_OS_WIN
    Q_UNUSED(db);
    return -1;
#else
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // PGconn is libpq's name for its struct pg_conn.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return -1;
    void* const connection = *static_cast<void* const*>(handle.constData());
    void* const libpq = ::dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
    if (!connection || !libpq) return -1;
    using TSocketOf = int (*)(const void*);
    const auto socketOf = reinterpret_cast<TSocketOf>(::dlsym(libpq, "PQsocket"));
    const int socket = socketOf ? socketOf(connection) : -1;
    ::dlclose(libpq); // only what the NOLOAD open added
    return socket;
#endif
}

// Opens `path` as `connection`, takes it exclusively and checks it: empty when it is damaged
// (the connection then holds the lock until it is closed), else why it is not known to be.
QString CheckDamage(const QString& connection, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // No wait: a lock held elsewhere is the answer.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) return db.lastError().text();
    QSqlQuery q(db);
    // Exclusive locking keeps the file's lock from the first read to the close, and in
    // write-ahead logging is refused while any other connection has the file open.
    if (!q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))) return q.lastError().text();
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return SaysBusy(q.lastError()) ? QStringLiteral("another process holds it")
                                       : q.lastError().text();
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return SaysDamaged(q.lastError()) ? QString() : q.lastError().text();
    if (!q.next()) return SaysDamaged(q.lastError()) ? QString() : q.lastError().text();
    if (q.value(0).toString() == QLatin1String("ok"))
        return QStringLiteral("a check of the whole file found it sound");
    return QString();
}

} // namespace

TJournalStore::TJournalStore()
    : connection(QStringLiteral("kvt-journal-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TJournalStore::~TJournalStore() {
    Close();
}

void TJournalStore::Close() {
    {
        const std::lock_guard lock(socketMutex);
        socket = -1;
    }
    if (QSqlDatabase::contains(connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    open = false;
}

void TJournalStore::Interrupt() {
    const std::lock_guard lock(socketMutex);
    // The socket stays open (the store's thread closes it), so its number is never another's.
#ifndef Q_OS_WIN
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
#endif
}

bool TJournalStore::Failed(const QSqlError& sqlError) {
    error = sqlError.databaseText().trimmed();
    if (error.isEmpty()) error = sqlError.text().trimmed();
    if (error.isEmpty()) error = QStringLiteral("unknown database error");
    damaged = !IsPostgres() && SaysDamaged(sqlError);
    busy = !IsPostgres() && SaysBusy(sqlError);
    // SQLITE_CANTOPEN, SQLITE_READONLY, with any extended code
    const int primary = sqlError.nativeErrorCode().toInt() & 0xff;
    cantOpen = !IsPostgres() && (primary == 14 || primary == 8);
    return false;
}

bool TJournalStore::Exec(const QString& statement) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(statement)) return Failed(q.lastError());
    return true;
}

bool TJournalStore::Begin() {
    // SQLite takes the write lock at once, so two writers wait for each other instead of
    // failing half-way; PostgreSQL locks rows as it goes.
    return Exec(IsPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

bool TJournalStore::Commit() {
    return Exec(QStringLiteral("COMMIT"));
}

void TJournalStore::Rollback() {
    const QString kept = error;
    Exec(QStringLiteral("ROLLBACK"));
    error = kept;
}

bool TJournalStore::BusyWaitEnds(int attempt) {
    if (!busy || attempt >= kBusyAttempts || (giveUp && giveUp())) return true;
    std::this_thread::sleep_for(kBusyPause);
    return false;
}

bool TJournalStore::Open(const TJournalLocation& where) {
    Close();
    location = where;
    movedAside.clear();
    error.clear();
    damaged = readOnly = empty = false;
    if (location.IsOff()) {
        error = QStringLiteral("the journal is off");
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        busy = false;
        if (OpenWriting()) return open = true;
        Close();
        if (BusyWaitEnds(attempt)) break;
    }
    if (!damaged || !MoveAsideDamaged()) {
        Close();
        return false;
    }
    // A new journal in the damaged one's place.
    if (OpenWriting()) return open = true;
    Close();
    return false;
}

bool TJournalStore::OpenForReading(const TJournalLocation& where) {
    Close();
    location = where;
    movedAside.clear();
    error.clear();
    damaged = empty = immutable = false;
    readOnly = true;
    if (location.IsOff()) {
        error = QStringLiteral("the journal is off");
        return false;
    }
    for (int attempt = 1;; ++attempt) {
        busy = cantOpen = false;
        if (CheckFile() && (empty || (OpenConnection() && ReadSchema()))) return open = true;
        Close();
        // A journal in write-ahead-log mode whose folder no one may write, with no log beside
        // it: no one writes it either, so it is read as the file it is.
        if (cantOpen && !immutable) {
            immutable = true;
            continue;
        }
        if (BusyWaitEnds(attempt)) break;
    }
    if (damaged) {
        const bool ours = LookAtFile(location.path).applicationId == kJournalApplicationId;
        error = (ours ? QStringLiteral("%1 is damaged (%2): it is moved aside when the journal is "
                                       "next written")
                      : QStringLiteral("%1 is damaged (%2) and not known for a journal of this "
                                       "program: it is left as it is"))
                    .arg(QDir::toNativeSeparators(location.path), error);
    }
    return false;
}

bool TJournalStore::OpenWriting() {
    return CheckFile() && OpenConnection() && Prepare() && Migrate();
}

bool TJournalStore::CheckFile() {
    if (IsPostgres()) return true;
    const QString shown = QDir::toNativeSeparators(location.path);
    if (QFileInfo(location.path).isDir()) {
        error = QStringLiteral("%1 is a folder, not a journal").arg(shown);
        return false;
    }
    switch (LookAtFile(location.path).kind) {
    case TFileLook::Kind::Other:
        error = QStringLiteral("%1 is not a journal: it is no SQLite database").arg(shown);
        return false;
    case TFileLook::Kind::Missing:
        if (readOnly) break;
        {
            const QString folder = QFileInfo(location.path).absolutePath();
            if (!QDir().mkpath(folder)) {
                error = QStringLiteral("the folder %1 cannot be created")
                            .arg(QDir::toNativeSeparators(folder));
                return false;
            }
            // It keeps configurations: its owner's alone. SQLite gives its side files the
            // same rights. Another process may have made it meanwhile, which is as good.
            QFile file(location.path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                !QFileInfo::exists(location.path)) {
                error = QStringLiteral("%1 cannot be created: %2").arg(shown, file.errorString());
                return false;
            }
        }
        return true;
    case TFileLook::Kind::Empty:
    case TFileLook::Kind::Sqlite:
    case TFileLook::Kind::Unreadable:
        return true;
    }
    // Read-only, and nothing there: no record yet, where a journal could be made. A path
    // through a file could never hold one.
    QFileInfo above(QFileInfo(location.path).absolutePath());
    while (!above.exists() && !above.isRoot())
        above = QFileInfo(above.absolutePath());
    if (!above.isDir()) {
        error = QStringLiteral("%1 cannot hold a journal: %2 is not a folder")
                    .arg(shown, QDir::toNativeSeparators(above.filePath()));
        return false;
    }
    empty = true;
    return true;
}

bool TJournalStore::OpenConnection() {
    QSqlDatabase db;
    if (IsPostgres()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            error = QStringLiteral("the PostgreSQL driver of Qt is not installed");
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
        // The password comes from libpq's own sources (password file, environment).
        db.setConnectOptions(PostgresOptions(location));
    } else {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
            error = QStringLiteral("the SQLite driver of Qt is not installed");
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(location.path);
        // Another process writing waits its turn rather than failing at once.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        if (immutable) {
            db.setDatabaseName(QUrl::fromLocalFile(location.path).toString(QUrl::FullyEncoded) +
                               QStringLiteral("?immutable=1"));
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        }
        db.setConnectOptions(options);
    }
    if (!db.open()) return Failed(db.lastError());
    if (IsPostgres()) {
        const std::lock_guard lock(socketMutex);
        socket = PostgresSocket(db);
    }
    if (readOnly && IsPostgres())
        return Exec(QStringLiteral("SET default_transaction_read_only TO on")) &&
               Exec(QStringLiteral("SET statement_timeout TO 15000"));
    return true;
}

bool TJournalStore::ReadSchema() {
    schemaVersion = 0;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    QStringList tables;
    if (IsPostgres()) {
        if (!q.exec(QStringLiteral("SELECT to_regclass('journal_schema') IS NOT NULL, "
                                   "to_regclass('journal_records') IS NOT NULL")))
            return Failed(q.lastError());
        if (q.next()) {
            if (q.value(0).toBool()) tables << QStringLiteral("journal_schema");
            if (q.value(1).toBool()) tables << QStringLiteral("journal_records");
        }
    } else {
        // Reads the schema, which a file that is no database fails.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            return Failed(q.lastError());
        while (q.next())
            tables << q.value(0).toString();
        if (q.lastError().isValid()) return Failed(q.lastError());
    }
    const bool journal = tables.contains(QStringLiteral("journal_schema"));
    // A database with tables of its own is another program's: it is never made a journal.
    // (A PostgreSQL database may hold other things beside the journal.)
    if (!journal && !IsPostgres() &&
        tables.size() > int(tables.contains(QStringLiteral("sqlite_sequence")))) {
        error = QStringLiteral("%1 is not a journal: it is a database of another program")
                    .arg(QDir::toNativeSeparators(location.path));
        return false;
    }
    if (journal) {
        if (!q.exec(QStringLiteral("SELECT max(version) FROM journal_schema")))
            return Failed(q.lastError());
        if (q.next()) schemaVersion = q.value(0).toInt();
    }
    if (readOnly && (!journal || !tables.contains(QStringLiteral("journal_records"))))
        empty = true; // made, but nothing written yet
    return true;
}

bool TJournalStore::Prepare() {
    // A server that stops answering half-way ends the statement rather than the program.
    if (IsPostgres())
        return Exec(QStringLiteral("SET client_min_messages TO WARNING")) &&
               Exec(QStringLiteral("SET statement_timeout TO 15000"));
    // Nothing is changed before the file is known for a journal, or for a new one.
    if (!ReadSchema()) return false;
    // A new journal's mark goes into the file itself, before write-ahead logging would keep
    // it in the log.
    if (schemaVersion == 0 &&
        !Exec(QStringLiteral("PRAGMA application_id = %1").arg(qint32(kJournalApplicationId))))
        return false;
    // Write-ahead logging lets the window and scripts write at once and read while another
    // writes; a full sync makes each committed record survive a crash of the computer too.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return Failed(q.lastError());
    return Exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

bool TJournalStore::Migrate() {
    if (!Begin()) return false;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    // Two programs opening a new journal at once: the second waits for the first's schema.
    if (IsPostgres() && !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7401017)")))
        return Rollback(), Failed(q.lastError());
    if (!q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS journal_schema (version INTEGER NOT NULL)")))
        return Rollback(), Failed(q.lastError());
    int version = 0;
    if (!q.exec(QStringLiteral("SELECT max(version) FROM journal_schema")))
        return Rollback(), Failed(q.lastError());
    if (q.next()) version = q.value(0).toInt();
    if (version > kJournalSchemaVersion) {
        Rollback();
        error = QStringLiteral("the journal was made by a newer version of the program "
                               "(schema %1)")
                    .arg(version);
        return false;
    }
    for (int next = version + 1; next <= kJournalSchemaVersion; ++next) {
        for (const QString& statement : Migration(next, IsPostgres()))
            if (!q.exec(statement)) return Rollback(), Failed(q.lastError());
        if (!q.exec(QStringLiteral("DELETE FROM journal_schema")) ||
            !q.exec(QStringLiteral("INSERT INTO journal_schema (version) VALUES (%1)").arg(next)))
            return Rollback(), Failed(q.lastError());
    }
    if (!AddIndexes(q)) return Rollback(), false;
    // A journal made before the mark was kept takes it now.
    if (!IsPostgres()) {
        if (!q.exec(QStringLiteral("PRAGMA application_id")))
            return Rollback(), Failed(q.lastError());
        if (q.next() && q.value(0).toLongLong() == 0 &&
            !q.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(qint32(kJournalApplicationId))))
            return Rollback(), Failed(q.lastError());
    }
    if (!Commit()) return Rollback(), false;
    schemaVersion = kJournalSchemaVersion;
    return true;
}

bool TJournalStore::AddIndexes(QSqlQuery& q) {
    // Only those missing are made: a journal of a million records takes some seconds for each,
    // once.
    if (!q.exec(IsPostgres() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = "
                                              "'journal_records'")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                              "'index' AND tbl_name = 'journal_records'")))
        return Failed(q.lastError());
    QStringList present;
    while (q.next())
        present << q.value(0).toString();
    for (const TListIndex& index : kListIndexes) {
        if ((index.postgresOnly && !IsPostgres()) || present.contains(QLatin1String(index.name)))
            continue;
        QString statement = QStringLiteral("CREATE INDEX %1 ON journal_records (%2)")
                                .arg(QLatin1String(index.name), QLatin1String(index.columns));
        if (index.where) statement += QStringLiteral(" WHERE ") + QLatin1String(index.where);
        if (!q.exec(statement)) return Failed(q.lastError());
    }
    return true;
}

bool TJournalStore::MoveAsideDamaged() {
    Close();
    // Only what this program can tell for one of its journals goes aside: a damaged file of
    // another program stays where it is, as it is.
    const TFileLook look = LookAtFile(location.path);
    if (look.kind != TFileLook::Kind::Sqlite || look.applicationId != kJournalApplicationId) {
        error = QStringLiteral("%1 is damaged (%2) and not known for a journal of this program: "
                               "it is left as it is")
                    .arg(QDir::toNativeSeparators(location.path), error);
        damaged = false;
        return false;
    }
    // An error of a moment (another process switching the journal's mode, a read cut short) is
    // no damage, and renaming a file that another connection holds damages it for real: the
    // file goes aside only when a check of its own finds it damaged under an exclusive lock,
    // which no other connection to it lets this one have. The lock is held through the rename.
    const QString checkConnection = connection + QStringLiteral("-check");
    const auto dropCheck = [&checkConnection] {
        {
            QSqlDatabase db = QSqlDatabase::database(checkConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(checkConnection);
    };
    const QString why = error;
    const QString doubt = CheckDamage(checkConnection, location.path);
    if (!doubt.isEmpty()) {
        dropCheck();
        error = QStringLiteral("%1 could not be read (%2) and was left as it is: %3")
                    .arg(QDir::toNativeSeparators(location.path), why, doubt);
        damaged = false;
        return false;
    }
#ifdef Q_OS_WIN
    dropCheck(); // an open file cannot be renamed there
#endif
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = location.path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = location.path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    const bool renamed = QFile::rename(location.path, target);
#ifndef Q_OS_WIN
    dropCheck();
#endif
    if (!renamed) {
        error = QStringLiteral("the damaged journal %1 cannot be moved aside")
                    .arg(QDir::toNativeSeparators(location.path));
        return false;
    }
    // Its write-ahead log belongs to it, not to the new journal.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(location.path + QLatin1String(suffix)))
            QFile::rename(location.path + QLatin1String(suffix), target + QLatin1String(suffix));
    movedAside = target;
    damaged = false;
    return true;
}

bool TJournalStore::Add(const QList<TJournalRecord>& records) {
    if (!open) {
        if (error.isEmpty()) error = QStringLiteral("the journal is not open");
        return false;
    }
    if (readOnly) {
        error = QStringLiteral("the journal is open for reading only");
        return false;
    }
    movedAside.clear();
    for (int attempt = 1;; ++attempt) {
        busy = false;
        if (AddOnce(records)) return true;
        if (BusyWaitEnds(attempt)) break;
    }
    if (!damaged) return false;
    // Damage found while writing: the file goes aside, the records into a new journal.
    open = false;
    if (!MoveAsideDamaged() || !OpenWriting()) {
        Close();
        return false;
    }
    open = true;
    return AddOnce(records);
}

bool TJournalStore::AddOnce(const QList<TJournalRecord>& records) {
    if (records.isEmpty()) return true;
    if (!Begin()) return false;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.prepare(QStringLiteral(
            "INSERT INTO journal_records (uid, started_ms, ended_ms, duration_ms, operation, "
            "operation_name, origin, port, line_settings, device_id, firmware_version, "
            "serial_number, net_address, user_id, result_code, result_text, frames_sent, "
            "repeated_attempts, configuration, archive, round_digest) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (uid) DO NOTHING")))
        return Rollback(), Failed(q.lastError());
    for (const TJournalRecord& r : records) {
        const QVariant values[] = {r.uid,
                                   r.startedMs,
                                   r.endedMs,
                                   r.DurationMs(),
                                   r.operation,
                                   r.operationName,
                                   OriginName(r.origin),
                                   r.port,
                                   r.lineSettings,
                                   r.deviceId,
                                   r.firmwareVersion,
                                   r.serialNumber,
                                   r.netAddress,
                                   r.userId,
                                   r.resultCode,
                                   r.resultText,
                                   r.framesSent,
                                   r.repeatedAttempts,
                                   QString::fromUtf8(r.configuration),
                                   QString::fromUtf8(r.archive),
                                   r.roundDigest};
        for (int i = 0; i < int(std::size(values)); ++i) {
            // A text never read is stored empty, not as NULL.
            const QVariant& value = values[i];
            q.bindValue(i, value.typeId() == QMetaType::QString && value.toString().isNull()
                               ? QVariant(QStringLiteral(""))
                               : value);
        }
        if (!q.exec()) return Rollback(), Failed(q.lastError());
    }
    if (!Commit()) return Rollback(), false;
    return true;
}

QString TJournalStore::Where(const TJournalFilter& filter, QVariantList* values) const {
    QStringList conditions;
    if (!filter.serialOrDevice.isEmpty()) {
        conditions << QStringLiteral("(serial_number = ? OR device_id = ?)");
        *values << filter.serialOrDevice << filter.serialOrDevice;
    }
    if (filter.sinceMs != 0) {
        conditions << QStringLiteral("started_ms >= ?");
        *values << filter.sinceMs;
    }
    if (filter.untilMs != 0) {
        conditions << QStringLiteral("started_ms < ?");
        *values << filter.untilMs;
    }
    if (filter.operation >= 0) {
        conditions << QStringLiteral("operation = ?");
        *values << filter.operation;
    }
    if (filter.outcome == TJournalFilter::Outcome::Succeeded)
        conditions << QStringLiteral("result_code = 0");
    else if (filter.outcome == TJournalFilter::Outcome::Failed)
        conditions << QStringLiteral("result_code <> 0");
    if (filter.lastId > 0) {
        conditions << QStringLiteral("id <= ?");
        *values << filter.lastId;
    }
    if (filter.after) {
        // The bound on the start alone lets every index that ends in the start seek to the page;
        // the rest leaves out the records of that moment listed already.
        conditions << QStringLiteral("started_ms <= ? AND (started_ms < ? OR id < ?)");
        *values << filter.after->startedMs << filter.after->startedMs << filter.after->id;
    }
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND "));
}

std::optional<QList<TJournalRecord>> TJournalStore::Find(const TJournalFilter& filter) {
    if (!open) {
        if (error.isEmpty()) error = QStringLiteral("the journal is not open");
        return std::nullopt;
    }
    if (empty) return QList<TJournalRecord>();
    QVariantList values;
    QString statement = QStringLiteral("SELECT %1 FROM journal_records").arg(kListColumns);
    statement += Where(filter, &values);
    statement += QStringLiteral(" ORDER BY started_ms DESC, id DESC");
    if (filter.limit > 0) statement += QStringLiteral(" LIMIT %1").arg(filter.limit);

    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(statement)) return Failed(q.lastError()), std::nullopt;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec()) return Failed(q.lastError()), std::nullopt;
    QList<TJournalRecord> records;
    while (q.next())
        records << ListRecord(q);
    if (q.lastError().isValid()) return Failed(q.lastError()), std::nullopt;
    return records;
}

std::optional<qint64> TJournalStore::Count(const TJournalFilter& filter) {
    if (!open) {
        if (error.isEmpty()) error = QStringLiteral("the journal is not open");
        return std::nullopt;
    }
    if (empty) return 0;
    TJournalFilter all = filter;
    all.after.reset();
    QVariantList values;
    const QString statement =
        QStringLiteral("SELECT count(*) FROM journal_records") + Where(all, &values);
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(statement)) return Failed(q.lastError()), std::nullopt;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec() || !q.next()) return Failed(q.lastError()), std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<qint64> TJournalStore::LastId() {
    if (!open) {
        if (error.isEmpty()) error = QStringLiteral("the journal is not open");
        return std::nullopt;
    }
    if (empty) return 0;
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT max(id) FROM journal_records")) || !q.next())
        return Failed(q.lastError()), std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<TJournalRecord> TJournalStore::Record(qint64 id) {
    if (!open) return std::nullopt;
    if (empty) {
        error = QStringLiteral("the record is not in the journal");
        return std::nullopt;
    }
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    // A journal listed read-only may be of the schema before the round digest.
    const QString digest =
        schemaVersion >= 2 ? QStringLiteral("round_digest") : QStringLiteral("''");
    if (!q.prepare(QStringLiteral("SELECT %1, configuration, archive, %2 "
                                  "FROM journal_records WHERE id = ?")
                       .arg(kListColumns, digest)))
        return Failed(q.lastError()), std::nullopt;
    q.bindValue(0, id);
    if (!q.exec()) return Failed(q.lastError()), std::nullopt;
    if (!q.next()) {
        error = QStringLiteral("the record is not in the journal");
        return std::nullopt;
    }
    TJournalRecord record = ListRecord(q);
    record.configuration = q.value(18).toString().toUtf8();
    record.archive = q.value(19).toString().toUtf8();
    record.roundDigest = q.value(20).toString();
    return record;
}

std::optional<QList<TRoundWriteRecord>> TJournalStore::RoundDigests() {
    if (!open) {
        if (error.isEmpty()) error = QStringLiteral("the journal is not open");
        return std::nullopt;
    }
    if (schemaVersion < 2) return QList<TRoundWriteRecord>();
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT round_digest, serial_number, net_address, result_code "
                               "FROM journal_records WHERE round_digest <> '' "
                               "ORDER BY started_ms, id")))
        return Failed(q.lastError()), std::nullopt;
    QList<TRoundWriteRecord> digests;
    while (q.next())
        digests.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toInt() != 0});
    if (q.lastError().isValid()) return Failed(q.lastError()), std::nullopt;
    return digests;
}
