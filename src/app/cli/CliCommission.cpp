#include "app/cli/CliCommission.h"

#include "app/cli/CliJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRunner.h"
#include "app/cli/CliSignals.h"
#include "app/cli/StopSignals.h"
#include "core/commission/CommissionRound.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalWriter.h"
#include "core/session/ModuleSession.h"

#include <QDir>
#include <cerrno>
#include <cstdio>

namespace {

// After a stop signal, the journal is given this long: half a second for the journal itself (one
// that answers takes the last records at once), the rest for the spool.
constexpr int kStoppedJournalFinishMs = 1500;

void PrintLine(std::FILE* stream, const QString& line) {
    // A line may hold a module's or the journal's texts: no control character goes out as it is.
    const QByteArray text = (TerminalText(line) + QLatin1Char('\n')).toLocal8Bit();
    const bool whole = std::fputs(text.constData(), stream) >= 0 && std::fflush(stream) == 0;
    if (!whole && stream == stdout) NoteStandardOutputFailure(errno);
}

} // namespace

int RunCommission(TModuleSession& session, const TCliOptions& o,
                  const std::optional<QString>& password, TJournalWriter* journal) {
    ApplyPortOptions(o, session.portSettings);
    TCommissionRound round(session);
    // Each --port is a probe; one, or none (the settings' port), runs on this thread.
    if (o.ports.size() > 1) round.SetPorts(o.ports);
    round.journal = journal;
    round.origin = TJournalOrigin::CommandLine;
    round.password = password;
    // With --json standard output holds one JSON line per module; the progress goes to standard
    // error.
    round.onLine = [&o](const QString& line) { PrintLine(o.json ? stderr : stdout, line); };
    round.onModuleDone = [&round, &o](int row) {
        const TRowStatus status = round.Row(row);
        if (o.json) WriteStandardOutput(CommissionModuleJson(round.List(), row, status));
        for (const TConfigDifference& d : status.differences)
            PrintLine(stderr, QStringLiteral("  ") + DifferenceLine(d, QStringLiteral("written"),
                                                                    QStringLiteral("read")));
    };
    TRoundSetup setup;
    setup.templatePath = QDir::current().absoluteFilePath(o.in);
    setup.listPath = QDir::current().absoluteFilePath(o.list);
    setup.matchKey = o.matchKey;
    setup.verify = o.verify;
    setup.ignoreJournal = o.ignoreJournal;
    if (!round.Prepare(setup)) {
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Error() +
                              (round.RefusedForJournal()
                                   ? QStringLiteral(" (--ignore-journal goes on all the same)")
                                   : QString()));
        return CliUsageError;
    }
    if (!round.Warning().isEmpty())
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Warning());
    TStopSignals stopSignals([&round] { round.Stop(); });
    const int exit = round.Run() == 0 ? CliSuccess : CliFailed;
    // The round's records are kept (in the journal or the spool) while the signals are still
    // taken here: a second Ctrl+C while the journal is busy would otherwise end the process with
    // them. After a stop signal a busy journal is not waited for: they go to the spool.
    if (journal != nullptr)
        journal->Finish(TCliSignals::Received() != 0 ? kStoppedJournalFinishMs : kJournalFinishMs);
    return exit;
}
