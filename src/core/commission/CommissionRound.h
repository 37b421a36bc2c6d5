#pragma once
// The commissioning round: modules put on the probe one after another, each given the template
// configuration and its row of the module list, written whole, read back and compared when
// asked, recorded in the journal, and then taken off before the next one is looked for. Several
// probes work through one list at once, each on a session and thread of its own: a row is taken
// by one probe only, and a module is written once whichever probe it is put on.
//
// A row counts as done (and a later run of the same list skips it) when the journal holds a
// successful whole write of the same template and row, read back when the round verifies: each
// write's record carries a digest of what it wrote, and each such record marks one row. A row
// that gives no value never counts as done before. Each such record keeps the module's identity
// before the write (the record's own) and after it (beside the digest). A module already done,
// in this run or in an earlier one, is recognised by either serial number, or by its match
// value, and never written twice. A round that verifies takes a write not read back for no row
// done, yet its module holds the row's identity: the row is kept for that module, which gets it
// again, written and read back, and no other module is given it.

#include "core/commission/ModuleList.h"
#include "core/files/ConfigCompare.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TModuleSession;
struct TPageData;
class TJournalWriter;
class QEventLoop;
class QObject;
class TRoundProbe;

enum class TRowState {
    Waiting,
    Reading,
    Writing,
    Verifying,
    Written,
    Verified,
    Failed,
    DoneBefore
};

struct TRowStatus {
    TRowState state = TRowState::Waiting;
    QString serial;                       // the module's serial number before the write
    QString reason;                       // why it failed
    QList<TConfigDifference> differences; // what verification found
    double seconds = 0;                   // from the module answering to its result
    QString probe;                        // the port of the probe the row's module is on
};

struct TRoundSetup {
    QString templatePath;
    QString listPath;
    QString matchKey; // empty: each new module takes the next row
    bool verify = false;
    // A list that gives serial numbers or network addresses is refused when the journal cannot
    // show which rows are done (a module given its own before would get another), unless this
    // says to go on.
    bool ignoreJournal = false;
};

struct TRoundSummary {
    int rows = 0;
    int done = 0; // written, verified or done before
    int failed = 0;
    int left = 0;
    bool stopped = false;
    bool timedOut = false; // a wait passed its deadline
    int probesFailed = 0;  // probes whose port could not be used
};

// A row's state as the round's lines and the dialog's table show it.
QString RowStateText(const TRowStatus& status);

// What the check of a template and a list finds, by value: made on any thread by
// TCommissionRound::Check, installed by the thread that runs the round.
struct TPreparedRound {
    bool ok = false;
    QString error;
    bool refusedForJournal = false;
    QString warning;
    TRoundSetup setup;
    TModuleList list;
    QByteArray templateText;
    QByteArray templateDigest;
    int journalDone = 0;
    bool journalGap = false;
    QString journalGapReason;
    QList<TRowStatus> rows;
    QSet<QString> doneSerials;
    int journalHeld = 0;
    int journalHeldFailed = 0;
    QHash<QString, int> heldRows;
};

class TCommissionRound {
public:
    // The round works on its own session: the caller sets its port settings and password.
    explicit TCommissionRound(TModuleSession& session);
    ~TCommissionRound();
    // The probes of the next Run, by port name. None or one: the session on the thread that
    // runs the round. Several: each a session of its own, with the session's other port settings
    // and password, on a thread of its own.
    void SetPorts(const QStringList& ports);
    QStringList Ports() const;
    TCommissionRound(const TCommissionRound&) = delete;
    TCommissionRound& operator=(const TCommissionRound&) = delete;

    // Where each operation's record goes; null: nowhere, and no row is known as done before.
    TJournalWriter* journal = nullptr;
    TJournalOrigin origin = TJournalOrigin::CommandLine;
    // Where the journal's writer keeps the records the journal has not taken yet (a busy or
    // absent journal): they count as the journal's. Empty: the default spool folder. The round
    // keeps a note there of each identity it gave, until the journal or the spool shows its
    // write: a process killed before its record was kept still knows the identity given.
    QString spoolFolder;
    // Offered to the module's password prompt, once per operation; none: the prompt counts as
    // cancelled.
    std::optional<QString> password;
    // Identification is tried this often while a module is awaited or taken off.
    int probeIntervalMs = 1000;
    // A look waits at most this long for an answer (and never longer than the read timeout): an
    // absent module must not hold the look for the next one up for the whole read timeout and
    // all its attempts. A module put on while a look waits has missed its request, so the next
    // look goes out as soon as this one ends; a module begins its answer to identification
    // within a few characters' time.
    int probeTimeoutMs = 500;
    // The round ends, saying why, when no module is put on, or the one on the probe is not taken
    // off, within this long.
    int moduleWaitMs = 30 * 60 * 1000;
    int removalWaitMs = 10 * 60 * 1000;

