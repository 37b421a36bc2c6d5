#pragma once
// Records that could not be written to the journal wait in a spool file of their own journal,
// one JSON object per line, until a later write (of this process or the next) takes them. A
// lock file keeps the processes that share the spool from taking the same records twice. The
// spool is its owner's alone: records carry configurations. A line that cannot be read (cut
// short by a process killed mid-append) is moved to a side file, never dropped.

#include "core/journal/JournalRecord.h"

#include <QList>
#include <QString>
#include <functional>

class QLockFile;

class TJournalSpool {
public:
    // folder: where spool files lie; key: the journal's own (TJournalLocation::Key).
    TJournalSpool(QString folder, QString key);

    // Adds the records at the end, each on a line of its own; false with Error() when they
    // cannot be kept.
    bool Append(const QList<TJournalRecord>& records);
    // As Append, for a caller whose process holds the spool's lock already through a thread
    // that will neither let it go nor touch the spool again.
    bool AppendLocked(const QList<TJournalRecord>& records);
    // Hands the waiting records, oldest first, to `store` while holding the lock, and forgets
    // them once it returns true. True when nothing was waiting or they were stored. Lines that
    // are no record go to the side file first (SetAside tells how many).
    bool Drain(const std::function<bool(const QList<TJournalRecord>&)>& store);
    // How many records wait.
    int Count() const;
    const QString& Error() const { return error; }
    // How many unreadable lines the last Drain moved to SideFilePath().
    int SetAside() const { return setAside; }
    QString SideFilePath() const;
    // Asked while the lock is waited for: true ends the wait (the call fails). Empty: the
    // wait runs its course.
    void SetGiveUp(std::function<bool()> giveUp) { this->giveUp = std::move(giveUp); }

private:
    QString FilePath() const;
    QString LockPath() const;
    // Takes the spool's lock, waiting a while for another process; false with Error() when it
    // stays held.
    bool Lock(QLockFile& lock);
    bool WriteLines(const QList<TJournalRecord>& records);

    QString folder;
    QString key;
    QString error;
    int setAside = 0;
    std::function<bool()> giveUp;
};

// Appends the bytes to the file, made its owner's alone when new, each append on a line of its
// own even after one cut short; false with the reason.
bool AppendLines(const QString& path, const QByteArray& lines, QString* error);

// One record as a line of the spool, and back; nullopt-like empty uid for a line that is not
// a record.
QByteArray RecordJsonLine(const TJournalRecord& record);
TJournalRecord RecordOfJsonLine(const QByteArray& line);
