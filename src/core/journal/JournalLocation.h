#pragma once
// Where the journal is kept: off, a SQLite file, or a PostgreSQL database named as
// "postgresql://user@host:port/name". The password never stands in the name: libpq takes it
// from the PostgreSQL password file or from the environment (PGPASSFILE, PGPASSWORD).

#include <QList>
#include <QString>
#include <utility>

struct TJournalLocation {
    enum class Kind { Off, Sqlite, Postgres };
    Kind kind = Kind::Off;
    QString path; // SQLite: the file
    // PostgreSQL: a host name or the folder of a Unix socket, and the rest of the name.
    QString host;
    int port = 5432;
    QString user;
    QString database;
    // PostgreSQL: libpq's own parameters the name gives beside those above ("sslmode",
    // "connect_timeout", ...), by name, in the name's order.
    QList<std::pair<QString, QString>> options;

    bool IsOff() const { return kind == Kind::Off; }
    // The name as a user reads it in messages (no password: there never is one).
    QString Display() const;
    // Tells the spooled records of one journal from another's.
    QString Key() const;
};

struct TJournalLocationParse {
    bool ok = false;
    TJournalLocation location;
    QString error; // what is wrong with the name, in English for the command line's usage
};

// The journal a setting or --journal names: empty turns it off; "postgresql://" or
// "postgres://" names a server (a socket folder stands percent-encoded in the host part, or in
// a "host" query item, libpq's other parameters as query items, an unknown one refused); another
// name that starts like an address ("postgresql:/team",
// "mysql://db") is refused; anything else is a SQLite file path, relative ones taken from the
// current folder.
TJournalLocationParse ParseJournalLocation(const QString& text);

// The name as a message may show it: a password in it (user:password@, password=) as "**".
QString MaskedJournalName(const QString& text);

// The default journal: "journal.sqlite" in the user's data folder. Needs the application object.
QString DefaultJournalPath();
// Where records wait that could not be written yet.
QString DefaultJournalSpoolFolder();
