/*
 * Reads back what a run under test left behind: the journal's records from SQLite or PostgreSQL
 * keyed by uid, spool entries from JSONL files, leftover temporary files, configuration or report
 * files that are not whole, and journals moved aside as damaged. Each database read goes through
 * its own uniquely named Qt connection, which is removed when the read returns, so repeated reads
 * never share or clash over a connection. PostgresFromEnvironment supplies the server that
 * ReadPostgresJournal and PostgresAdmin then point at.
 */
#include "ChaosChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <QXmlStreamReader>

namespace {

// A connection of its own for each read, removed again before returning.
class TConnection {
public:
    // A fresh UUID in the name gives every instance a distinct connection, because addDatabase
    // with a name already in use replaces that connection.
    explicit TConnection(const QString& driver)
        : name(QStringLiteral("chaos-") + QUuid::createUuid().toString(QUuid::Id128)) {
        db = QSqlDatabase::addDatabase(driver, name);
    }
    // Closing and dropping the member before removeDatabase matters: Qt warns and keeps the
    // connection while any QSqlDatabase still refers to it.
    ~TConnection() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase& Db() { return db; }

private:
    QString name;
    QSqlDatabase db;
};

// On a failed open or query, only error is filled and readable is not set. A database without the
// journal_records table counts as readable and empty, so a fresh database is not taken for a
// failure.
TJournalRead ListRecords(QSqlDatabase& db, bool postgres) {
    TJournalRead read;
    if (!db.open()) {
        read.error = db.lastError().text();
        return read;
    }
    QSqlQuery query(db);
    const QString tableCheck =
        postgres ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = "
                                  "'journal_records'")
                 : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                  "'journal_records'");
    if (!query.exec(tableCheck)) {
        read.error = query.lastError().text();
        return read;
    }
    if (!query.next()) {
        read.readable = true;
        return read;
    }
    if (!query.exec(QStringLiteral("SELECT uid, operation, port FROM journal_records"))) {
        read.error = query.lastError().text();
        return read;
    }
    while (query.next()) {
        // A uid that appears on several rows keeps the operation and port of the last row read.
        read.operations[query.value(0).toString()] = query.value(1).toInt();
        read.ports[query.value(0).toString()] = query.value(2).toString();
    }
    read.readable = true;
    return read;
}

} // namespace

// A missing file reads as empty and readable; opening it with QSQLITE would create an empty
// database file instead.
TJournalRead ReadSqliteJournal(const QString& path) {
    if (!QFileInfo::exists(path)) {
        TJournalRead empty;
        empty.readable = true;
        return empty;
    }
    TConnection connection(QStringLiteral("QSQLITE"));
    connection.Db().setDatabaseName(path);
    // The busy timeout of 4000 ms lets the read wait for a writer's lock rather than fail at once.
    connection.Db().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=4000"));
    return ListRecords(connection.Db(), false);
}

TPgServer PostgresFromEnvironment() {
    TPgServer server;
    const QUrl url(qEnvironmentVariable("KVT_TEST_POSTGRES"));
    if (!url.isValid() || url.scheme() != QLatin1String("postgresql")) return server;
    const QUrlQuery query(url);
    server.host = query.hasQueryItem(QStringLiteral("host"))
                      ? query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
                      : url.host();
    server.port = query.hasQueryItem(QStringLiteral("port"))
                      ? query.queryItemValue(QStringLiteral("port")).toInt()
                      : url.port(5432);
    server.user = url.userName();
    return server;
}

namespace {
void PointAt(QSqlDatabase& db, const TPgServer& server, const QString& database) {
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setDatabaseName(database);
    // The harness never waits for good on the server it checks against.
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
}
} // namespace

TJournalRead ReadPostgresJournal(const TPgServer& server, const QString& database) {
    TConnection connection(QStringLiteral("QPSQL"));
    PointAt(connection.Db(), server, database);
    return ListRecords(connection.Db(), true);
}

// Runs one statement on the server's postgres database rather than on the one being checked. On
// failure it fills error, which must then be non-null, and returns false.
bool PostgresAdmin(const TPgServer& server, const QString& statement, QString* error) {
    TConnection connection(QStringLiteral("QPSQL"));
    PointAt(connection.Db(), server, QStringLiteral("postgres"));
    if (!connection.Db().open()) {
        *error = connection.Db().lastError().text();
        return false;
    }
    QSqlQuery query(connection.Db());
    if (!query.exec(statement)) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

QSet<QString> SpoolUids(const QString& folder) {
    QSet<QString> uids;
    for (const auto& [uid, port] : SpoolPorts(folder))
        uids.insert(uid);
    return uids;
}

// Every line of each .jsonl file below folder, hidden ones included, is parsed as a JSON object.
// Lines without a non-empty uid are skipped, and a uid seen again overwrites its port, so across
// files the traversal order decides which port wins.
std::map<QString, QString> SpoolPorts(const QString& folder) {
    std::map<QString, QString> uids;
    QDirIterator it(folder, {QStringLiteral("*.jsonl")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            const QString uid = object.value(QStringLiteral("uid")).toString();
            if (!uid.isEmpty()) uids[uid] = object.value(QStringLiteral("port")).toString();
        }
    }
    return uids;
}

// Hidden temporaries named .*.part, sorted so the lists compare equal from run to run.
QStringList Temporaries(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

namespace {

// Empty input, or input with no element, fails even when the reader reports no error.
bool WellFormedXml(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    bool root = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) root = true;
    }
    return root && !reader.hasError();
}

// The end of central directory record closes every whole zip file, at most 64 KiB of comment
// after it.
bool WholeZip(const QByteArray& bytes) {
    // 22 bytes is the smallest end-of-central-directory record.
    if (bytes.size() < 22) return false;
    // The record must start within the last 22 + 65535 bytes; for a 100000-byte file, from =
    // 100000 - 22 - 65535 = 34443.
    const qsizetype from = std::max<qsizetype>(0, bytes.size() - 22 - 65535);
    const qsizetype at = bytes.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    return at >= from && at + 22 <= bytes.size();
}

} // namespace

// .cfg and .xml files must be well-formed XML and .xlsx files whole zips; hidden and unreadable
// files are not checked.
QStringList HalfWritten(const QString& folder) {
    QStringList found;
    QDirIterator it(folder,
                    {QStringLiteral("*.cfg"), QStringLiteral("*.xml"), QStringLiteral("*.xlsx")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        const bool whole =
            path.endsWith(QLatin1String(".xlsx")) ? WholeZip(bytes) : WellFormedXml(bytes);
        if (!whole) found << path;
    }
    found.sort();
    return found;
}

// Returns bare file names, not paths, of siblings named after the journal plus ".damaged-" and a
// suffix.
QStringList MovedAside(const QString& journalPath) {
    const QFileInfo info(journalPath);
    QStringList names = info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                             QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Keeps the bytes before the first zero and reads them as Latin-1; for example {'A','B',0,'C'}
// gives "AB".
QString ItemText(const std::vector<uint8_t>& bytes) {
    QByteArray text(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) text.truncate(zero);
    return QString::fromLatin1(text);
}
