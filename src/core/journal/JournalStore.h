#pragma once
// The journal's database through Qt SQL: the same schema on SQLite and on PostgreSQL, with its
// version kept in the database and the migrations applied on open. One store is one connection
// and belongs to the thread that opened it; open one store per thread.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <mutex>
#include <optional>

// The schema this program writes; a journal made by a newer one is only read.
inline constexpr int kJournalSchemaVersion = 2;
// Stands in the header of each SQLite journal this program makes ("KVTJ"), so that a damaged
// file can be told for one of its journals, and another program's file never is.
inline constexpr quint32 kJournalApplicationId = 0x4B56544A;

// Where a list stands: the record listed last, by its start and its id. Records are listed newest
// first, and those started at the same moment by their id, the larger first.
struct TJournalKey {
    qint64 startedMs = 0;
    qint64 id = 0;
};

struct TJournalFilter {
    QString serialOrDevice; // an exact serial number or device ID; empty: every module
    qint64 sinceMs = 0;     // first start time taken, 0: from the beginning
    qint64 untilMs = 0;     // first start time left out, 0: to the end
    int operation = -1;     // one operation, -1: every one
    enum class Outcome { All, Succeeded, Failed } outcome = Outcome::All;
    int limit = 0; // the newest this many, 0: all
    // A page after the one that ended with this record: only the records listed after it.
    std::optional<TJournalKey> after;
    // Only the records stored up to this id, 0: every one. Records added while a list is read
    // page by page then never shift it.
    qint64 lastId = 0;
};

// A round's write as the journal keeps it: the digest text, the identity the module held before
// it (the record's own), and whether the operation failed (its write may have landed all the
// same).
struct TRoundWriteRecord {
    QString roundDigest;
    QString serialNumber;
    QString netAddress;
    bool failed = false;
};

class TJournalStore {
public:
    TJournalStore();
    ~TJournalStore();
    TJournalStore(const TJournalStore&) = delete;
    TJournalStore& operator=(const TJournalStore&) = delete;

    // Opens the journal for writing, creating it (readable by its owner only) and bringing its
    // schema up to date. A SQLite file that is not a journal (another program's file or
    // database) is refused and left as it is; one of this program's journals found damaged is
    // moved aside (MovedAside names where) and a new one started.
    bool Open(const TJournalLocation& location);
    // Opens the journal for Find and Record only: nothing is created, converted or moved. A
    // journal not made yet reads as empty; one of a newer schema is read as far as this program
    // knows it.
    bool OpenForReading(const TJournalLocation& location);
    void Close();
    bool IsOpen() const { return open; }

    // Stores the records in one transaction, in order; a record whose uid is stored already is
    // skipped, so a record sent again is never doubled.
    bool Add(const QList<TJournalRecord>& records);
    // The records the filter takes, newest first, without their configuration and archive.
    std::optional<QList<TJournalRecord>> Find(const TJournalFilter& filter);
    // How many records the filter takes (its limit and page left aside).
    std::optional<qint64> Count(const TJournalFilter& filter);
    // The largest id stored, 0 in a journal without records.
    std::optional<qint64> LastId();
    // One whole record; nullopt when it is missing or the journal cannot be read.
    std::optional<TJournalRecord> Record(qint64 id);
    // The records that carry a round digest, oldest first, failed ones marked; nullopt when the
    // journal cannot be read.
    std::optional<QList<TRoundWriteRecord>> RoundDigests();

    // Asked while a journal that another process holds busy is waited for: true ends the wait
    // (the call fails as busy). Empty: the wait runs its course.
    void SetGiveUp(std::function<bool()> giveUp) { this->giveUp = std::move(giveUp); }

    // Ends the call another thread is waiting in on a PostgreSQL server, as if the server had
    // closed the connection: that call fails, and the next opens the journal afresh. Any thread
    // may call it; nothing happens on SQLite or when no call waits.
    void Interrupt();

    // Why the last call failed, as the database said it.
    const QString& Error() const { return error; }
    // Where the last Open or Add moved a damaged journal file; empty when it moved none.
    const QString& MovedAside() const { return movedAside; }
    const TJournalLocation& Location() const { return location; }

private:
    bool AddOnce(const QList<TJournalRecord>& records);
    bool OpenWriting();
    bool OpenConnection();
    bool CheckFile();
    bool Prepare();
    bool ReadSchema();
    bool Migrate();
    bool AddIndexes(class QSqlQuery& q);
    QString Where(const TJournalFilter& filter, QVariantList* values) const;
    bool BusyWaitEnds(int attempt);
    bool Exec(const QString& statement);
    bool Begin();
    bool Commit();
    void Rollback();
    bool Failed(const class QSqlError& sqlError);
    bool MoveAsideDamaged();
    bool IsPostgres() const { return location.kind == TJournalLocation::Kind::Postgres; }

    TJournalLocation location;
    QString connection;
    QString error;
    QString movedAside;
    std::function<bool()> giveUp;
    bool open = false;
    bool readOnly = false;
    bool empty = false;     // read-only: no journal there yet, read as one without records
    bool immutable = false; // read-only: the file is read as one no one changes
    bool cantOpen = false;  // the last error said SQLite could not open or write a file
    bool damaged = false;   // the last error said the SQLite file is not a sound database
    int schemaVersion = 0;  // what the open journal's schema says; 0: no journal in it yet
    bool busy = false;      // the last error said another connection holds the SQLite file
    // PostgreSQL: the connection's socket while it is open, for Interrupt; -1: none.
    std::mutex socketMutex;
    int socket = -1;
};
