/*
 * Drives one chaos run against the program under test. A seed picks either commissioning rounds on
 * one to three simulated probes (TRoundWorld) or a series of single-module operations
 * (TModuleWorld). Each step runs the program as a child process while journal faults, line faults,
 * signals and module disturbances, all planned from one seeded TRandom, act around it. TWorld
 * holds what the steps share: a temporary folder tree, the child's environment, an optional
 * PostgreSQL database behind a proxy, and the sets of records already seen committed or spooled.
 * Every step goes BeginStep, RunChild, EndStep, then CheckAfter, which writes breaks and notes
 * into the TChaosOutcome; TSelfTest plants faults to prove those checks can fire.
 */
#include "ChaosRun.h"

#include "PgProxy.h"
#include "sim/ConfigItems.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "sim/ModuleStack.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Function codes, read from the second byte of each request the simulator logged, that mark a step
// as having sent the module a write; the commissioning world counts only the two writes, not the
// clear.
constexpr uint8_t kFunctionWrite = 16;
constexpr uint8_t kFunctionClear = 30;
constexpr uint8_t kFunctionIdentityWrite = 104;
// Item numbers used both in TItemKey{3, item, 0, 0, 0} keys and, as the third request byte, to
// spot identity reads in the front.
constexpr uint8_t kSerialItem = 18;
constexpr uint8_t kNetAddressItem = 21;
constexpr uint8_t kUserIdItem = 22;
// The user and group id the child drops to when a read-only journal has to hold against a harness
// running as root; used for both setgid and setuid.
constexpr uid_t kNobody = 65534;
// The program is given this long after SIGTERM, whatever it is doing.
constexpr int kTermLimitMs = 5000;
// The clock of the simulated module stands still: the same module on every run of a seed.
constexpr std::time_t kFrozenClock = 1780000000;

// Every choice of a run comes from here, drawn in the same order whatever the program did.
class TRandom {
public:
    // Seeding the engine straight from the seed makes every draw a function of the seed alone, so
    // a seed that broke something replays the same plans.
    explicit TRandom(uint64_t seed) : engine(seed) {}
    // Inclusive at both ends: Between(0, 2) yields 0, 1 or 2.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
    // True for draws 0 to percent-1 out of 0..99, so Chance(30) holds for 30 of the 100 outcomes,
    // Chance(0) never holds and Chance(100) always does.
    bool Chance(int percent) { return Between(0, 99) < percent; }

private:
    std::mt19937_64 engine;
};

// Sleeps in short slices until `until`, or less once `stop` is set.
void SleepUntil(std::chrono::steady_clock::time_point until, const std::atomic<bool>& stop) {
    // Polls every 10 ms, so a raised stop is seen within about that long; a time already past
    // returns at once.
    while (!stop.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
}

// ---------------------------------------------------------------------------------------------
// The program under test, a child process of its own, so that its signals are real.

struct TChild {
    // Arguments for env.program; the working folder and environment come from RunChild's other
    // parameters.
    QStringList args;
    int signal = 0; // SIGINT, SIGTERM or SIGKILL at signalAtMs; 0 none
    int signalAtMs = 0;
    int againAfterMs = -1; // the same signal once more this long after the first; -1 not
    // Has an effect only when the harness runs with effective uid 0; otherwise the child keeps the
    // harness's user.
    bool asNobody = false;
    int deadlineMs = 45000; // unsignalled: then the harness stops it
};

// How one child run ended, as RunChild fills it; CheckAfter and the step code judge the run from
// these fields alone.
struct TChildEnd {
    bool started = false; // false: the program could not be started (being built again?)
    int exitCode = -1;    // -1: ended by a signal
    // The signal sendAndWait last sent, including the SIGTERM of a deadline stop; the SIGKILL that
    // follows an unheeded signal is not recorded here.
    int signalSent = 0;
    // Milliseconds from the first signal to the end, or -1 when the child outlived its limit and
    // was killed.
    qint64 endedAfterSignalMs = -1;
    // Set when an unsignalled child was still running at deadlineMs and the harness had to stop
    // it.
    bool stillRanAtDeadline = false;
    QString out;
    QString err;
};

// Starts the program in `folder` with `environment`, closes its stdin, then either waits until
// signalAtMs and signals it, or waits up to deadlineMs and stops it with SIGTERM; anything still
// alive after its limit gets SIGKILL. Standard output and error are read once the process has
// finished, and the exit code is -1 for any signal death.
TChildEnd RunChild(const TChaosEnvironment& env, const QString& folder,
                   const QProcessEnvironment& environment, const TChild& child) {
    TChildEnd end;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    const bool asNobody = child.asNobody;
    // Runs in the forked child before exec; the group is dropped before the user because a process
    // that has given up root can no longer change its group. Exit code 97 marks a drop that
    // failed.
    process.setChildProcessModifier([asNobody] {
        if (asNobody && geteuid() == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(97);
        }
    });
    process.start(env.program, child.args);
    // A program that is not running within 10 s leaves started false, which Started() treats as
    // the end of the run rather than as a break.
    if (!process.waitForStarted(10000)) {
        end.err = QStringLiteral("did not start: ") + process.errorString();
        return end;
    }
    end.started = true;
    // Closing the write channel gives the program an empty stdin, so any question it asks reads
    // end of input.
    process.closeWriteChannel();
    // The raw pid lets the harness send SIGINT and repeated signals, which QProcess's own
    // terminate and kill do not offer.
    const pid_t pid = pid_t(process.processId());
    // Sends `signal`, sends it once more after againAfterMs if the child is still running, and
    // waits until limitMs from the first send in all; with limit 5000 and again 1200 it waits 1200
    // ms, resends, then waits about 3800 ms more. A repeat due at or past the limit is never sent.
    // Returns whether the child ended within the limit.
    const auto sendAndWait = [&](int signal, int limitMs, int againAfterMs = -1) {
        end.signalSent = signal;
        QElapsedTimer since;
        since.start();
        ::kill(pid, signal);
        bool ended = false;
        // `ended` is assigned inside the condition, so the second kill follows only a wait that
        // ran out.
        if (againAfterMs >= 0 && againAfterMs < limitMs &&
            !(ended = process.waitForFinished(againAfterMs)))
            ::kill(pid, signal);
        if (!ended)
            ended = process.waitForFinished(int(std::max<qint64>(0, limitMs - since.elapsed())));
        end.endedAfterSignalMs = ended ? since.elapsed() : -1;
        return ended;
    };
    // Waiting first lets a child that finishes before signalAtMs end on its own; only one still
    // running gets the signal.
    if (child.signal != 0 && !process.waitForFinished(child.signalAtMs)) {
        // SIGINT ends a round after its current module: longer than a stop, never for good.
        const int limit = child.signal == SIGTERM  ? kTermLimitMs
                          : child.signal == SIGINT ? 30000
                                                   : 10000;
        // SIGKILL is never repeated; SIGINT and SIGTERM get their second press when the plan has
        // one.
        if (!sendAndWait(child.signal, limit, child.signal == SIGKILL ? -1 : child.againAfterMs)) {
            ::kill(pid, SIGKILL);
            process.waitForFinished(10000);
        }
    } else if (child.signal == 0 && !process.waitForFinished(child.deadlineMs)) {
        // The deadline stop goes through sendAndWait too, so signalSent becomes SIGTERM and
        // CheckAfter times this stop against kTermLimitMs like a planned one.
        end.stillRanAtDeadline = true;
        if (!sendAndWait(SIGTERM, kTermLimitMs)) {
            ::kill(pid, SIGKILL);
            process.waitForFinished(10000);
        }
    }
    // One more bounded wait for a process not yet reported finished, such as after a SIGKILL whose
    // wait ran out, before its exit status is read.
    if (process.state() != QProcess::NotRunning) process.waitForFinished(10000);
    // Any signal death maps to -1, which lets CheckAfter tell a crash (no signal sent) from an
    // ordinary non-zero exit.
    end.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    end.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    end.err = QString::fromLocal8Bit(process.readAllStandardError());
    return end;
}

// Any value other than the three signals the plans use, 0 included, reads as "none".
QString SignalName(int signal) {
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGKILL:
        return QStringLiteral("SIGKILL");
    default:
        return QStringLiteral("none");
    }
}

