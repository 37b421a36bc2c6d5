#pragma once
// Records the journal has not taken yet wait in a spool file of their own journal, one JSON
// object per line, until a write (of this process or the next) takes them. A lock file keeps
// each change of the file whole; it is never held while the journal is waited for, so that a
// record can always be spooled at once. Two processes may store the same records: the journal
// keeps a uid once. The spool is its owner's alone: records carry configurations. A line that
// cannot be read (cut short by a process killed mid-append) is moved to a side file, never
// dropped.

#include "core/journal/JournalRecord.h"

#include <QList>
#include <QSet>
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
    // Hands the waiting records, oldest first, to `store`, without the lock, and forgets them
    // once it returns true; records appended meanwhile stay. Records whose uid is in `own` are
    // not handed over: the caller holds them whole, and a true answer says it stored them too.
    // `store` is called whenever the spool was there, with an empty list too. True when
    // nothing was waiting or they were stored. Lines that are no record go to the side file
    // (SetAside tells how many).
    bool Drain(const std::function<bool(const QList<TJournalRecord>&)>& store,
               const QSet<QString>& own = {});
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
    // Under the lock: the file without the records of `taken`, its unreadable lines moved to
    // the side file.
    bool Forget(const QSet<QString>& taken);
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
