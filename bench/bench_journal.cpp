// The service journal's speed on SQLite (a file in a temporary folder) and on PostgreSQL (the
// empty database KVT_BENCH_POSTGRES names, such as the one test.sh's throwaway server serves):
// adding 10 000 records through the background writer, and filtering 100 000 records by serial
// number and by date range. Goals: 10 s for the 10 000, 50 ms for each filter.
//   KVT_BENCH_POSTGRES="postgresql://kvt@/bench?host=/tmp/kvt-pg.X&port=54329" bench_journal

#include "core/files/ConfigFile.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/session/ModuleSession.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Run("SQLite", ParseJournalLocation(dir.filePath(QStringLiteral("journal.sqlite"))).location,
        dir.filePath(QStringLiteral("spool")));
    const QString server = qEnvironmentVariable("KVT_BENCH_POSTGRES");
    if (server.isEmpty()) {
        std::printf("PostgreSQL: set KVT_BENCH_POSTGRES to an empty database to measure it\n");
        return 0;
    }
    const TJournalLocationParse parse = ParseJournalLocation(server);
    if (!parse.ok) {
        std::printf("PostgreSQL: %s\n", qPrintable(parse.error));
        return 1;
    }
    Run("PostgreSQL", parse.location, dir.filePath(QStringLiteral("spool")));
    return 0;
}