// What the program says when a record could not be kept: the user was told it is lost.
bool ToldLost(const QString& err) {
    // A match of any fragment anywhere in stderr excuses a write that left no record; the texts
    // are matched as substrings, so they have to stay in step with the program's messages.
    static const QStringList kTexts = {QStringLiteral("record could not be kept"),
                                       QStringLiteral("it is lost if the program ends"),
                                       QStringLiteral("nothing is recorded")};
    for (const QString& text : kTexts)
        if (err.contains(text)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Faults of the journal, each on a thread of its own beside the program.

enum class TJournalFault { None, Lock, Writer, ReadOnly, Damaged, Silent, SecondProgram };

// The names appear in step lines and in the self test's reports.
QString JournalFaultName(TJournalFault fault) {
    switch (fault) {
    case TJournalFault::None:
        return QStringLiteral("none");
    case TJournalFault::Lock:
        return QStringLiteral("locked");
    case TJournalFault::Writer:
        return QStringLiteral("second writer");
    case TJournalFault::ReadOnly:
        return QStringLiteral("read-only");
    case TJournalFault::Damaged:
        return QStringLiteral("damaged");
    case TJournalFault::Silent:
        return QStringLiteral("server silent");
    case TJournalFault::SecondProgram:
        return QStringLiteral("shared with a second program");
    }
    return {};
}

// One step's journal fault; every field is drawn for every plan and only the ones the chosen fault
// reads matter.
struct TJournalFaultPlan {
    TJournalFault fault = TJournalFault::None;
    // Delay from the step's start before the fault acts: the lock, the silence, the second writer
    // or the second program.
    int atMs = 0;
    // Length of a lock or of the server's silence.
    int forMs = 0;
    int count = 0;           // records the second writer adds
    bool damageHead = false; // the damage: the file's header, else a page in its middle
    // The text lists only the fields the fault uses, e.g. "journal locked at 400 ms for 2100 ms".
    QString Text() const {
        if (fault == TJournalFault::None) return QStringLiteral("journal ok");
        QString text = QStringLiteral("journal %1").arg(JournalFaultName(fault));
        if (fault == TJournalFault::Lock || fault == TJournalFault::Silent)
            text += QStringLiteral(" at %1 ms for %2 ms").arg(atMs).arg(forMs);
        if (fault == TJournalFault::Writer)
            text += QStringLiteral(" (%1 records from %2 ms)").arg(count).arg(atMs);
        if (fault == TJournalFault::SecondProgram)
            text += QStringLiteral(" (status --polls %1 from %2 ms)").arg(count % 4 + 1).arg(atMs);
        if (fault == TJournalFault::Damaged)
            text += damageHead ? QStringLiteral(" (header)") : QStringLiteral(" (a middle page)");
        return text;
    }
};

// A second process's share of the journal: the harness holds the SQLite file locked for a
// while, or adds records of its own, by plain SQL.
class TJournalNeighbour {
public:
    // Only Lock and Writer start a thread; for any other fault the object does nothing and Added()
    // stays empty.
    TJournalNeighbour(QString path, const TJournalFaultPlan& plan, uint64_t seed, int step)
        : path(std::move(path)), plan(plan),
          tag(QStringLiteral("chaos-%1-%2-").arg(seed).arg(step)) {
        // The tag makes the second writer's uids distinct per seed and step, e.g. seed 12 step 3
        // writes chaos-12-3-0, chaos-12-3-1 and so on.
        if (plan.fault == TJournalFault::Lock || plan.fault == TJournalFault::Writer)
            thread = std::thread([this] { Run(); });
    }
    // Joining here keeps the thread from outliving the members it reads.
    ~TJournalNeighbour() { Stop(); }
    // Raising stop first cuts a waiting lock or an insert loop short; a second call finds the
    // thread no longer joinable and only sets the flag again.
    void Stop() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    // Records it committed.
    QSet<QString> Added() const {
        // The mutex pairs with the insertions on the neighbour's own thread.
        std::lock_guard lock(mutex);
        return added;
    }

private:
    void Run() {
        // Waits atMs before touching the file; a stop during the wait, or a journal the program
        // has not yet created, leaves this step without the fault.
        SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(plan.atMs), stop);
        if (stop || !QFileInfo::exists(path)) return;
        // A connection name of its own, since Qt registers database connections by name for the
        // whole process and this thread must not share one.
        const QString name = QStringLiteral("neighbour-") + QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            // A 3 s busy timeout lets the neighbour wait out the program's own transactions
            // instead of failing on the first lock it meets.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
            if (db.open()) {
                if (plan.fault == TJournalFault::Lock)
                    HoldLocked(db);
                else
                    AddRecords(db);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    void HoldLocked(QSqlDatabase& db) {
        QSqlQuery query(db);
        // BEGIN EXCLUSIVE takes the write lock at once; if it cannot be had within the busy
        // timeout, this step simply runs without a lock fault.
        if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) return;
        // Holds the lock forMs, or less once Stop is called, and rolls back having written
        // nothing.
        SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(plan.forMs), stop);
        query.exec(QStringLiteral("ROLLBACK"));
    }

    // Inserts up to count rows shaped like a finished status reading on port "neighbour", 60 ms
    // apart; only rows whose INSERT succeeded go into `added`, and EndStep merges them into
    // `harness` so CheckAfter never counts them as the step's own.
    void AddRecords(QSqlDatabase& db) {
        for (int i = 0; i < plan.count && !stop; ++i) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "INSERT INTO journal_records (uid, started_ms, ended_ms, duration_ms, operation, "
                "operation_name, origin, port, line_settings, device_id, firmware_version, "
                "serial_number, net_address, user_id, result_code, result_text, frames_sent, "
                "repeated_attempts, configuration, archive) VALUES (?, ?, ?, 0, 3, 'Status', "
                "'cli', 'neighbour', '', '', '', '', '', '', 0, 'Reading complete', 1, 0, '', "
                "'')"));
            const QString uid = tag + QString::number(i);
            // Start and end get the same time, with duration 0 fixed in the statement.
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            query.addBindValue(uid);
            query.addBindValue(now);
            query.addBindValue(now);
            if (query.exec()) {
                std::lock_guard lock(mutex);
                added.insert(uid);
            }
            SleepUntil(std::chrono::steady_clock::now() + 60ms, stop);
        }
    }

    const QString path;
    const TJournalFaultPlan plan;
    const QString tag;
    // Set by Stop on the caller's thread and read by Run's waits and the insert loop.
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    QSet<QString> added;
    std::thread thread;
};

// Damages the journal file as a failing disk would, so that it is rightly moved aside.
void DamageFile(const QString& path, bool head, TRandom& garbage) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return;
    const qint64 size = file.size();
    QByteArray bytes(head || size < 3 * 4096 ? 100 : 4096, '\0');
    for (char& c : bytes)
        c = char(garbage.Between(0, 255));
    file.seek(head || size < 3 * 4096 ? 0 : (size / 2 / 4096) * 4096);
    file.write(bytes);
    file.flush();
    ::fsync(file.handle());
}

// ---------------------------------------------------------------------------------------------
// Faults of the line, from the simulator's side.

struct TLineFaultPlan {
    // Passed to the simulator's fault as its count.
    int kind = 0; // index into kLineFaults
    int times = 0;
    // Read only by kinds 3 and 4; for kind 3 it is redrawn as 2 to 8.
    int value = 0;
    QString Text() const;
    void Apply(sim::TModuleSimulator& simulator) const;
};

// Names indexed by TLineFaultPlan::kind; Apply's cases follow the same order, so a new name has to
// go where its case number expects it.
constexpr const char* kLineFaults[] = {
    "none",  "no answer",    "corrupt CRC", "cut reply", "slow bursts",
    "noise", "noise inside", "wrong echo",  "garbage",   "identity reads unanswered"};
constexpr int kLineFaultCount = int(std::size(kLineFaults));
// Index of the last name; Apply adds nothing for it, because TModuleWorld's front drops the
// identity reads itself.
constexpr int kIdentityReadsUnanswered = 9;

// The value is shown only for kinds 3 and 4, e.g. "line cut reply x2 (5)".
QString TLineFaultPlan::Text() const {
    if (kind == 0) return QStringLiteral("line ok");
    return QStringLiteral("line %1 x%2%3")
        .arg(QLatin1String(kLineFaults[kind]))
        .arg(times)
        .arg(kind == 3 || kind == 4 ? QStringLiteral(" (%1)").arg(value) : QString());
}

// Adds at most one fault to the simulator; kind 0 and kind 9 add none here. The faults stay until
// the step's ClearFaults.
void TLineFaultPlan::Apply(sim::TModuleSimulator& simulator) const {
    using sim::TFault;
    switch (kind) {
    case 1:
        simulator.AddFault(TFault::NoAnswer(times));
        break;
    case 2:
        simulator.AddFault(TFault::CorruptCrc(times));
        break;
    case 3:
        simulator.AddFault(TFault::Truncate(value, times));
        break;
    case 4:
        simulator.AddFault(TFault::Bursts(3, value, times));
        break;
    case 5:
        simulator.AddFault(TFault::Noise({0x55, 0xAA, 0x00}, times));
        break;
    case 6:
        simulator.AddFault(TFault::Insert(2, {0x00, 0x7F}, times));
        break;
    case 7:
        simulator.AddFault(TFault::WrongEcho(times));
        break;
    case 8:
        simulator.AddFault(TFault::Replace({0x00, 0x03, 0x01, 0x02, 0x03}, times));
        break;
    default:
        break; // identity reads: the module's front answers them
    }
}

// Every draw depends only on the draws before it, never on what the program did, so the stream
// stays aligned across replays. identityReads false, as in commissioning where no front drops
// reads, turns kind 9 into "no answer".
TLineFaultPlan PlanLineFault(TRandom& random, bool identityReads) {
    TLineFaultPlan plan;
    plan.kind = random.Between(0, kLineFaultCount - 1);
    plan.times = random.Between(1, 6);
    plan.value = random.Between(3, 150);
    // Kind 3 takes one extra draw, 2 to 8, in place of the 3 to 150 value.
    if (plan.kind == 3) plan.value = random.Between(2, 8);
    if (plan.kind == kIdentityReadsUnanswered && !identityReads) plan.kind = 1;
    // Drawn after the kind, so about 40% of plans become "line ok" on top of those that drew kind
    // 0 directly.
    if (random.Chance(40)) plan.kind = 0;
    return plan;
}

struct TSignalPlan {
    int signal = 0;
    int atMs = 0;
    // Ignored for SIGKILL, both in the text and in RunChild.
    int againAfterMs = -1; // an impatient engineer presses Ctrl+C twice
    QString Text() const {
        if (signal == 0) return QStringLiteral("no signal");
        QString text = QStringLiteral("%1 at %2 ms").arg(SignalName(signal)).arg(atMs);
        if (againAfterMs >= 0 && signal != SIGKILL)
            text += QStringLiteral(", again %1 ms later").arg(againAfterMs);
        return text;
    }
};

// Draws the signal, time and repeat before deciding whether to signal at all, so every plan takes
// the same number of draws. `percent` is the chance of any signal (30 for a module step, 75 for a
// round), and each of the three signals is equally likely; 30% of plans repeat the signal 20 to
// 1500 ms later.
TSignalPlan PlanSignal(TRandom& random, int percent, int maxMs) {
    TSignalPlan plan;
    const int pick = random.Between(0, 2);
    plan.atMs = random.Between(20, maxMs);
    const int again = random.Between(20, 1500);
    if (random.Chance(30)) plan.againAfterMs = again;
    if (random.Chance(percent)) plan.signal = pick == 0 ? SIGINT : pick == 1 ? SIGTERM : SIGKILL;
    return plan;
}

// ---------------------------------------------------------------------------------------------
// What every run shares: the folders, the journal and its checks, the files' checks.

