// A process that writes journal records as the program does, for the tests of several
// processes at once: journal_writer NAME COUNT TAG writes COUNT records whose serial number is
// TAG through the background writer, then waits for them. With a fourth argument, --say-each,
// it prints each record's uid once Submit has returned, then "submitted", and waits for its
// standard input to close without waiting for the journal: a process to be killed while the
// journal keeps its writer waiting.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QUuid>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) return 2;
    const bool sayEach = args.size() == 5;
    if (sayEach && args.at(4) != QLatin1String("--say-each")) return 2;
    const TJournalLocationParse parse = ParseJournalLocation(args.at(1));
    if (!parse.ok) return 2;
    const int count = args.at(2).toInt();
    int failures = 0;
    {
        TJournalWriter writer(parse.location, qEnvironmentVariable("KVT_SPOOL"),
                              [&failures](const TJournalNotice&) { ++failures; });
        for (int i = 0; i < count; ++i) {
            TJournalRecord r;
            r.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.startedMs = QDateTime::currentMSecsSinceEpoch();
            r.endedMs = r.startedMs + 1;
            r.operation = 3;
            r.serialNumber = args.at(3);
            r.resultText = QStringLiteral("Operation completed");
            writer.Submit(r);
            if (sayEach) {
                std::printf("%s\n", qPrintable(r.uid));
                std::fflush(stdout);
                // Records of operations one after another, each submitted while the writer
                // waits on the journal.
                QThread::msleep(50);
                continue;
            }
            // Many small transactions rather than one: they interleave with the other writers.
            if (i % 5 == 4) writer.WaitIdle(120000);
        }
        if (sayEach) {
            std::printf("submitted\n");
            std::fflush(stdout);
            while (std::fgetc(stdin) != EOF) {
            }
            return 0;
        }
        writer.WaitIdle(120000);
    }
    std::printf("%d\n", failures);
    return 0;
}
