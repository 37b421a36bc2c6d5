#pragma once
// One journal record: an operation run against a module, what it read of the module's identity
// and how it ended. Times are UTC milliseconds since the epoch; views show them in local time.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TJournalOrigin { Window, CommandLine };

struct TJournalRecord {
    qint64 id = 0; // the store's number, 0 until stored
    QString uid;   // unique everywhere: a record sent twice is stored once
    qint64 startedMs = 0;
    qint64 endedMs = 0;
    int operation = -1;
    QString operationName; // the information line's caption for it
    TJournalOrigin origin = TJournalOrigin::Window;
    QString port;
    QString lineSettings; // "8E1,2400, read timeout 4000 ms, ..."
    QString deviceId, firmwareVersion, serialNumber, netAddress, userId;
    int resultCode = 0;
    QString resultText;
    int framesSent = 0;
    int repeatedAttempts = 0;
    // Reads and writes of the configuration: the configuration document without its secrets.
    QByteArray configuration;
    // Archive reads: the records as a JSON report table (title, headers, rows).
    QByteArray archive;
    // A commissioning round's write: what it wrote (the template and the row) and whether it read
    // it back, as a digest that a later round compares, followed by the serial number and network
    // address the module holds after the write (the round's own text); empty for every other
    // record.
    QString roundDigest;

    qint64 DurationMs() const { return endedMs - startedMs; }
    bool operator==(const TJournalRecord&) const = default;
};

// "window" or "cli", as stored.
QString OriginName(TJournalOrigin origin);
TJournalOrigin OriginOfName(const QString& name);
