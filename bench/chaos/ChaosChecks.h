#pragma once
// The harness's own reads of what the program left behind: the journal by plain SQL, the
// spool's lines, the files on disk. None of them goes through the program's code, so a fault
// there cannot hide itself.

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// What a journal holds, by record uid.
struct TJournalRead {
    bool readable = false; // listed; a missing file or table counts as readable and empty
    QString error;
    std::map<QString, int> operations; // uid: operation number
    std::map<QString, QString> ports;  // uid: the port it was made on
};

// The SQLite journal at `path`, waiting a few seconds at most for a lock.
TJournalRead ReadSqliteJournal(const QString& path);

// A PostgreSQL database reached on its own socket (not through the harness's proxy).
struct TPgServer {
    QString host; // a socket folder or a host name
    int port = 5432;
    QString user;
    bool Valid() const { return !host.isEmpty() && !user.isEmpty(); }
};
// The server KVT_TEST_POSTGRES names (postgresql://user@/db?host=DIR&port=N), else invalid.
TPgServer PostgresFromEnvironment();
TJournalRead ReadPostgresJournal(const TPgServer& server, const QString& database);
// Runs one statement on the server's "postgres" database; false with the reason.
bool PostgresAdmin(const TPgServer& server, const QString& statement, QString* error);

// Every record uid waiting in a spool (side files of unreadable lines included) under `folder`.
QSet<QString> SpoolUids(const QString& folder);
// The same with the port each was made on.
std::map<QString, QString> SpoolPorts(const QString& folder);

// Temporaries of whole-file writes (".NAME.XXXXXXXX.part") under `folder`.
QStringList Temporaries(const QString& folder);
// Files under `folder` that are not whole: a .cfg or .xml that is no well-formed XML document,
// an .xlsx whose zip directory does not end it. SQLite's own files are left to SQLite.
QStringList HalfWritten(const QString& folder);
// What lies beside the journal under a moved-aside name ("journal.sqlite.damaged-…").
QStringList MovedAside(const QString& journalPath);

// The bytes of an item text up to its first zero, as a text.
QString ItemText(const std::vector<uint8_t>& bytes);
