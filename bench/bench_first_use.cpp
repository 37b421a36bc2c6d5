// What the first use of a feature the window no longer loads at its start costs: the first
// journal record (a new SQLite journal made and the record added) and the first .xlsx report,
// each in a fresh process, with the store and the writer loaded from their modules in the build
// (as the program and the window have them now) beside the same linked in (as they had them,
// mapped before the first window). The difference is the first use's extra time; the goal is at
// most 150 ms.
//   build/bench/bench_first_use [runs]

#include "core/files/ReportFile.h"
#include "core/files/XlsxModule.h"
#include "core/journal/JournalDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

std::string InBuild(const char* moduleName) {
    return std::string(KVT_MODULE_DIR "/") + moduleName;
}

// One first use in this process; its time in ms, or -1 when it failed.
double FirstUse(const QString& feature, bool fromModule, const QString& folder) {
    const TClock::time_point start = TClock::now();
    if (feature == u"record") {
        QString error;
        std::unique_ptr<TJournalDatabase> db;
        if (fromModule) {
            const TJournalModuleEntry entry =
                LoadJournalModule({InBuild(kJournalModuleName)}, &error);
            if (entry) db.reset(entry());
        } else {
            db = ProgramJournalDatabase(&error);
        }
        TJournalLocation location;
        location.kind = TJournalLocation::Kind::Sqlite;
        location.path = QDir(folder).filePath(QStringLiteral("journal.sqlite"));
        TJournalRecord record;
        record.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        record.startedMs = record.endedMs = 1'780'000'000'000LL;
        record.operation = 0;
        record.resultText = QStringLiteral("Reading complete");
        if (!db || !db->Open(location) || !db->Add({record})) {
            std::fprintf(stderr, "record: %s\n", qPrintable(db ? db->Error() : error));
            return -1;
        }
    } else {
        if (fromModule)
            SetXlsxWriterLoader([](QString* error) {
                return LoadSheetsModule({InBuild(kSheetsModuleName)}, error);
            });
        TReportTable table;
        table.title = QStringLiteral("Накопления - Суточные");
        table.headers = {QStringLiteral("Дата"), QStringLiteral("Счётчик 1")};
        for (int i = 0; i < 31; ++i)
            table.rows << QStringList{
                QStringLiteral("%1-03-2026").arg(i + 1, 2, 10, QLatin1Char('0')),
                QString::number(i * 12.5)};
        const TReportResult written =
            WriteReportFile(table, QDir(folder).filePath(QStringLiteral("report.xlsx")));
        if (!written.Ok()) {
            std::fprintf(stderr, "xlsx: %s\n", qPrintable(written.detail));
            return -1;
        }
    }
    return MsSince(start);
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A child: one first use, its time on standard output.
    if (args.size() == 5 && args.at(1) == u"child") {
        const double ms = FirstUse(args.at(2), args.at(3) == u"module", args.at(4));
        std::printf("%.3f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    const int runs = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 7;
    std::printf(
        "first use in a fresh process, median of %d runs (module minus linked: the extra)\n", runs);
    for (const QString& feature : {QStringLiteral("record"), QStringLiteral("xlsx")}) {
        std::vector<double> times[2];
        for (int run = 0; run <= runs; ++run)
            for (const bool fromModule : {false, true}) {
                QTemporaryDir folder;
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("child"), feature,
                             fromModule ? QStringLiteral("module") : QStringLiteral("linked"),
                             folder.path()});
                child.waitForFinished(60000);
                const double ms = child.readAllStandardOutput().trimmed().toDouble();
                // The first round fills the file cache and is not counted.
                if (run > 0 && child.exitCode() == 0) times[fromModule].push_back(ms);
            }
        const double linked = Median(times[0]);
        const double module = Median(times[1]);
        std::printf("  first %-6s  linked %7.2f ms  module %7.2f ms  extra %+7.2f ms "
                    "(goal: at most +150 ms)\n",
                    qPrintable(feature), linked, module, module - linked);
    }
    return 0;
}
