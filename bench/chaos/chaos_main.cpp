// Hunts for breaks of the program's promises under random faults: seeds in turn, each a random
// sequence of command-line operations against simulated modules with faults on the line, in the
// journal and from signals, the invariants checked after every step. A broken invariant prints
// the seed and its steps; --replay SEED plays them again.
//
//   chaos [--seconds N | --minutes N] [--seeds A,B,C] [--replay SEED] [--self-test] [--verbose]
//
// Without --seeds the seeds are drawn from the clock and printed. With them, each is run once, in
// order, while the time lasts. --self-test first plants a fault for each check and fails
// unless every one is reported. Exit 0 when nothing broke, 1 on a break, 2 on a usage error.

#include "ChaosRun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

void Usage() {
    std::fprintf(stderr, "usage: chaos [--seconds N | --minutes N] [--seeds A,B,C] [--replay SEED] "
                         "[--self-test] [--verbose]\n");
}

void Print(const TChaosOutcome& outcome, bool all) {
    const bool broken = !outcome.breaks.isEmpty();
    std::printf("seed %llu (%s): %lld step(s), %s\n", static_cast<unsigned long long>(outcome.seed),
                qPrintable(outcome.scenario), static_cast<long long>(outcome.steps.size()),
                broken ? "BROKEN" : "held");
    if (broken || all) {
        for (const QString& step : outcome.steps)
            std::printf("    %s\n", qPrintable(step));
    }
    for (const QString& what : outcome.breaks)
        std::printf("  BREAK %s\n", qPrintable(what));
    for (const QString& what : outcome.notes)
        std::printf("  note  %s\n", qPrintable(what));
    if (broken)
        std::printf("  again: chaos --replay %llu\n",
                    static_cast<unsigned long long>(outcome.seed));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 budgetMs = 60 * 1000;
    std::vector<uint64_t> seeds;
    bool fixed = false;
    bool replay = false;
    bool selfTest = false;
    TChaosEnvironment environment;
    environment.program = QStringLiteral(KVT_PROGRAM);
    environment.root = geteuid() == 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--seconds") && hasValue) {
            budgetMs = qint64(args.at(++i).toDouble(&ok) * 1000);
        } else if (arg == QLatin1String("--minutes") && hasValue) {
            budgetMs = qint64(args.at(++i).toDouble(&ok) * 60000);
        } else if (arg == QLatin1String("--seeds") && hasValue) {
            for (const QString& seed : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                seeds.push_back(seed.trimmed().toULongLong(&ok));
                if (!ok) break;
            }
            fixed = true;
        } else if (arg == QLatin1String("--replay") && hasValue) {
            seeds = {args.at(++i).toULongLong(&ok)};
            fixed = replay = true;
        } else if (arg == QLatin1String("--self-test")) {
            selfTest = true;
        } else if (arg == QLatin1String("--verbose")) {
            environment.verbose = true;
        } else {
            ok = false;
        }
        if (!ok || budgetMs < 0) {
            Usage();
            return 2;
        }
    }

    environment.postgres = PostgresFromEnvironment();
    if (!environment.postgres.Valid())
        std::printf("PostgreSQL steps skipped: no server given (KVT_TEST_POSTGRES)\n");
    else if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        std::printf("PostgreSQL steps skipped: no QPSQL driver\n");
        environment.postgres = {};
    }

    // The checks first catch faults planted on purpose, or their silence means nothing.
    if (selfTest) {
        const QStringList missed = RunChaosSelfTest(environment);
        for (const QString& what : missed)
            std::printf("self-test: NOT CAUGHT %s\n", qPrintable(what));
        std::printf("self-test: %s\n", missed.isEmpty() ? "every planted fault caught" : "FAILED");
        std::fflush(stdout);
        if (!missed.isEmpty()) return 1;
    }

    std::mt19937_64 clockSeeds(uint64_t(QDateTime::currentMSecsSinceEpoch()));
    QElapsedTimer clock;
    clock.start();
    // The seed running when the time is up finishes the step it is in, and starts no other
    // after a grace of a minute and a half.
    const QDeadlineTimer stepDeadline(budgetMs + 90 * 1000);
    if (!replay) environment.deadline = &stepDeadline;
    int runs = 0;
    int broken = 0;
    qint64 steps = 0;
    for (size_t next = 0;; ++next) {
        if (fixed && next >= seeds.size()) break;
        if (!replay && clock.elapsed() >= budgetMs) break;
        const uint64_t seed = fixed ? seeds[next] : clockSeeds() % 1000000000ULL;
        const TChaosOutcome outcome = RunChaosSeed(seed, environment);
        ++runs;
        steps += outcome.steps.size();
        if (!outcome.breaks.isEmpty()) ++broken;
        Print(outcome, replay || environment.verbose);
        // A program being linked again is back in a moment.
        if (outcome.unstartable && !fixed) QThread::sleep(5);
    }
    std::printf("chaos: %d seed(s), %lld step(s) in %.1f min, %d broken\n", runs,
                static_cast<long long>(steps), double(clock.elapsed()) / 60000.0, broken);
    return broken == 0 ? 0 : 1;
}
