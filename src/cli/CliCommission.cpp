/*
 * Runs commissioning from the command line. It applies the port options to the session and builds
 * a TCommissionRound that prints its lines to standard output and each module's configuration
 * differences to standard error. It prepares the round from the template and list paths, resolved
 * against the current folder, and then runs it. A stop signal during the run calls round.Stop.
 */
#include "CliCommission.h"

#include "CliOptions.h"
#include "CliRunner.h"
#include "CommissionRound.h"
#include "ConfigVerify.h"
#include "ModuleSession.h"
#include "StopSignals.h"

#include <QDir>
#include <cstdio>

namespace {

void PrintLine(std::FILE* stream, const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int RunCommission(TModuleSession& session, const TCliOptions& o,
                  const std::optional<QString>& password, TJournalWriter* journal) {
    ApplyPortOptions(o, session.portSettings);
    TCommissionRound round(session);
    round.journal = journal;
    round.origin = TJournalOrigin::CommandLine;
    round.password = password;
    round.onLine = [](const QString& line) { PrintLine(stdout, line); };
    // Called when a module's row is done; prints each difference indented by two spaces, the
    // values labelled "written" and "read".
    round.onModuleDone = [&round](int row) {
        for (const TConfigDifference& d : round.Row(row).differences)
            PrintLine(stderr, QStringLiteral("  ") + DifferenceLine(d, QStringLiteral("written"),
                                                                    QStringLiteral("read")));
    };
    TRoundSetup setup;
    setup.templatePath = QDir::current().absoluteFilePath(o.in);
    setup.listPath = QDir::current().absoluteFilePath(o.list);
    setup.matchKey = o.matchKey;
    setup.verify = o.verify;
    // A round that cannot be prepared exits with the usage status and prints its error; a warning
    // alone does not stop the run.
    if (!round.Prepare(setup)) {
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Error());
        return CliUsageError;
    }
    if (!round.Warning().isEmpty())
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Warning());
    // Stays alive until Run returns, so a stop signal during the run reaches round.Stop. A result
    // of 0 exits with success, anything else with failure.
    TStopSignals stopSignals([&round] { round.Stop(); });
    return round.Run() == 0 ? CliSuccess : CliFailed;
}