    // Told on the thread that runs the round, whichever probe it concerns: a line of progress
    // (with several probes led by the probe's port), a row whose state changed, a module done
    // (written, verified or failed).
    std::function<void(const QString& line)> onLine;
    std::function<void(int row)> onRow;
    std::function<void(int row)> onModuleDone;

    // Loads the template and the list and checks every row's values against the template; the
    // journal's done rows are marked. False with Error() when anything is wrong, or when the
    // list gives identities and the journal cannot show the rows done (see ignoreJournal):
    // nothing has been sent then. Tells nothing and touches no port: it may run on a thread of its
    // own while nothing else uses the round or its session.
    bool Prepare(const TRoundSetup& setup);
    // Prepare in two halves. Check shares nothing with a round: it takes its inputs by value,
    // works on a session of its own and leaves no Qt object or database connection behind on
    // its thread; the journal's writer is only waited for and asked where it writes. Install
    // takes the result on the thread that runs the round, under the lock the rows are read with.
    static TPreparedRound Check(TRoundSetup setup, TJournalWriter* journal, QString spoolFolder);
    bool Install(TPreparedRound prepared);
    const QString& Error() const { return error; }
    // Prepare refused only because the journal cannot show the rows done: ignoreJournal would
    // go on.
    bool RefusedForJournal() const { return refusedForJournal; }
    // Why the journal could not show which rows are done before (no row is skipped then); empty
    // when it could.
    const QString& Warning() const { return warning; }

    // Runs until every row is done or failed, until Stop, or until a wait passes its deadline:
    // 0 when every row is done, 1 when not.
    int Run();
    // Ends the round after each probe's current module (at once on a probe without one). Any
    // thread.
    void Stop();
    bool StopRequested() const { return stopRequested.load(); }

    const TModuleList& List() const { return list; }
    // A copy: the probes change the rows while the round runs.
    TRowStatus Row(int row) const;
    TRoundSummary Summary() const;
    QString SummaryText() const;

private:
    friend class TRoundProbe;

    // Prepare's body, on this round alone: Check runs it on a round of its own.
    bool PrepareHere(const TRoundSetup& setup);
    bool LoadTemplate();
    bool CheckRows();
    void DigestTemplate();
    QString RowDigest(const TListRow& row, bool verified) const;
    void MarkJournalDone();
    // A row, or this one, gives a serial number or a network address.
    bool GivesIdentity() const;
    bool RowGivesIdentity(const TListRow& row) const;
    // The notes of identities given (see spoolFolder): one file each, the write's round digest
    // text and the serial number before it.
    QString NotesFolder() const;
    void KeepNote(const QString& roundDigest, const QString& serialBefore) const;

    // Runs one probe on the calling thread, several each on a thread of its own.
    void RunProbes();
    // Runs `tell` on the thread that runs the round: at once there, queued from a probe's.
    void Tell(std::function<void()> tell);

    // Under the lock. A row waiting, kept for its module or not; one a new module may take.
    int NextWaitingRow() const;
    int NextFreeRow() const;
    int RowMatching(const QString& value) const;
    TRoundSummary SummaryLocked() const;

    struct TRowArming {
        bool identity = false; // the device block, for the module's identity
        bool counters = false;
    };
    TRowArming ArmingOf(const TListRow& row) const;
    static void Arm(TPageData& pages, TRowArming arming);
    void SetState(int row, TRowState state);
    void Say(const QString& line);

    TModuleSession& session;
    QStringList ports;
    TRoundSetup setup;
    TModuleList list;
    QString error;
    QString warning;
    QByteArray templateText;
    QByteArray templateDigest; // the template's values, stretched: see DigestTemplate
    int journalDone = 0;       // rows the journal showed as done before
    int journalHeld = 0;       // rows kept for the modules written without a read-back before
    int journalHeldFailed = 0; // rows kept for the modules a failed write may have changed
    bool journalGap = false;   // the journal may not show every row done
    bool refusedForJournal = false;
    QString journalGapReason; // why

    // What the probes share, under the lock: the rows; the serial numbers of modules written in
    // this round (before and after) and of those on a probe now; which row each module took; the
    // waits of the probes, woken by Stop.
    mutable std::mutex mutex;
    QList<TRowStatus> rows;
    QSet<QString> doneSerials;
    QSet<QString> busySerials;
    QHash<QString, int> rowOfSerial;
    // A verifying round's rows that an earlier write not read back gave a module, by that
    // module's serial numbers (before and after it): no other module takes them.
    QHash<QString, int> heldRows;
    QSet<int> rowsHeld;
    QList<QEventLoop*> pauses;
    int probesFailed = 0;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> timedOut{false};
    // Lives on the thread that runs the round while several probes run.
    QObject* relay = nullptr;
};
