// The service journal's speed on SQLite (a file in a temporary folder) and on PostgreSQL (the
// empty database KVT_BENCH_POSTGRES names, such as the one test.sh's throwaway server serves):
// adding 10 000 records through the background writer, and filtering 100 000 records by serial
// number and by date range. Goals: 10 s for the 10 000, 50 ms for each filter.
// Then a journal of a million records, built once and kept (SQLite in ~/.cache/kvt-nbiot-bench,
// PostgreSQL as the database kvt_bench_million beside the one named): the first page of the
// Journal window for each filter (goal 100 ms), and the peak memory of exports of 100 000 and
// of 1 000 000 records, each in a process of its own. "--million" runs this part alone.
//   KVT_BENCH_POSTGRES="postgresql://kvt@/bench?host=/tmp/kvt-pg.X&port=54329" bench_journal

#include "core/files/ConfigFile.h"
#include "core/files/ReportFile.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalExport.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/session/ModuleSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

using TClock = std::chrono::steady_clock;
constexpr qint64 kDay = 24LL * 3600 * 1000;
constexpr qint64 kStart = 1'780'000'000'000LL;
constexpr int kSerials = 1000;

double MsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// A record as a configuration read leaves it: with the whole configuration document.
TJournalRecord Record(int n, const QByteArray& configuration) {
    TJournalRecord r;
    r.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // 100 000 records over a year, one module a day in several visits.
    r.startedMs = kStart + qint64(n) * (365 * kDay / 100000);
    r.endedMs = r.startedMs + 900;
    r.operation = n % 3 == 0 ? 0 : 3;
    r.operationName = QStringLiteral("Read config");
    r.origin = TJournalOrigin::CommandLine;
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.lineSettings = QStringLiteral("8E1,2400, read timeout 4000 ms, break timeout 40 ms");
    r.deviceId = QStringLiteral("0505");
    r.firmwareVersion = QStringLiteral("1.04");
    r.serialNumber = QStringLiteral("SN%1").arg(n % kSerials, 6, 10, QLatin1Char('0'));
    r.netAddress = QString::number(n % 250);
    r.resultText = QStringLiteral("Reading complete");
    r.framesSent = 41;
    if (r.operation == 0) r.configuration = configuration;
    return r;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Run(const char* name, const TJournalLocation& location, const QString& spool) {
    TModuleSession session;
    const QByteArray configuration = ConfigTextWithoutSecrets(session.pages, session.config);
    std::printf("%s (%s), configuration %lld bytes\n", name, qPrintable(location.Display()),
                static_cast<long long>(configuration.size()));

    {
        // The journal is opened with the first record, not with the window: what that record
        // takes beyond the next one is what opening costs (the driver, the file, its schema).
        TJournalWriter writer(location, spool);
        auto start = TClock::now();
        writer.Submit(Record(-1, configuration));
        writer.WaitIdle(600000);
        const double first = MsSince(start);
        start = TClock::now();
        writer.Submit(Record(-2, configuration));
        writer.WaitIdle(600000);
        const double next = MsSince(start);
        std::printf("  the first record %.1f ms, the next %.1f ms: opening adds %.1f ms "
                    "(goal 150)\n",
                    first, next, first - next);
    }
    {
        TJournalWriter writer(location, spool);
        auto start = TClock::now();
        for (int i = 0; i < 10000; ++i)
            writer.Submit(Record(i, configuration));
        writer.WaitIdle(600000);
        std::printf("  add 10 000 records, submitted at once:        %8.0f ms (goal 10 000)\n",
                    MsSince(start));
        // As the program meets them: each written before the next comes.
        start = TClock::now();
        for (int i = 0; i < 1000; ++i) {
            writer.Submit(Record(i, configuration));
            writer.WaitIdle(600000);
        }
        std::printf("  add 10 000 records, one at a time (x10 of 1 000): %5.0f ms (goal 10 000)\n",
                    MsSince(start) * 10);
        if (!writer.TakeNotices().isEmpty()) std::printf("  (the writer reported failures)\n");
    }

    TJournalStore store;
    if (!store.Open(location)) {
        std::printf("  cannot open: %s\n", qPrintable(store.Error()));
        return;
    }
    auto start = TClock::now();
    QList<TJournalRecord> batch;
    for (int i = 11000; i < 100000; ++i) {
        batch << Record(i, configuration);
        if (batch.size() == 5000 || i == 99999) {
            store.Add(batch);
            batch.clear();
        }
    }
    std::printf("  filled to 100 000 records in                  %8.0f ms\n", MsSince(start));

    std::vector<double> bySerial, byDay, byWeek;
    for (int k = 0; k < 25; ++k) {
        TJournalFilter serial;
        serial.serialOrDevice =
            QStringLiteral("SN%1").arg(k * 37 % kSerials, 6, 10, QLatin1Char('0'));
        start = TClock::now();
        const auto found = store.Find(serial);
        bySerial.push_back(MsSince(start));
        if (k == 0)
            std::printf("  (a serial number takes %lld records)\n",
                        static_cast<long long>(found ? found->size() : -1));
        TJournalFilter day;
        day.sinceMs = kStart + qint64(k * 11) * kDay;
        day.untilMs = day.sinceMs + kDay;
        start = TClock::now();
        const auto inDay = store.Find(day);
        byDay.push_back(MsSince(start));
        if (k == 0)
            std::printf("  (a day takes %lld records)\n",
                        static_cast<long long>(inDay ? inDay->size() : -1));
        TJournalFilter week = day;
        week.untilMs = day.sinceMs + 7 * kDay;
        start = TClock::now();
        store.Find(week);
        byWeek.push_back(MsSince(start));
    }
    std::printf("  filter 100 000 by serial number, median:      %8.1f ms (goal 50)\n",
                Median(bySerial));
    std::printf("  filter 100 000 by one day, median:            %8.1f ms (goal 50)\n",
                Median(byDay));
    std::printf("  filter 100 000 by one week, median:           %8.1f ms (goal 50)\n",
                Median(byWeek));
}

// The million: three years of a team's work on 20 000 modules, two records at each moment.
constexpr int kMillion = 1'000'000;
constexpr qint64 kMillionStart = 1'700'000'000'000LL;
constexpr qint64 kMillionStep = 3 * 365 * kDay / kMillion * 2;
constexpr int kMillionSerials = 20000;

// Operations as a service team meets them: mostly reads, some writes, few of the rest; one in
// fourteen fails.
int MillionOperation(int n) {
    const int k = n % 1000;
    if (k < 400) return 0;
    if (k < 700) return 3;
    if (k < 900) return 1;
    if (k == 999) return 13; // the rare one: a thousandth
    return 5 + k % 8;
}

TJournalRecord MillionRecord(int n, const QByteArray& configuration) {
    TJournalRecord r;
    r.uid = QStringLiteral("m%1").arg(n);
    r.startedMs = kMillionStart + qint64(n / 2) * kMillionStep;
    r.endedMs = r.startedMs + 900 + n % 2000;
    r.operation = MillionOperation(n);
    r.operationName = QStringLiteral("Operation %1").arg(r.operation);
    r.origin = n % 3 == 0 ? TJournalOrigin::CommandLine : TJournalOrigin::Window;
    r.port = QStringLiteral("/dev/ttyUSB%1").arg(n % 4);
    r.lineSettings = QStringLiteral("8E1,2400, read timeout 4000 ms, break timeout 40 ms");
    r.deviceId = QStringLiteral("%1").arg(n * 13 % 5000, 4, 16, QLatin1Char('0'));
    r.firmwareVersion = QStringLiteral("1.04");
    r.serialNumber =
        QStringLiteral("SN%1").arg(qint64(n) * 7919 % kMillionSerials, 6, 10, QLatin1Char('0'));
    r.netAddress = QString::number(n % 250);
    r.userId = QStringLiteral("Квартира %1").arg(n % 300);
    r.resultCode = n % 14 == 0 ? -7 : 0;
    r.resultText = r.resultCode == 0 ? QStringLiteral("Reading complete")
                                     : QStringLiteral("No answer from the module");
    r.framesSent = 41;
    // A configuration in one record of fifty keeps the file near what a year of real work
    // makes per record without filling the disk.
    if (n % 50 == 0) r.configuration = configuration;
    return r;
}

// Opens the kept journal, filling what is missing; false when it cannot be made.
bool BuildMillion(const TJournalLocation& location) {
    TJournalStore store;
    if (!store.Open(location)) {
        std::printf("  cannot open: %s\n", qPrintable(store.Error()));
        return false;
    }
    const qint64 have = store.LastId().value_or(0);
    if (have >= kMillion) return true;
    std::printf("  building the journal once: %lld records there, %d wanted...\n",
                static_cast<long long>(have), kMillion);
    std::fflush(stdout);
    TModuleSession session;
    const QByteArray configuration = ConfigTextWithoutSecrets(session.pages, session.config);
    const auto start = TClock::now();
    QList<TJournalRecord> batch;
    // Uids already stored are skipped, so a build cut short goes on where it ended.
    for (int n = int(have > 0 ? have - 1 : 0); n < kMillion; ++n) {
        batch << MillionRecord(n, configuration);
        if (batch.size() == 10000 || n == kMillion - 1) {
            if (!store.Add(batch)) {
                std::printf("  cannot add: %s\n", qPrintable(store.Error()));
                return false;
            }
            batch.clear();
        }
    }
    std::printf("  built in %.0f s\n", MsSince(start) / 1000);
    return true;
}

struct TNamedFilter {
    const char* name;
    std::function<TJournalFilter(int k)> make; // the k-th of several such filters
};

void RunMillion(const char* name, const TJournalLocation& location, const QString& self,
                const QStringList& childLocation, const QString& folder) {
    std::printf("%s, a million records (%s)\n", name, qPrintable(location.Display()));
    if (!BuildMillion(location)) return;
    // As the Journal window reads it: a store opened for reading, kept.
    TJournalStore store;
    if (!store.OpenForReading(location)) {
        std::printf("  cannot open for reading: %s\n", qPrintable(store.Error()));
        return;
    }
    constexpr int kPage = 200; // TJournalView::kPageSize
    const qint64 end = kMillionStart + qint64(kMillion / 2) * kMillionStep;
    const auto month = [end](int k) { return end - qint64(k + 1) * 30 * kDay; };
    const std::vector<TNamedFilter> filters = {
        {"every record", [](int) { return TJournalFilter(); }},
        {"a serial number",
         [](int k) {
             TJournalFilter f;
             f.serialOrDevice =
                 QStringLiteral("SN%1").arg(k * 997 % kMillionSerials, 6, 10, QLatin1Char('0'));
             return f;
         }},
        {"a device ID",
         [](int k) {
             TJournalFilter f;
             f.serialOrDevice = QStringLiteral("%1").arg(k * 131 % 5000, 4, 16, QLatin1Char('0'));
             return f;
         }},
        {"an operation (40 %)",
         [](int) {
             TJournalFilter f;
             f.operation = 0;
             return f;
         }},
        {"a rare operation (0.1 %)",
         [](int) {
             TJournalFilter f;
             f.operation = 13;
             return f;
         }},
        {"succeeded",
         [](int) {
             TJournalFilter f;
             f.outcome = TJournalFilter::Outcome::Succeeded;
             return f;
         }},
        {"failed (7 %)",
         [](int) {
             TJournalFilter f;
             f.outcome = TJournalFilter::Outcome::Failed;
             return f;
         }},
        {"one day, a year back",
         [](int k) {
             TJournalFilter f;
             f.sinceMs = end - 365 * kDay + k * kDay;
             f.untilMs = f.sinceMs + kDay;
             return f;
         }},
        {"one month",
         [&month](int k) {
             TJournalFilter f;
             f.sinceMs = month(k * 3);
             f.untilMs = f.sinceMs + 30 * kDay;
             return f;
         }},
        {"a serial number in a year",
         [](int k) {
             TJournalFilter f;
             f.serialOrDevice =
                 QStringLiteral("SN%1").arg(k * 991 % kMillionSerials, 6, 10, QLatin1Char('0'));
             f.sinceMs = end - 365 * kDay;
             return f;
         }},
        {"an operation, failed",
         [](int) {
             TJournalFilter f;
             f.operation = 1;
             f.outcome = TJournalFilter::Outcome::Failed;
             return f;
         }},
        {"a rare operation, one month",
         [&month](int k) {
             TJournalFilter f;
             f.operation = 13;
             f.sinceMs = month(k * 3);
             f.untilMs = f.sinceMs + 30 * kDay;
             return f;
         }},
        {"a rare operation, failed (none match)",
         [](int) {
             TJournalFilter f;
             f.operation = 13;
             f.outcome = TJournalFilter::Outcome::Failed;
             return f;
         }},
    };
    std::printf("  %-38s %10s %10s %10s %10s\n", "first page of 200, median of 7:", "page ms",
                "rows", "next page", "count ms");
    for (const TNamedFilter& named : filters) {
        std::vector<double> first, next, counting;
        qsizetype rows = 0;
        for (int k = 0; k < 7; ++k) {
            TJournalFilter filter = named.make(k);
            filter.limit = kPage;
            auto start = TClock::now();
            const auto page = store.Find(filter);
            first.push_back(MsSince(start));
            if (!page) {
                std::printf("  %s: %s\n", named.name, qPrintable(store.Error()));
                return;
            }
            rows = page->size();
            if (!page->isEmpty()) {
                filter.after = TJournalKey{page->last().startedMs, page->last().id};
                start = TClock::now();
                store.Find(filter);
                next.push_back(MsSince(start));
            }
            start = TClock::now();
            store.Count(filter);
            counting.push_back(MsSince(start));
        }
        std::printf("  %-38s %10.1f %10lld %10.1f %10.1f\n", named.name, Median(first),
                    static_cast<long long>(rows), next.empty() ? 0.0 : Median(next),
                    Median(counting));
    }
    std::printf("  (goal: the first page in at most 100 ms; the count comes after it)\n");

    // Each export in a process of its own, so that its peak memory is its own; the first as
    // the export was made before, every record held at once, to compare.
    {
        const QString path = QDir(folder).filePath(QStringLiteral("export.csv"));
        QProcess child;
        child.start(self, QStringList{QStringLiteral("--export-whole-child"),
                                      QStringLiteral("100000"), path} +
                              childLocation);
        child.waitForFinished(-1);
        std::printf("  all at once (before):\n  export   100 000 records to .csv  %s\n",
                    qPrintable(QString::fromUtf8(child.readAllStandardOutput()).trimmed()));
        QFile::remove(path);
    }
    std::printf("  page by page:\n");
    for (const auto& [label, span] :
         {std::pair<const char*, qint64>{"100 000", 100000}, {"1 000 000", kMillion}}) {
        for (const char* extension : {"csv", "txt", "xlsx"}) {
            const QString path = QDir(folder).filePath(QStringLiteral("export.") + extension);
            QProcess child;
            child.start(self,
                        QStringList{QStringLiteral("--export-child"), QString::number(span), path} +
                            childLocation);
            child.waitForFinished(-1);
            const QString answer = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
            std::printf("  export %9s records to .%-4s %s\n", label, extension, qPrintable(answer));
            std::fflush(stdout);
            QFile::remove(path);
        }
    }
}

// The export a child process makes: the newest `count` records (a time span that takes them),
// its time and its peak resident memory on standard output.
int ExportChild(const QStringList& args, bool whole) {
    const qint64 count = args.value(0).toLongLong();
    const QString path = args.value(1);
    TJournalLocation location = ParseJournalLocation(args.value(2)).location;
    if (args.size() > 3) location.database = args.value(3);
    QString missing;
    const std::unique_ptr<TJournalDatabase> database = NewJournalDatabase(&missing);
    if (!database) {
        std::printf("cannot open: %s\n", qPrintable(missing));
        return 1;
    }
    TJournalDatabase& store = *database;
    if (!store.OpenForReading(location)) {
        std::printf("cannot open: %s\n", qPrintable(store.Error()));
        return 1;
    }
    TJournalFilter filter;
    if (count < kMillion)
        filter.sinceMs = kMillionStart + qint64((kMillion - count) / 2) * kMillionStep;
    const auto start = TClock::now();
    TReportResult written;
    if (whole) {
        // As the export was made before it read page by page: every record at once.
        const auto records = store.Find(filter);
        written = records ? WriteReportFile(JournalReport(*records), path)
                          : TReportResult::Failure(TReportStatus::Stopped, store.Error());
    } else {
        written = ExportJournal(store, filter, path);
    }
    const double ms = MsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s in %6.1f s, %7.1f MB file, peak resident memory %6.1f MB\n",
                written ? "written" : qPrintable(QStringLiteral("FAILED ") + written.detail),
                ms / 1000, double(QFileInfo(path).size()) / 1e6, double(usage.ru_maxrss) / 1024);
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--export-child")) return ExportChild(args.mid(2), false);
    if (args.value(1) == QLatin1String("--export-whole-child"))
        return ExportChild(args.mid(2), true);
    const bool millionOnly = args.contains(QStringLiteral("--million"));
    QTemporaryDir dir;
    const QString server = qEnvironmentVariable("KVT_BENCH_POSTGRES");
    const TJournalLocationParse parse = ParseJournalLocation(server);
    if (!millionOnly) {
        Run("SQLite", ParseJournalLocation(dir.filePath(QStringLiteral("journal.sqlite"))).location,
            dir.filePath(QStringLiteral("spool")));
        if (server.isEmpty())
            std::printf("PostgreSQL: set KVT_BENCH_POSTGRES to an empty database to measure it\n");
        else if (!parse.ok)
            std::printf("PostgreSQL: %s\n", qPrintable(parse.error));
        else
            Run("PostgreSQL", parse.location, dir.filePath(QStringLiteral("spool")));
    }

    const QString cache = QDir::home().filePath(QStringLiteral(".cache/kvt-nbiot-bench"));
    QDir().mkpath(cache);
    const QString sqlite = QDir(cache).filePath(QStringLiteral("journal-million.sqlite"));
    RunMillion("SQLite", ParseJournalLocation(sqlite).location, args.value(0), {sqlite},
               dir.path());
    if (!server.isEmpty() && parse.ok) {
        // A database of its own beside the one named, made once and kept.
        TJournalLocation location = parse.location;
        location.database = QStringLiteral("kvt_bench_million");
        {
            const QString connection = QStringLiteral("bench-admin");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
                db.setHostName(parse.location.host);
                db.setPort(parse.location.port);
                db.setUserName(parse.location.user);
                db.setDatabaseName(parse.location.database);
                if (db.open()) {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = "
                                          "'kvt_bench_million'"));
                    if (!q.next()) q.exec(QStringLiteral("CREATE DATABASE kvt_bench_million"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        RunMillion("PostgreSQL", location, args.value(0),
                   {server, QStringLiteral("kvt_bench_million")}, dir.path());
    }
    return 0;
}