class TWorld {
public:
    // Builds work, data and config folders inside a fresh temporary folder and points the
    // program's XDG data and config homes at them, so every seed starts with an empty spool,
    // settings and journal. The offscreen platform keeps the child off any display, and the
    // C.UTF-8 locale fixes the language its texts are in.
    TWorld(uint64_t seed, const TChaosEnvironment& env, TChaosOutcome& outcome)
        : seed(seed), env(env), outcome(outcome), random(seed) {
        work = dir.filePath(QStringLiteral("work"));
        data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(work);
        QDir().mkpath(data);
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // journalName starts as the SQLite path and ChoosePostgres may replace it with a URL;
        // journalPath stays the file that the SQLite checks and faults work on.
        journalPath = Path("journal.sqlite");
        journalName = journalPath;
    }
    // The proxy goes first so none of the program's connections run through it, and WITH (FORCE)
    // ends any session still on the database; a drop that fails is ignored.
    virtual ~TWorld() {
        if (!pgDatabase.isEmpty()) {
            proxy.reset();
            QString error;
            PostgresAdmin(env.postgres,
                          QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase),
                          &error);
        }
    }

    // The step loops stop at the first break, or once the program could not be started.
    bool Ok() const { return outcome.breaks.isEmpty() && !unstartable; }
    // A timed run starts no step after its deadline; the seed's later steps are left out (said).
    bool PastDeadline() {
        if (!env.deadline || !env.deadline->hasExpired()) return false;
        // The note is added once, however many loops ask.
        if (!cutShort) outcome.notes << QStringLiteral("cut short by the time limit");
        cutShort = true;
        return true;
    }

protected:
    // Every file the steps name lies in the work folder, which is also the child's working
    // directory.
    QString Path(const QString& name) const { return QDir(work).filePath(name); }

    // The journal on PostgreSQL behind the harness's proxy, when a server is given and the seed
    // says so.
    void ChoosePostgres(bool wanted) {
        // Without a valid server or without the seed's consent, the journal stays SQLite.
        if (!wanted || !env.postgres.Valid()) return;
        // Seed and pid in the name keep several harnesses on one server apart; the destructor
        // drops the database again.
        const QString database = QStringLiteral("kvt_chaos_%1_%2").arg(seed).arg(getpid());
        QString error;
        if (!PostgresAdmin(env.postgres, QStringLiteral("CREATE DATABASE ") + database, &error)) {
            outcome.notes << QStringLiteral("PostgreSQL not used: ") + error;
            return;
        }
        // On any failure below, a note says why and the run goes on with SQLite.
        proxy = std::make_unique<TPgProxy>(env.postgres);
        if (!proxy->Listening()) {
            outcome.notes << QStringLiteral("PostgreSQL not used: the proxy does not listen");
            proxy.reset();
            return;
        }
        pgDatabase = database;
        journalName = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
                          .arg(env.postgres.user)
                          .arg(proxy->Port())
                          .arg(database);
    }
    bool Postgres() const { return !pgDatabase.isEmpty(); }

    // All seven values are drawn before the fault is chosen, so the stream advances the same
    // amount whatever comes out. With PostgreSQL, pick 0-19 gives silence and 20-34 a second
    // program; with SQLite, 0-14 lock, 15-26 second writer, 27-34 read-only, 35-39 damage when
    // allowed, 40-51 second program. Anything else, e.g. pick 37 with damage not allowed, leaves
    // the journal healthy.
    TJournalFaultPlan PlanJournalFault(bool damageAllowed) {
        TJournalFaultPlan plan;
        const int pick = random.Between(0, 99);
        plan.atMs = random.Between(0, 1200);
        plan.forMs = random.Between(300, 7000);
        // A server that stopped answering stays silent long beside a command's few seconds.
        const bool longSilence = random.Chance(50);
        const int longFor = random.Between(8000, 30000);
        // For PostgreSQL, half the plans stretch the silence to 8 to 30 s; the draws are made for
        // SQLite too but unused.
        if (Postgres() && longSilence) plan.forMs = longFor;
        plan.count = random.Between(1, 20);
        plan.damageHead = random.Chance(30);
        if (Postgres()) {
            if (pick < 20)
                plan.fault = TJournalFault::Silent;
            else if (pick < 35)
                plan.fault = TJournalFault::SecondProgram;
        } else if (pick >= 40 && pick < 52) {
            plan.fault = TJournalFault::SecondProgram;
        } else if (pick < 15) {
            plan.fault = TJournalFault::Lock;
        } else if (pick < 27) {
            plan.fault = TJournalFault::Writer;
        } else if (pick < 35) {
            plan.fault = TJournalFault::ReadOnly;
        } else if (pick < 40 && damageAllowed) {
            plan.fault = TJournalFault::Damaged;
        }
        return plan;
    }

    // Every run of the seed shares one settings file and one journal, so later steps see earlier
    // steps' records.
    QStringList JournalArgs() const {
        return {QStringLiteral("--settings"), Path(QStringLiteral("settings.xml")),
                QStringLiteral("--journal"), journalName};
    }
    // Fixed line settings for every run; the commissioning world drops the first two words because
    // it passes its ports itself.
    static QStringList LineArgs(const QString& port) {
        return {QStringLiteral("--port"),          port,
                QStringLiteral("--baud"),          QStringLiteral("115200"),
                QStringLiteral("--read-timeout"),  QStringLiteral("300"),
                QStringLiteral("--break-timeout"), QStringLiteral("10")};
    }

    // The check reads the same store the program wrote to, but never through the proxy.
    TJournalRead ReadJournal() const {
        return Postgres() ? ReadPostgresJournal(env.postgres, pgDatabase)
                          : ReadSqliteJournal(journalPath);
    }

    // Before a step: what the checks after it compare with, and the journal's fault set up.
    void BeginStep(const TJournalFaultPlan& plan, int step) {
        // The count of moved-aside files now, so CheckAfter can tell whether this step moved one.
        asideBefore = Postgres() ? 0 : int(MovedAside(journalPath).size());
        journalFault = plan;
        // -1 means no permission bits to put back after the step.
        readOnlyMode = -1;
        if (plan.fault == TJournalFault::Damaged && QFileInfo::exists(journalPath)) {
            // Seeded from seed and step, so the same bytes land in the same place on every replay.
            TRandom garbage(seed * 1000 + uint64_t(step));
            DamageFile(journalPath, plan.damageHead, garbage);
            // What the file held is gone by the harness's own hand.
            committed.clear();
            // The spool as it is now on disk, so records spooled before the damage are still
            // expected to stay in the spool or reach the journal.
            spooled = SpoolUids(data);
            // Stays set until a later check sees the journal moved aside; until then a move aside
            // is no break and an unreadable journal gets no note.
            damagePending = true;
        }
        if (plan.fault == TJournalFault::ReadOnly && QFileInfo::exists(journalPath)) {
            // The old permission bits are kept for EndStep; if stat fails, readOnlyMode stays -1
            // and the step runs with the file writable.
            struct stat info {};
            if (::stat(QFile::encodeName(journalPath).constData(), &info) == 0) {
                readOnlyMode = int(info.st_mode & 07777);
                ::chmod(QFile::encodeName(journalPath).constData(), 0444);
            }
        }
        // The proxy goes silent atMs into the step for forMs; EndStep's Speak ends any silence
        // still going.
        if (plan.fault == TJournalFault::Silent && proxy)
            proxy->GoSilent(std::chrono::milliseconds(plan.atMs),
                            std::chrono::milliseconds(plan.forMs));
        // A neighbour is made for every SQLite step; it starts a thread only for Lock and Writer,
        // and EndStep collects whatever it added.
        if (!Postgres())
            neighbour = std::make_unique<TJournalNeighbour>(journalPath, plan, seed, step);
        // Started last, so its delay counts from about the moment the step's own child starts.
        if (plan.fault == TJournalFault::SecondProgram) StartSecondProgram(plan);
    }

    // The program once more, on a module of its own, recording in the same journal at once.
    void StartSecondProgram(const TJournalFaultPlan& plan) {
        // The second module and its demo are made once and kept for all later steps; the demo is
        // declared after the module so it is destroyed first.
        if (!secondModule) {
            secondModule = std::make_unique<sim::TModuleSimulator>();
            secondDemo = std::make_unique<sim::TDemoModule>(secondModule->Model(), kFrozenClock);
        }
        TChild child;
        child.args = QStringList{QStringLiteral("--cli"), QStringLiteral("status"),
                                 QStringLiteral("--polls"), QString::number(plan.count % 4 + 1)}
                     << LineArgs(QString::fromStdString(secondModule->DevicePath()))
                     << JournalArgs();
        // The thread sleeps atMs on a flag that is never raised and runs the child without a
        // signal plan, so EndStep's join waits for the second program to finish by itself, up to
        // its 45 s deadline; its result is not judged.
        const int atMs = plan.atMs;
        secondProgram = std::thread([this, child, atMs] {
            std::atomic<bool> never{false};
            SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(atMs), never);
            RunChild(env, work, environment, child);
        });
    }

    // Whether the step's child has to run as another user for the read-only file to hold.
    bool RunAsNobody() const {
        // Only a root harness needs the other user, since root writes the 0444 file regardless of
        // its mode; when stat failed there is no read-only fault to protect.
        return journalFault.fault == TJournalFault::ReadOnly && readOnlyMode >= 0 && env.root;
    }
    // The other user is the same engineer: the folders, the settings, the line and the spool
    // are opened up to it for the step, and the spool's modes put back after.
    void OpenUpForNobody(const QStringList& ports) {
        // The folders become 0777 so the other user can create files beside the settings, the
        // journal and the spool.
        for (const QString& folder : {dir.path(), work, data})
            ::chmod(QFile::encodeName(folder).constData(), 0777);
        ::chmod(QFile::encodeName(Path(QStringLiteral("settings.xml"))).constData(), 0666);
        for (const QString& port : ports)
            ::chmod(QFile::encodeName(port).constData(), 0666);
        // Hidden entries and subfolders are included; an entry stat cannot read is left as it is.
        QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray path = QFile::encodeName(it.next());
            struct stat info {};
            if (::stat(path.constData(), &info) != 0) continue;
            openedUp.emplace_back(path, info.st_mode & 07777);
            ::chmod(path.constData(), S_ISDIR(info.st_mode) ? 0777 : 0666);
        }
    }

    // The order matters: the second program is joined before the neighbour is stopped and its
    // additions collected, the proxy speaks again, and only then are the journal's mode and the
    // spool's modes put back, so the checks that follow read the store as the program left it.
    void EndStep() {
        if (secondProgram.joinable()) secondProgram.join();
        if (neighbour) {
            neighbour->Stop();
            // `harness` only grows across steps, so a second writer's record is never taken for a
            // later step's own either.
            harness += neighbour->Added();
            neighbour.reset();
        }
        if (proxy) proxy->Speak();
        if (readOnlyMode >= 0)
            ::chmod(QFile::encodeName(journalPath).constData(), mode_t(readOnlyMode));
        for (const auto& [path, mode] : openedUp)
            ::chmod(path.constData(), mode);
        openedUp.clear();
    }

    // A program that cannot be started ends the run without judging it.
    bool Started(int step, const TChildEnd& end) {
        // Returns false when the child never ran; the caller returns before any check.
        if (end.started) return true;
        unstartable = true;
        outcome.unstartable = true;
        Note(step, QStringLiteral("the program could not be started, the run ends: ") + end.err);
        return false;
    }
    // What the program said in a step that broke an invariant, to read beside the steps.
    class TSaidOnBreak {
    public:
        TSaidOnBreak(TWorld& world, int step)
            : world(world), step(step), before(world.outcome.breaks.size()) {}
        ~TSaidOnBreak() {
            if (world.outcome.breaks.size() == before) return;
            const QString said = (world.lastEnd.out + world.lastEnd.err).trimmed();
            world.Note(step, QStringLiteral("the program said: ") +
                                 said.right(600).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
        }

    private:
        TWorld& world;
        const int step;
        const qsizetype before;
    };

    void NoteSlowInterrupt(int step, const TChildEnd& end) {
        // Storing the end here is what TSaidOnBreak later prints.
        lastEnd = end;
        // An unheeded SIGINT is only a note, because a round may rightly run on to finish its
        // current module; SIGTERM's limit is judged as a break in CheckAfter.
        if (end.signalSent == SIGINT && end.endedAfterSignalMs < 0)
            Note(step, QStringLiteral("SIGINT had not ended the program after 30 s: killed"));
    }
    // Each break also makes Ok() false, ending the loop over steps.
    void Break(int step, const QString& what) {
        outcome.breaks << QStringLiteral("step %1: %2").arg(step).arg(what);
    }
    void Note(int step, const QString& what) {
        outcome.notes << QStringLiteral("step %1: %2").arg(step).arg(what);
    }

    // The invariants of the journal, the spool and the files after a step. `wrote`: the step
    // sent the module a write; `end`: how its program ended.
    void CheckAfter(int step, bool wrote, const TChildEnd& end, const QStringList& ports) {
        // A killed program may leave no record of a write and may leave its temporary behind; both
        // are excused below.
        const bool killed = end.signalSent == SIGKILL;
        // Exit -1 with no signal sent means the process died of a signal the harness never sent.
        if (end.started && end.exitCode == -1 && end.signalSent == 0)
            Break(step, QStringLiteral("the program crashed (ended by a signal nobody sent)"));
        // Judged whenever SIGTERM was sent, the harness's own deadline stop included.
        if (end.signalSent == SIGTERM && end.endedAfterSignalMs < 0)
            Break(
                step,
                QStringLiteral("the program had not ended %1 ms after SIGTERM").arg(kTermLimitMs));
        else if (end.signalSent == SIGTERM && end.endedAfterSignalMs > kTermLimitMs)
            Break(step, QStringLiteral("the program ended %1 ms after SIGTERM")
                            .arg(end.endedAfterSignalMs));

        // An intact journal is never moved aside. One the harness damaged is, and takes the
        // records it held along.
        bool damageMovedAside = false;
        // Only a SQLite journal can be moved aside; a new moved-aside file is a break unless the
        // harness damaged the journal itself.
        if (!Postgres()) {
            const int aside = int(MovedAside(journalPath).size());
            if (aside > asideBefore) {
                if (damagePending)
                    damageMovedAside = true;
                else
                    Break(step, QStringLiteral("an intact journal was moved aside (%1)")
                                    .arg(MovedAside(journalPath).join(QStringLiteral(", "))));
            }
        }
        // Once the damaged journal is gone, the records it held are expected nowhere, so both sets
        // start again from empty.
        if (damageMovedAside) {
            damagePending = false;
            committed.clear();
            spooled.clear();
        }

        // Records: none committed disappears; every write is kept or told lost.
        const TJournalRead read = ReadJournal();
        // The spool is read once; its uids feed the loss check and its ports the count of this
        // step's own records.
        const std::map<QString, QString> spoolPorts = SpoolPorts(data);
        QSet<QString> spool;
        for (const auto& [uid, port] : spoolPorts)
            spool.insert(uid);
        // Both disappearance checks run only on a readable journal; an unreadable one is noted
        // instead, unless pending damage accounts for it.
        if (read.readable) {
            QStringList gone;
            for (const QString& uid : committed)
                if (read.operations.find(uid) == read.operations.end()) gone << uid;
            if (!gone.isEmpty())
                Break(step, QStringLiteral("%1 committed record(s) disappeared from the journal "
                                           "(%2)")
                                .arg(gone.size())
                                .arg(gone.mid(0, 3).join(QStringLiteral(", "))));
            QStringList lost;
            // A record seen in the spool before may leave it only for the journal; a uid spooled
            // after step 2 and found in neither after step 3 is a break.
            for (const QString& uid : spooled)
                if (!spool.contains(uid) && read.operations.find(uid) == read.operations.end())
                    lost << uid;
            if (!lost.isEmpty())
                Break(step, QStringLiteral("%1 spooled record(s) are neither in the spool nor in "
                                           "the journal (%2)")
                                .arg(lost.size())
                                .arg(lost.mid(0, 3).join(QStringLiteral(", "))));
        } else if (!damagePending) {
            Note(step, QStringLiteral("the journal could not be read: ") + read.error);
        }
        // The step's own new records: made on its ports.
        int added = 0;
        for (const auto& [uid, port] : read.ports)
            if (!committed.contains(uid) && !harness.contains(uid) && !spooled.contains(uid) &&
                ports.contains(port))
                ++added;
        for (const auto& [uid, port] : spoolPorts)
            if (!spooled.contains(uid) && !committed.contains(uid) &&
                read.operations.find(uid) == read.operations.end() && ports.contains(port))
                ++added;
        // A write with nothing new to show is excused by a SIGKILL, by a message that the record
        // is lost, or by a journal that cannot be read.
        if (wrote && added == 0 && !killed && !ToldLost(end.err) && read.readable)
            Break(step, QStringLiteral("a write was sent but its operation is in no journal, no "
                                       "spool, and was not told lost (exit %1; %2)")
                            .arg(end.exitCode)
                            .arg(end.err.trimmed().right(300)));
        // `committed` only grows, while `spooled` is replaced by this step's spool; a record that
        // moved from the spool to the journal is tracked through `committed` from now on.
        if (read.readable) {
            for (const auto& [uid, operation] : read.operations)
                committed.insert(uid);
        }
        spooled = spool;

        // Whole files, and no temporary beside them; a killed process may leave its temporary
        // (nothing can remove it), never a half file.
        for (const QString& path : HalfWritten(dir.path()))
            Break(step, QStringLiteral("a half-written file: ") +
                            QDir(dir.path()).relativeFilePath(path));
        // Each temporary is reported once, so one left by a killed step does not break every later
        // step.
        for (const QString& path : Temporaries(dir.path())) {
            // knownTemporaries spans the whole run.
            if (knownTemporaries.contains(path)) continue;
            knownTemporaries.insert(path);
            const QString name = QDir(dir.path()).relativeFilePath(path);
            if (killed)
                Note(step, QStringLiteral("a temporary left by the killed process: ") + name);
            else
                Break(step, QStringLiteral("a temporary left beside its file: ") + name);
        }
    }

    QTemporaryDir dir;
    QString work;
    QString data;
    QString journalPath;
    QString journalName;
    QProcessEnvironment environment;
    const uint64_t seed;
    const TChaosEnvironment& env;
    TChaosOutcome& outcome;
    TRandom random;

    std::unique_ptr<TPgProxy> proxy;
    QString pgDatabase;

    QSet<QString> committed; // every record seen in the journal
    QSet<QString> spooled;   // every record seen in the spool after the last step
    QSet<QString> harness;   // the second writer's records
    QSet<QString> knownTemporaries;
    // Set by BeginStep when it damages the journal, cleared once a check sees the file moved
    // aside.
    bool damagePending = false;
    bool unstartable = false;
    bool cutShort = false;
    // The end of the step last run, for TSaidOnBreak.
    TChildEnd lastEnd;
    // Moved-aside files counted at the start of the step.
    int asideBefore = 0;
    TJournalFaultPlan journalFault;
    // Permission bits to put back on the journal after a read-only step, or -1 when there are
    // none.
    int readOnlyMode = -1;
    std::unique_ptr<TJournalNeighbour> neighbour;
    // Spool entries opened up for the other user, with the bits EndStep restores.
    std::vector<std::pair<QByteArray, mode_t>> openedUp;
    std::unique_ptr<sim::TModuleSimulator> secondModule;
    std::unique_ptr<sim::TDemoModule> secondDemo; // before its module goes
    // Joined by EndStep; the lambda captures `this`, so the world must outlive it.
    std::thread secondProgram;
};

