#pragma once
// Records that could not be written to the journal wait in a spool file of their own journal,
// one JSON object per line, until a later write (of this process or the next) takes them. A
// lock file keeps the processes that share the spool from taking the same records twice.

#include "JournalRecord.h"

#include <QList>
#include <QString>
#include <functional>

class QLockFile;

class TJournalSpool {
public:
    // folder: where spool files lie; key: the journal's own (TJournalLocation::Key).
    TJournalSpool(QString folder, QString key);

    // Adds the records at the end; false with Error() when they cannot be kept.
    bool Append(const QList<TJournalRecord>& records);
    // Hands the waiting records, oldest first, to `store` while holding the lock, and forgets
    // them once it returns true. True when nothing was waiting or they were stored.
    bool Drain(const std::function<bool(const QList<TJournalRecord>&)>& store);
    // How many records wait.
    int Count() const;
    const QString& Error() const { return error; }

private:
    QString FilePath() const;
    QString LockPath() const;
    // Takes the spool's lock, waiting a while for another process; false with Error() when it
    // stays held.
    bool Lock(QLockFile& lock);

    QString folder;
    QString key;
    QString error;
};

// One record as a line of the spool, and back; nullopt-like empty uid for a line that is not
// a record.
QByteArray RecordJsonLine(const TJournalRecord& record);
TJournalRecord RecordOfJsonLine(const QByteArray& line);