// ---------------------------------------------------------------------------------------------
// One module (and at times a second one swapped in) on one probe: reads, writes, clears,
// status polls and archive reads.

enum class TOperation { Read, Write, Clear, Status, Archive };

// One step of the single-module world; Plan draws every field each time, and the operation decides
// which fields the command uses.
struct TModulePlan {
    TOperation operation = TOperation::Read;
    // Write
    int page = -1; // -1 whole, else an index into kPages
    bool deviceBlock = false;
    bool verify = false;
    int identity = 0; // 0 same, 1 serial, 2 network address, 3 both
    bool allowIdentity = false;
    QString userId;
    int newSerial = 0;
    int newNet = 0;
    // Archive, status
    int archive = 0;
    // Index into kReports, the report file's extension.
    int report = 0;
    // 1 to 3 polls for a status step.
    int polls = 1;
    // Disturbance: 0 none, 1 module pulled off for a while, 2 swapped for another one
    int disturb = 0;
    // Milliseconds into the step before the pull or the swap, 20 to 1500.
    int disturbAtMs = 0;
    // How long a pulled module stays off the probe, unless the child ends sooner.
    int pullForMs = 0;
    TLineFaultPlan line;
    TJournalFaultPlan journal;
    TSignalPlan signal;
};

// Names passed to --page; index 0, the device page, also counts as writing the device block in
// WriteFile and in the success check.
constexpr const char* kPages[] = {"device", "protocol", "time", "counters", "timeouts"};
constexpr const char* kArchives[] = {"daily", "monthly", "event-archive", "event-status"};
constexpr const char* kReports[] = {"txt", "csv", "xlsx", "xls"};

// Builds a step's line from the plan alone, so it reads the same on every replay of the seed; a
// clear is labelled refused because the checks expect no archive to be cleared.
QString PlanText(const TModulePlan& p) {
    QString what;
    switch (p.operation) {
    case TOperation::Read:
        what = QStringLiteral("read-config");
        break;
    case TOperation::Write:
        what = QStringLiteral("write-config%1%2 user ID %3%4%5")
                   .arg(p.page < 0 ? QStringLiteral(" whole")
                                   : QStringLiteral(" --page ") + QLatin1String(kPages[p.page]))
                   .arg(p.verify ? QStringLiteral(" --verify") : QString())
                   .arg(p.userId)
                   .arg(p.identity == 0   ? QString()
                        : p.identity == 1 ? QStringLiteral(" serial %1").arg(p.newSerial)
                        : p.identity == 2 ? QStringLiteral(" net address %1").arg(p.newNet)
                                          : QStringLiteral(" serial %1 net address %2")
                                                .arg(p.newSerial)
                                                .arg(p.newNet))
                   .arg(p.allowIdentity ? QStringLiteral(" --change-identity") : QString());
        // The device block applies only to whole writes; a page write names its page instead.
        if (p.page < 0) what += p.deviceBlock ? QStringLiteral(" (device block)") : QString();
        break;
    case TOperation::Clear:
        what = QStringLiteral("clear-archive %1 (refused)")
                   .arg(p.archive % 2 ? QStringLiteral("events") : QStringLiteral("accumulations"));
        break;
    case TOperation::Status:
        what = QStringLiteral("status --polls %1").arg(p.polls);
        break;
    case TOperation::Archive:
        what = QStringLiteral("read-archive %1 --out report.%2")
                   .arg(QLatin1String(kArchives[p.archive]), QLatin1String(kReports[p.report]));
        break;
    }
    QStringList parts = {what, p.line.Text(), p.journal.Text(), p.signal.Text()};
    if (p.disturb == 1)
        parts << QStringLiteral("module off the probe at %1 ms for %2 ms")
                     .arg(p.disturbAtMs)
                     .arg(p.pullForMs);
    if (p.disturb == 2) parts << QStringLiteral("module swapped at %1 ms").arg(p.disturbAtMs);
    return parts.join(QStringLiteral("; "));
}

// Runs 6 to 14 planned steps against one simulated module on one pseudo-terminal, with a second
// module's items held aside to swap in mid-step. On top of TWorld's checks, each step checks that
// no identity changed unasked, that refused clears cleared nothing, and that a write told done
// left its user ID in a module.
class TModuleWorld : public TWorld {
public:
    using TWorld::TWorld;
    // The serving thread answers through the front until it is taken away.
    ~TModuleWorld() override { simulator.Model().SetFront({}); }

    // The PostgreSQL choice is the first draw, so the same seed always picks the same journal kind
    // when a server is given.
    void Run() {
        ChoosePostgres(random.Chance(40));
        outcome.scenario =
            QStringLiteral("one probe, journal %1")
                .arg(Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        // Without a pseudo-terminal the seed ends with a note and no break.
        if (!simulator.IsValid()) {
            outcome.notes << QStringLiteral("no pseudo-terminal");
            return;
        }
        // The demo fills the simulator's model; the front is installed on top of it before any
        // request is served.
        demo = std::make_unique<sim::TDemoModule>(simulator.Model(), kFrozenClock);
        InstallFront();
        // The second module: the same kind, its own identity.
        other = simulator.Model().Items();
        other[Key(kSerialItem)] = SerialBytes(QStringLiteral("20000002"));
        other[Key(kNetAddressItem)] = {2};
        identity[0] = HeldIdentity(0);
        identity[1] = HeldIdentity(1);

        // What the writes start from: the module as read by the program.
        const TChildEnd first =
            RunChild(env, work, environment,
                     {Command({QStringLiteral("read-config"), QStringLiteral("--out"),
                               Path(QStringLiteral("base.cfg"))})});
        // Step 0 is the healthy read; a program that cannot start ends the run unjudged.
        if (!Started(0, first)) return;
        QFile base(Path(QStringLiteral("base.cfg")));
        // Every write edits this file, so without it the run cannot go on.
        if (first.exitCode != 0 || !base.open(QIODevice::ReadOnly)) {
            Break(0, QStringLiteral("the first read of a healthy module failed: ") + first.err);
            return;
        }
        baseText = QString::fromUtf8(base.readAll());
        // The check after step 0 also fills `committed` with the first record, the base for later
        // disappearance checks.
        CheckAfter(0, false, first, {QString::fromStdString(simulator.DevicePath())});

        // Stops early at the first break or when the time limit has passed.
        const int steps = random.Between(6, 14);
        for (int step = 1; step <= steps && Ok() && !PastDeadline(); ++step) {
            const TModulePlan plan = Plan();
            outcome.steps << QStringLiteral("%1. %2").arg(step).arg(PlanText(plan));
            if (env.verbose) std::fprintf(stderr, "  %s\n", qPrintable(outcome.steps.last()));
            Execute(step, plan);
        }
    }

private:
    // Identity items share the key shape {3, item, 0, 0, 0}.
    static sim::TItemKey Key(uint8_t p) { return sim::TItemKey{3, p, 0, 0, 0}; }
    // Pads the Latin-1 text with zeros to 16 bytes: "20000002" gives its 8 characters and 8 zeros,
    // which ItemText reads back up to the first zero.
    static Bytes SerialBytes(const QString& serial) {
        Bytes bytes(16, 0);
        const QByteArray latin = serial.toLatin1();
        std::copy(latin.begin(), latin.end(), bytes.begin());
        return bytes;
    }

    // The module on the probe answers nothing while pulled off, nor the identity reads while
    // they are to go unanswered.
    void InstallFront() {
        simulator.Model().SetFront([this](uint8_t function, std::span<const uint8_t> request,
                                          const std::function<sim::TAnswer()>& serve) {
            if (pulled.load()) return sim::TAnswer{0, {}, true};
            const bool identityRead =
                (function == 3 && request.size() >= 4 &&
                 (request[2] == kSerialItem || request[2] == kNetAddressItem) && request[3] == 0);
            if (identityRead && identityDrops.load() > 0) {
                --identityDrops;
                return sim::TAnswer{0, {}, true};
            }
            return serve();
        });
    }

    // Equality compares serial and network address only; the user ID is kept apart to judge a
    // write's success.
    struct TIdentity {
        QString serial;
        // -1 when the item is absent or empty.
        int net = -1;
        QString userId;
        bool operator==(const TIdentity& other) const {
            return serial == other.serial && net == other.net;
        }
    };
    // A missing item leaves an empty text or net -1; the address is the item's first byte.
    TIdentity IdentityOf(const std::map<sim::TItemKey, Bytes>& items) const {
        TIdentity id;
        if (auto it = items.find(Key(kSerialItem)); it != items.end())
            id.serial = ItemText(it->second);
        if (auto it = items.find(Key(kNetAddressItem)); it != items.end() && !it->second.empty())
            id.net = it->second[0];
        if (auto it = items.find(Key(kUserIdItem)); it != items.end())
            id.userId = ItemText(it->second);
        return id;
    }
    // Module 0 or 1 is read from the live model when it is on the probe, else from `other`, under
    // swapMutex so a swap cannot land halfway through a read.
    TIdentity HeldIdentity(int module) {
        std::lock_guard lock(swapMutex);
        return IdentityOf(module == onProbe ? simulator.Model().Items() : other);
    }
    // Exchanges the probe's items with the spare ones and flips onProbe in one locked step; run by
    // the disturber thread while the child works.
    void Swap() {
        std::lock_guard lock(swapMutex);
        auto leaving = simulator.Model().Items();
        simulator.Model().ReplaceItems(other);
        other = std::move(leaving);
        onProbe = 1 - onProbe;
    }

    // Draws every field whatever the operation: pick 0-19 reads, 20-59 writes, 60-69 clears, 70-84
    // polls status, 85-99 reads an archive, i.e. 20/40/10/15/15%.
    TModulePlan Plan() {
        TModulePlan p;
        const int pick = random.Between(0, 99);
        p.operation = pick < 20   ? TOperation::Read
                      : pick < 60 ? TOperation::Write
                      : pick < 70 ? TOperation::Clear
                      : pick < 85 ? TOperation::Status
                                  : TOperation::Archive;
        // 60% of writes are whole; the rest name one of the five pages.
        p.page = random.Chance(60) ? -1 : random.Between(0, int(std::size(kPages)) - 1);
        p.deviceBlock = random.Chance(70);
        p.verify = random.Chance(40);
        // 70% keep the identity; otherwise 1 changes the serial, 2 the address, 3 both, read later
        // as bit 0 and bit 1.
        p.identity = random.Chance(70) ? 0 : random.Between(1, 3);
        p.allowIdentity = random.Chance(50);
        // Six digits with leading zeros, e.g. 42 gives cx000042, so each write carries a user ID
        // of its own to find in the module.
        p.userId = QStringLiteral("cx%1").arg(random.Between(0, 999999), 6, 10, QLatin1Char('0'));
        p.newSerial = random.Between(30000000, 39999999);
        p.newNet = random.Between(3, 250);
        p.archive = random.Between(0, int(std::size(kArchives)) - 1);
        p.report = random.Between(0, int(std::size(kReports)) - 1);
        p.polls = random.Between(1, 3);
        const int disturb = random.Between(0, 99);
        // Draw 0-7 pulls the module off (8%), 8-13 swaps it (6%), anything else leaves it.
        p.disturb = disturb < 8 ? 1 : disturb < 14 ? 2 : 0;
        p.disturbAtMs = random.Between(20, 1500);
        p.pullForMs = random.Between(200, 3000);
        p.line = PlanLineFault(random, true);
        // The identity guard is worth most where the module does not tell its identity.
        const bool unanswered = random.Chance(40);
        // A planned identity change without --change-identity gets its identity reads dropped 40%
        // of the time, at least 3 times, since the guard then has no identity answered to lean on.
        if (p.operation == TOperation::Write && p.identity != 0 && !p.allowIdentity && unanswered) {
            p.line.kind = kIdentityReadsUnanswered;
            p.line.times = std::max(p.line.times, 3);
        }
        p.journal = PlanJournalFault(true);
        // A 30% chance of a signal, sent 20 to 1800 ms in.
        p.signal = PlanSignal(random, 30, 1800);
        return p;
    }

    // Every command gets --cli, the line settings of the probe's pseudo-terminal and the shared
    // journal.
    QStringList Command(QStringList words) const {
        words.prepend(QStringLiteral("--cli"));
        return words << LineArgs(QString::fromStdString(simulator.DevicePath())) << JournalArgs();
    }

    // The file a write loads: the module's configuration as read first, with this step's
    // values, the identity of the module on the probe unless the step changes it.
    QString WriteFile(const TModulePlan& p) {
        QString text = baseText;
        const TIdentity held = HeldIdentity(onProbe);
        const auto set = [&text](const char* attribute, const QString& value) {
            // Replaces the value of `attribute` in any <Setting ID=… tag that carries it:
            // set("NetAdr", "7") turns NetAdr="1" into NetAdr="7". A file without the attribute is
            // left as read.
            const QRegularExpression re(QStringLiteral("(<Setting ID=[^>]*\\b%1=\")[^\"]*\"")
                                            .arg(QLatin1String(attribute)));
            text.replace(re, QStringLiteral("\\1%1\"").arg(value));
        };
        set("UserID", p.userId);
        set("SetDevice", p.deviceBlock || p.page == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        set("SerialNumber", p.identity & 1 ? QString::number(p.newSerial) : held.serial);
        set("NetAdr", p.identity & 2 ? QString::number(p.newNet) : QString::number(held.net));
        const QString path = Path(QStringLiteral("write.cfg"));
        QFile file(path);
        // If the file cannot be opened the previous write.cfg stays and is used as it is.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
        return path;
    }

    // Builds the command, takes snapshots, sets up the step's journal fault, line fault and
    // disturbance, runs the program and tears all of it down before judging anything: CheckAfter
    // first, then the identity, clear and write-success rules.
    void Execute(int step, const TModulePlan& p) {
        const TSaidOnBreak said(*this, step);
        QStringList words;
        switch (p.operation) {
        case TOperation::Read:
            words = {QStringLiteral("read-config"), QStringLiteral("--out"),
                     Path(QStringLiteral("read.cfg"))};
            break;
        case TOperation::Write:
            words = {QStringLiteral("write-config"), QStringLiteral("--in"), WriteFile(p)};
            if (p.page >= 0) words << QStringLiteral("--page") << QLatin1String(kPages[p.page]);
            if (p.verify) words << QStringLiteral("--verify");
            if (p.allowIdentity) words << QStringLiteral("--change-identity");
            break;
        case TOperation::Clear:
            words = {QStringLiteral("clear-archive"),
                     p.archive % 2 ? QStringLiteral("events") : QStringLiteral("accumulations")};
            break;
        case TOperation::Status:
            words = {QStringLiteral("status"), QStringLiteral("--polls"), QString::number(p.polls)};
            break;
        case TOperation::Archive:
            words = {QStringLiteral("read-archive"), QLatin1String(kArchives[p.archive]),
                     QStringLiteral("--out"),
                     Path(QStringLiteral("report.") + QLatin1String(kReports[p.report]))};
            break;
        }
        // Snapshots are taken before any fault or disturbance can act.
        const TIdentity before[2] = {HeldIdentity(0), HeldIdentity(1)};
        const size_t clearsBefore = simulator.Model().ClearedArchives().size();
        const size_t requestsBefore = simulator.RequestCount();
        const int probeBefore = onProbe;

        // BeginStep comes before RunAsNobody, which reads the readOnlyMode that BeginStep sets.
        BeginStep(p.journal, step);
        if (RunAsNobody()) OpenUpForNobody({QString::fromStdString(simulator.DevicePath())});
        p.line.Apply(simulator);
        // Three dropped identity reads per planned time: times 3 drops 9 reads.
        if (p.line.kind == kIdentityReadsUnanswered) identityDrops = p.line.times * 3;
        std::atomic<bool> stop{false};
        std::thread disturber;
        if (p.disturb != 0) {
            // Captures by reference and is joined before Execute returns. A swap happens once and
            // stays; a pull ends after pullForMs or as soon as the child has ended.
            disturber = std::thread([&] {
                SleepUntil(std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(p.disturbAtMs),
                           stop);
                if (stop) return;
                if (p.disturb == 2) {
                    Swap();
                    return;
                }
                pulled = true;
                SleepUntil(std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(p.pullForMs),
                           stop);
                pulled = false;
            });
        }
        TChild child;
        child.args = Command(words);
        child.signal = p.signal.signal;
        child.signalAtMs = p.signal.atMs;
        child.againAfterMs = p.signal.againAfterMs;
        child.asNobody = RunAsNobody();
        const TChildEnd end = RunChild(env, work, environment, child);
        NoteSlowInterrupt(step, end);
        // The disturber is stopped and joined before its effects are undone, so no pull or drop
        // can reach into the next step.
        stop = true;
        if (disturber.joinable()) disturber.join();
        pulled = false;
        identityDrops = 0;
        // Line faults are cleared after the child so none carries over.
        simulator.ClearFaults();
        EndStep();
        // Read after the join, when no swap can still happen.
        const bool swapped = onProbe != probeBefore;
        // Checked only after the teardown, so faults and permissions are undone even when the
        // program never ran.
        if (!Started(step, end)) return;

        if (env.verbose)
            std::fprintf(stderr, "    exit %d%s: %s\n", end.exitCode,
                         end.signalSent
                             ? qPrintable(QStringLiteral(" after ") + SignalName(end.signalSent))
                             : "",
                         qPrintable(end.err.trimmed().left(300).replace(QLatin1Char('\n'),
                                                                        QStringLiteral(" | "))));
        // 45000 ms becomes "45 s" in the text.
        if (end.stillRanAtDeadline)
            Break(step, QStringLiteral("the program was still running %1 s after it started")
                            .arg(child.deadlineMs / 1000));

        bool wrote = false;
        // Only requests logged during this step are scanned; the function is the request's second
        // byte, and a request shorter than two bytes counts as none.
        const auto requests = simulator.Requests();
        for (size_t i = requestsBefore; i < requests.size(); ++i) {
            const uint8_t function = requests[i].size() > 1 ? requests[i][1] : 0;
            if (function == kFunctionWrite || function == kFunctionClear ||
                function == kFunctionIdentityWrite)
                wrote = true;
        }
        // A write, a clear or an identity write on the line all count as a write sent.
        CheckAfter(step, wrote, end, {QString::fromStdString(simulator.DevicePath())});

        // No identity changes without --change-identity; with it, only to the file's.
        for (int module = 0; module < 2; ++module) {
            // Both modules are checked, the one off the probe too, since a swap during the step
            // can take a write to either.
            const TIdentity now = HeldIdentity(module);
            const TIdentity& was = before[module];
            const bool mayChange = p.operation == TOperation::Write && p.allowIdentity;
            // A change is excused only when --change-identity was given, the plan changes that
            // field and the new value is the planned one; identity 2 with newNet 17 excuses only
            // the address becoming 17.
            if (now.serial != was.serial &&
                !(mayChange && now.serial == QString::number(p.newSerial) && (p.identity & 1)))
                Break(step, QStringLiteral("module %1's serial number changed from %2 to %3%4")
                                .arg(module + 1)
                                .arg(was.serial, now.serial,
                                     mayChange ? QString()
                                               : QStringLiteral(" without --change-identity")));
            if (now.net != was.net && !(mayChange && now.net == p.newNet && (p.identity & 2)))
                Break(step, QStringLiteral("module %1's network address changed from %2 to %3%4")
                                .arg(module + 1)
                                .arg(was.net)
                                .arg(now.net)
                                .arg(mayChange ? QString()
                                               : QStringLiteral(" without --change-identity")));
        }
        // Refused clears send nothing.
        if (p.operation == TOperation::Clear &&
            simulator.Model().ClearedArchives().size() != clearsBefore)
            Break(step, QStringLiteral("an archive was cleared though the question was refused"));
        // Success is told only for what the module holds.
        if (p.operation == TOperation::Write && end.exitCode == 0 &&
            (p.deviceBlock || p.page == 0) && (p.page < 0 || p.page == 0)) {
            const bool held = HeldIdentity(onProbe).userId == p.userId ||
                              (swapped && HeldIdentity(1 - onProbe).userId == p.userId);
            if (!held)
                Break(step, QStringLiteral("the write was told done (exit 0) but the module holds "
                                           "user ID \"%1\", not \"%2\"")
                                .arg(HeldIdentity(onProbe).userId, p.userId));
        }
    }

    sim::TModuleSimulator simulator;
    // Declared after the simulator so it is destroyed first.
    std::unique_ptr<sim::TDemoModule> demo;
    // Shared with the serving thread through the front; set by the disturber.
    std::atomic<bool> pulled{false};
    // Decremented by the front for each identity read it drops.
    std::atomic<int> identityDrops{0};
    // Guards the items swap against identity reads on the harness's side.
    std::mutex swapMutex;
    // Swapped with the model's items by Swap.
    std::map<sim::TItemKey, Bytes> other; // the module off the probe
    // Index, 0 or 1, of the module whose items the simulator now serves.
    int onProbe = 0;
    TIdentity identity[2];
    QString baseText;
};

// ---------------------------------------------------------------------------------------------
// Commissioning rounds on 1-3 probes, stopped and started again with the same list.

struct TRoundPlan {
    // Whether the round passes --verify.
    bool verify = false;
    // The probe whose simulator gets the line fault.
    int faultProbe = 0;
    TLineFaultPlan line;
    TJournalFaultPlan journal;
    TSignalPlan signal;
};

// Commissioning: one to three probes each carry a stack of simulated modules, one list gives each
// module a serial number and network address, and 3 to 7 rounds run the program on the same list,
// stopped and restarted. Across all rounds each row may land in at most one module and each module
// take at most one row.
class TRoundWorld : public TWorld {
public:
    using TWorld::TWorld;

    void Run() {
        // The first draw, as in the single-module world.
        ChoosePostgres(random.Chance(40));
        const int probes = random.Between(1, 3);
        const int perProbe = random.Between(2, 5);
        outcome.scenario =
            QStringLiteral("commissioning, %1 probe(s) of %2 module(s), journal %3")
                .arg(probes)
                .arg(perProbe)
                .arg(Postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        // The template is read before any probe exists, from a throwaway simulator of its own.
        if (!MakeTemplate()) return;
        for (int i = 0; i < probes; ++i) {
            auto probe = std::make_unique<TProbe>();
            if (!probe->simulator.IsValid()) {
                outcome.notes << QStringLiteral("no pseudo-terminal");
                return;
            }
            sim::InstallConfigItems(probe->simulator.Model());
            // The address a module holds before commissioning, taken from the item's first byte;
            // each probe overwrites it, and MakeList keeps the row addresses clear of the value
            // left.
            factoryNet =
                probe->simulator.Model().Item(kNetAddressItem, 0, 0, 0).value_or(Bytes{0})[0];
            sim::TStackOptions options;
            options.modules = perProbe;
            // arg(i + 1, 2, 10, '1') pads the probe number to two characters with '1', so probe 1
            // starts at serial 11000001 and probe 2 at 12000001.
            options.firstSerial =
                QStringLiteral("%1000001").arg(i + 1, 2, 10, QLatin1Char('1')).toStdString();
            options.quietBeforeRemoval = 80ms;
            options.absence = 120ms;
            options.absenceSpread = 300ms;
            options.looksBeforeRemovalUnworked = 3;
            probe->stack = std::make_unique<sim::TModuleStack>(probe->simulator.Model(), options);
            ports << QString::fromStdString(probe->simulator.DevicePath());
            this->probes.push_back(std::move(probe));
        }
        // The list has exactly as many rows as there are modules in all stacks.
        MakeList(probes * perProbe);
        // The seed's verification choice for the last round.
        verify = random.Chance(50);

        const int rounds = random.Between(3, 7);
        // A round that verifies keeps a row written without a read-back for the module that
        // holds it, which a stack never puts on again once it was taken off: the last round
        // verifies only when every round before it did, or it could not end the list.
        bool allVerified = true;
        for (int step = 1; step <= rounds && Ok() && !PastDeadline(); ++step) {
            TRoundPlan plan = Plan(probes);
            if (step == rounds) {
                plan = {}; // the last round undisturbed: it has to end the list
                plan.verify = verify && allVerified;
            }
            // Once any round skipped verification, the last round skips it too.
            allVerified = allVerified && plan.verify;
            outcome.steps << QStringLiteral("%1. %2").arg(step).arg(PlanText(plan));
            if (env.verbose) std::fprintf(stderr, "  %s\n", qPrintable(outcome.steps.last()));
            // Only the last round is told it is last, which turns a deadline stop into a note.
            Execute(step, plan, step == rounds);
        }
    }

private:
    struct TProbe {
        sim::TModuleSimulator simulator;
        std::unique_ptr<sim::TModuleStack> stack; // before the simulator goes
    };

    // Reads a configuration from a throwaway simulator with the configuration items installed,
    // with --no-journal so the template leaves no record to be counted; the file is every round's
    // --in. Only an unstartable program or a non-zero exit ends the run here.
    bool MakeTemplate() {
        sim::TModuleSimulator source;
        sim::InstallConfigItems(source.Model());
        QStringList args = {QStringLiteral("--cli"), QStringLiteral("read-config"),
                            QStringLiteral("--out"), Path(QStringLiteral("template.cfg"))};
        args << LineArgs(QString::fromStdString(source.DevicePath()))
             << QStringLiteral("--settings") << Path(QStringLiteral("settings.xml"))
             << QStringLiteral("--no-journal");
        const TChildEnd end = RunChild(env, work, environment, {args});
        if (!Started(0, end)) return false;
        if (end.exitCode != 0) {
            Break(0, QStringLiteral("the template could not be read: ") + end.err);
            return false;
        }
        return true;
    }

    // Rows take serials 51000001, 51000002 and so on, and addresses from 150 upward skipping the
    // factory address: with factoryNet 151 the rows take 150, 152, 153.
    void MakeList(int rows) {
        QByteArray csv = "Device/Setting/SerialNumber,Device/Setting/NetAdr\n";
        int net = 150;
        for (int i = 0; i < rows; ++i, ++net) {
            if (net == factoryNet) ++net;
            const QString serial = QStringLiteral("5%1").arg(1000001 + i);
            listSerials.insert(serial);
            listNets.insert(net);
            csv += QStringLiteral("%1,%2\n").arg(serial).arg(net).toUtf8();
        }
        QFile file(Path(QStringLiteral("list.csv")));
        if (file.open(QIODevice::WriteOnly)) file.write(csv);
    }

    // A plan per round; the run replaces the last one with an undisturbed plan.
    TRoundPlan Plan(int probeCount) {
        TRoundPlan p;
        // Started again with or without verification: a module written without a read-back keeps
        // its row in a round that verifies.
        p.verify = random.Chance(50);
        // Any probe, 0 to probeCount-1.
        p.faultProbe = random.Between(0, probeCount - 1);
        // false: kind 9 becomes "no answer", since no front drops identity reads here.
        p.line = PlanLineFault(random, false);
        // A damaged journal is the harness's own loss of the done rows: rounds would rightly
        // give them again.
        p.journal = PlanJournalFault(false);
        // A module takes a few tenths of a second: a stop finds a round at work.
        p.signal = PlanSignal(random, 75, 4000);
        return p;
    }

    // The probe number shown is 1-based.
    QString PlanText(const TRoundPlan& p) const {
        return QStringList{
            QStringLiteral("commission%1").arg(p.verify ? QStringLiteral(" --verify") : QString()),
            QStringLiteral("probe %1 %2").arg(p.faultProbe + 1).arg(p.line.Text()),
            p.journal.Text(), p.signal.Text()}
            .join(QStringLiteral("; "));
    }

    // A module by probe (1-based) and stack position; the defaulted comparison lets it key
    // std::map.
    struct TModuleId {
        int probe;
        int module;
        auto operator<=>(const TModuleId&) const = default;
    };

    // Runs one commissioning round on every port at once and then checks each module's identity
    // items against the list and against what each module took in earlier rounds.
    void Execute(int step, const TRoundPlan& p, bool last) {
        const TSaidOnBreak said(*this, step);
        QStringList args = {QStringLiteral("--cli"),  QStringLiteral("commission"),
                            QStringLiteral("--in"),   Path(QStringLiteral("template.cfg")),
                            QStringLiteral("--list"), Path(QStringLiteral("list.csv"))};
        if (p.verify) args << QStringLiteral("--verify");
        for (const QString& port : ports)
            args << QStringLiteral("--port") << port;
        // mid(2) drops "--port" and the first port from the line settings, keeping baud and
        // timeouts, since every port has been added already.
        args << LineArgs(ports.first()).mid(2) << JournalArgs();

        // Request counts per probe before the round, so only this round's requests are scanned.
        std::vector<size_t> requestsBefore;
        for (const auto& probe : probes)
            requestsBefore.push_back(probe->simulator.RequestCount());
        BeginStep(p.journal, step);
        if (RunAsNobody()) OpenUpForNobody(ports);
        // Only one probe's line is faulted.
        p.line.Apply(probes[size_t(p.faultProbe)]->simulator);
        TChild child;
        child.args = args;
        child.signal = p.signal.signal;
        child.signalAtMs = p.signal.atMs;
        child.againAfterMs = p.signal.againAfterMs;
        child.asNobody = RunAsNobody();
        // The round's own deadline, 40 s instead of 45.
        child.deadlineMs = 40000;
        const TChildEnd end = RunChild(env, work, environment, child);
        NoteSlowInterrupt(step, end);
        for (auto& probe : probes)
            probe->simulator.ClearFaults();
        EndStep();
        if (!Started(step, end)) return;
        if (env.verbose)
            std::fprintf(stderr, "    exit %d%s: %s\n", end.exitCode,
                         end.signalSent
                             ? qPrintable(QStringLiteral(" after ") + SignalName(end.signalSent))
                             : "",
                         qPrintable((end.out + end.err)
                                        .trimmed()
                                        .right(700)
                                        .replace(QLatin1Char('\n'), QStringLiteral(" | "))));

        bool wrote = false;
        for (size_t i = 0; i < probes.size(); ++i) {
            const auto requests = probes[i]->simulator.Requests();
            for (size_t r = requestsBefore[i]; r < requests.size(); ++r) {
                const uint8_t function = requests[r].size() > 1 ? requests[r][1] : 0;
                // Clears are not counted here, as rounds only write.
                if (function == kFunctionWrite || function == kFunctionIdentityWrite) wrote = true;
            }
        }
        CheckAfter(step, wrote, end, ports);

        // Identities: each row's to one module, each module at most one row, none unknown.
        std::map<QString, std::vector<TModuleId>> serialHolders;
        std::map<int, std::vector<TModuleId>> netHolders;
        for (size_t i = 0; i < probes.size(); ++i) {
            // Stack positions run from 1 to the modules per probe.
            const int total = modulesPerProbe();
            for (int m = 1; m <= total; ++m) {
                const auto items = probes[i]->stack->ItemsOf(m);
                // A position whose items are empty is skipped.
                if (items.empty()) continue;
                const TModuleId id{int(i) + 1, m};
                const auto serialItem = items.find(sim::TItemKey{3, kSerialItem, 0, 0, 0});
                const auto netItem = items.find(sim::TItemKey{3, kNetAddressItem, 0, 0, 0});
                const QString serial =
                    serialItem == items.end() ? QString() : ItemText(serialItem->second);
                const int net =
                    netItem == items.end() || netItem->second.empty() ? -1 : netItem->second[0];
                // The serial the stack gave this module before commissioning.
                const QString factory = QString::fromStdString(probes[i]->stack->SerialOf(m));
                if (listSerials.contains(serial)) serialHolders[serial].push_back(id);
                if (listNets.contains(net)) netHolders[net].push_back(id);
                // A serial must be the module's own factory one or a row of the list.
                if (serial != factory && !listSerials.contains(serial))
                    Break(step, QStringLiteral("probe %1 module %2 holds serial number %3, neither "
                                               "its own nor the list's")
                                    .arg(id.probe)
                                    .arg(m)
                                    .arg(serial));
                // Remembered across rounds, so a module later found with a different row breaks
                // even if its first row came rounds earlier.
                auto& given = givenSerial[id];
                if (listSerials.contains(serial)) {
                    if (!given.isEmpty() && given != serial)
                        Break(step,
                              QStringLiteral("probe %1 module %2 was given a second row: serial "
                                             "number %3, then %4")
                                  .arg(id.probe)
                                  .arg(m)
                                  .arg(given, serial));
                    given = serial;
                }
                auto& givenN = givenNet[id];
                if (listNets.contains(net)) {
                    // 0 means no row yet; list addresses start at 150, so 0 never stands for a
                    // row.
                    if (givenN != 0 && givenN != net)
                        Break(step,
                              QStringLiteral("probe %1 module %2 was given a second row: network "
                                             "address %3, then %4")
                                  .arg(id.probe)
                                  .arg(m)
                                  .arg(givenN)
                                  .arg(net));
                    givenN = net;
                }
            }
        }
        const auto names = [](const std::vector<TModuleId>& ids) {
            QStringList list;
            for (const TModuleId& id : ids)
                list << QStringLiteral("probe %1 module %2").arg(id.probe).arg(id.module);
            return list.join(QStringLiteral(", "));
        };
        // Holders are gathered over this round's snapshot of all probes.
        for (const auto& [serial, holders] : serialHolders)
            if (holders.size() > 1)
                Break(step, QStringLiteral("serial number %1 was given to %2 modules: %3")
                                .arg(serial)
                                .arg(holders.size())
                                .arg(names(holders)));
        for (const auto& [net, holders] : netHolders)
            if (holders.size() > 1)
                Break(step, QStringLiteral("network address %1 was given to %2 modules: %3")
                                .arg(net)
                                .arg(holders.size())
                                .arg(names(holders)));
        // Told "every row done": every row is in a module.
        if (end.exitCode == 0 && serialHolders.size() != size_t(listSerials.size()))
            Break(step, QStringLiteral("the round ended with exit 0 but only %1 of %2 rows are in "
                                       "a module")
                            .arg(serialHolders.size())
                            .arg(listSerials.size()));
        // A last round running past its deadline is only a note, with the rows done so far.
        if (last && end.stillRanAtDeadline)
            Note(step, QStringLiteral("the last round was still running after %1 s (%2 of %3 rows "
                                      "in a module)")
                           .arg(child.deadlineMs / 1000)
                           .arg(serialHolders.size())
                           .arg(listSerials.size()));
    }

    // Exact because the list has probes × perProbe rows: 9 rows on 3 probes gives 3.
    int modulesPerProbe() const { return int(listSerials.size()) / int(probes.size()); }

    // Each probe owns its simulator and stack; the stack is destroyed before the simulator.
    std::vector<std::unique_ptr<TProbe>> probes;
    QStringList ports;
    // Rows of the list, by serial and by address.
    QSet<QString> listSerials;
    QSet<int> listNets;
    int factoryNet = 0;
    bool verify = false;
    // Per module, the list serial it was first found holding.
    std::map<TModuleId, QString> givenSerial;
    // Per module, the list address it was first found holding.
    std::map<TModuleId, int> givenNet;
};

// ---------------------------------------------------------------------------------------------
// Faults the harness plants itself, each of which its checks must report: a check that cannot
// fail would find nothing.

class TSelfTest : public TWorld {
public:
    using TWorld::TWorld;

    // The planted faults that no check reported.
    QStringList Run() {
        // Each plant adds a line here when no break mentions it; Run clears all breaks at the end,
        // so only these lines report.
        QStringList missed;
        if (!simulator.IsValid()) return {QStringLiteral("no pseudo-terminal")};
        // The demo lives until Run returns, serving the module for the healthy read and the write.
        sim::TDemoModule demo(simulator.Model(), kFrozenClock);
        const QString port = QString::fromStdString(simulator.DevicePath());
        // An end that passes every signal and exit rule, returned by plants that run nothing, so
        // only the planted change can raise a break.
        TChildEnd quiet;
        quiet.started = true;
        quiet.exitCode = 0;
        int step = 0;
        // Plants a fault, checks, and expects a break that says `expected`.
        const auto expect = [&](const QString& what, const QString& expected,
                                const std::function<TChildEnd()>& plant, bool wrote = false) {
            ++step;
            outcome.breaks.clear();
            BeginStep({}, step);
            const TChildEnd end = plant();
            EndStep();
            CheckAfter(step, wrote, end, {port});
            bool caught = false;
            for (const QString& line : outcome.breaks)
                caught = caught || line.contains(expected);
            if (!caught)
                missed << QStringLiteral("%1 (breaks: %2)")
                              .arg(what, outcome.breaks.join(QStringLiteral("; ")));
        };
        // The line settings come first and the journal arguments, as given, last.
        const auto program = [&](QStringList words, const QStringList& journal) {
            words.prepend(QStringLiteral("--cli"));
            words << LineArgs(port) << journal;
            return RunChild(env, work, environment, {words});
        };

        // A healthy read breaks nothing, and leaves a record and a file to plant faults in.
        const QString read = Path(QStringLiteral("read.cfg"));
        ++step;
        BeginStep({}, step);
        const TChildEnd first =
            program({QStringLiteral("read-config"), QStringLiteral("--out"), read}, JournalArgs());
        EndStep();
        CheckAfter(step, false, first, {port});
        if (first.exitCode != 0 || !outcome.breaks.isEmpty())
            return {QStringLiteral("a healthy read: exit %1, %2")
                        .arg(first.exitCode)
                        .arg(outcome.breaks.join(QStringLiteral("; ")) + first.err)};
        QFile file(read);
        // The read file's bytes, kept to write back once the cut-file plant is done.
        const QByteArray whole = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();

        // Deletes the oldest record behind the program's back through a connection of its own;
        // `db` is reset before the connection is removed so Qt does not find it still in use.
        expect(QStringLiteral("a committed record deleted"), QStringLiteral("disappeared"), [&] {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("self-test"));
            db.setDatabaseName(journalPath);
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("DELETE FROM journal_records WHERE id = (SELECT "
                                                  "MIN(id) FROM journal_records)"));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("self-test"));
            return quiet;
        });
        // A temporary named the way a whole-file write names one of read.cfg, holding 40 bytes of
        // it.
        expect(QStringLiteral("a temporary left"), QStringLiteral("temporary left"), [&] {
            QFile temporary(Path(QStringLiteral(".read.cfg.0123abcd.part")));
            if (temporary.open(QIODevice::WriteOnly)) temporary.write(whole.left(40));
            return quiet;
        });
        // Removed so the tree holds only the next plant's fault.
        QFile::remove(Path(QStringLiteral(".read.cfg.0123abcd.part")));
        // Half of the file, cut mid-document, which HalfWritten has to find.
        expect(QStringLiteral("a file cut short"), QStringLiteral("half-written"), [&] {
            QFile cut(read);
            if (cut.open(QIODevice::WriteOnly | QIODevice::Truncate))
                cut.write(whole.left(whole.size() / 2));
            return quiet;
        });
        // Restores the whole file so the half one raises no more breaks.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(whole);
        file.close();
        // A copy under a moved-aside name; no damage is pending, so any new moved-aside file is a
        // break. The copy stays, but BeginStep recounts the moved-aside files for each later step.
        expect(QStringLiteral("an intact journal moved aside"), QStringLiteral("moved aside"), [&] {
            QFile::copy(journalPath, journalPath + QStringLiteral(".damaged-20260101-000000"));
            return quiet;
        });
        // The write is recorded in elsewhere.sqlite, so the watched journal gains nothing and
        // wrote is passed true; a break follows unless the program says the record was lost.
        expect(
            QStringLiteral("a write recorded in another journal"), QStringLiteral("no journal"),
            [&] {
                return program({QStringLiteral("write-config"), QStringLiteral("--in"), read,
                                QStringLiteral("--page"), QStringLiteral("time")},
                               {QStringLiteral("--settings"), Path(QStringLiteral("settings.xml")),
                                QStringLiteral("--journal"),
                                Path(QStringLiteral("elsewhere.sqlite"))});
            },
            true);
        // A shell that ignores SIGTERM and sleeps 8 s outlives the 5 s limit, is killed, and
        // leaves endedAfterSignalMs at -1; a copy of the environment swaps in /bin/sh as the
        // program.
        expect(QStringLiteral("SIGTERM ignored"), QStringLiteral("after SIGTERM"), [&] {
            TChaosEnvironment shell = env;
            shell.program = QStringLiteral("/bin/sh");
            TChild deaf;
            deaf.args = {QStringLiteral("-c"), QStringLiteral("trap '' TERM; sleep 8")};
            deaf.signal = SIGTERM;
            deaf.signalAtMs = 200;
            return RunChild(shell, work, environment, deaf);
        });
        // The planted breaks are not the self test's own failures; only `missed` reports.
        outcome.breaks.clear();
        return missed;
    }

private:
    sim::TModuleSimulator simulator;
};

} // namespace

// The world is destroyed at the end of its block, dropping any PostgreSQL database, before the
// outcome it filled is returned.
TChaosOutcome RunChaosSeed(uint64_t seed, const TChaosEnvironment& environment) {
    TChaosOutcome outcome;
    outcome.seed = seed;
    // A third of the seeds commission, the others work on one module.
    if (TRandom(seed ^ 0x9e3779b97f4a7c15ULL).Chance(33)) {
        TRoundWorld world(seed, environment, outcome);
        world.Run();
    } else {
        TModuleWorld world(seed, environment, outcome);
        world.Run();
    }
    return outcome;
}

// Always on SQLite with seed 0: the plants edit the SQLite file directly, so the PostgreSQL server
// is cleared from a copy of the environment.
QStringList RunChaosSelfTest(const TChaosEnvironment& environment) {
    TChaosOutcome outcome;
    TChaosEnvironment sqlite = environment;
    sqlite.postgres = {};
    TSelfTest test(0, sqlite, outcome);
    return test.Run();
}
