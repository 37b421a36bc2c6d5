/*
 * Connects a TOperationRun to the command line. RunOperation primes the run with the host's
 * answers and journal, and the run calls back through Started, Show, AskYesNo, PromptPassword and
 * Ended. The host keeps the information text, the last result, the differences and the debug lines
 * for the caller to read afterwards. Printing goes through the out and err callbacks given at
 * construction, and traffic tracing, once switched on, is drained on the session's thread.
 */
#include "app/cli/CliHost.h"

#include "app/cli/CliText.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/session/ArchiveRecords.h"
#include "core/session/DebugCommands.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ReadSteps.h"
#include "core/session/ResultMessage.h"
#include "core/session/RunnerTexts.h"
#include "core/session/StatusDecode.h"
#include "core/session/TrafficText.h"
#include "core/session/TrafficTexts.h"

#include <QDateTime>

TCliHost::TCliHost(TModuleSession& session, TPrint out, TPrint err)
    : session(session), out(std::move(out)), err(std::move(err)), run(session, *this) {}

TCliHost::~TCliHost() {
    // The link holds a raw pointer to the ring; clearing it before the ring member is destroyed
    // keeps frames from being pushed into freed memory.
    if (traffic) session.link.trafficSink = nullptr;
}

void TCliHost::TraceTraffic() {
    traffic = std::make_unique<TTrafficRing>();
    // The worker only posts a wake-up; the lines are printed on the thread that runs the session.
    traffic->notify = [this] {
        // QueuedConnection makes DrainTraffic run later from the event loop of trafficTarget's
        // thread, so that thread needs a running loop.
        QMetaObject::invokeMethod(
            &trafficTarget, [this] { DrainTraffic(); }, Qt::QueuedConnection);
    };
    session.link.trafficSink = traffic.get();
}

void TCliHost::DrainTraffic() {
    if (!traffic) return;
    const QString port = session.portSettings.portName;
    TTrafficRecord record;
    while (traffic->Pop(record))
        err(TrafficLine(record, port));
    // Frames the ring could not hold are only counted, and that count is reported in one line
    // after the frames that did arrive.
    if (const uint32_t lost = traffic->TakeDropped(); lost != 0)
        err(Tr(kTrafficLostText) + QStringLiteral(": %1").arg(lost));
}

int TCliHost::RunOperation(int operation) {
    // Per-operation state is reset first, so the debug lines and the poll count belong to this
    // operation alone.
    debugLines.clear();
    pollsPrinted = 0;
    run.journal = journal;
    run.origin = TJournalOrigin::CommandLine;
    run.verify = verify;
    run.password = password;
    // Run drives the callbacks below before it returns; the text and the differences are read only
    // afterwards.
    lastResult = run.Run(operation);
    info = run.Text();
    differences = run.Differences();
    return lastResult;
}

void TCliHost::Ended(TRunStep& step) {
    DrainTraffic(); // the operation's last frames before its result
    // No frame tells the trace why nothing went over the line.
    if (traffic && step.result == ErrorOpenPort)
        err(TrafficResultLine(QDateTime::currentMSecsSinceEpoch(), step.result, step.text));
}

void TCliHost::RefuseWrite(int result) {
    lastResult = result;
    info = ResultMessage(-1, result, session.portSettings.portName).text;
}

void TCliHost::RefuseValue(const TFieldRefusal& refusal) {
    lastResult = ValueNotHeld;
    info = RefusalText(refusal);
}

void TCliHost::Started(int operation) {
    info = OperationCaption(operation, session.archiveSelector);
}

int TCliHost::Show(int code, int value, const TReplyCopy& reply) {
    const TReplyData data = ReplyDataOf(reply);
    switch (code) {
    case UiShowConfigStep:
        ApplyConfigStep(session.pages, session.config, value, data);
        break;
    case UiRefreshState:
        if (onStatusPoll) {
            onStatusPoll(session.statusSnapshot);
        } else {
            // A blank line separates successive polls, with none before the first.
            if (pollsPrinted > 0) out(QString());
            for (const QString& line : StatusLines(StatusView(session.statusSnapshot)))
                out(line);
        }
        // The last poll printed closes the view, which ends the polls.
        if (++pollsPrinted >= statusPolls)
            session.statusRequests.polling.store(false, std::memory_order_release);
        break;
    case UiEventStateRow:
    case UiEventArchiveRecord:
    case UiEventMasks:
    case UiAccRecord:
        // All four archive codes go to one place, and ApplyArchiveRequest tells them apart by
        // code.
        ApplyArchiveRequest(session.archive, code, value, session.archiveSelector,
                            session.recordWithWeight, session.identity.serialNumber, data);
        break;
    case UiReadEventMask:
        // The mask to write is the session's already.
        value = 0;
        break;
    case UiDebugRes:
    case UiDebugOff:
    case UiDebugBuf:
        // Each debug answer's line is collected for DebugLines; RunOperation cleared them before
        // the run.
        debugLines << DebugMemoLine(session, code);
        break;
    default:
        break;
    }
    // The returned value goes back to the run; only the event-mask question changes it.
    return value;
}

bool TCliHost::AskYesNo(TQuestion question) {
    // The identity question is answered from changeIdentity, and the question is printed with its
    // answer through err, so the output shows what was decided.
    if (question == TQuestion::ChangeIdentity) {
        err(ChangeIdentityQuestionText(session) + QLatin1Char(' ') +
            (changeIdentity ? QStringLiteral("Yes") : QStringLiteral("No (--change-identity)")));
        return changeIdentity;
    }
    // Any other question is one of the two clear questions, and both are answered by yes.
    const TextDef& text = question == TQuestion::ClearEvents ? kMainFormClearEventsQuestionText
                                                             : kMainFormClearAccQuestionText;
    err(Tr(text) + QLatin1Char(' ') + (yes ? QStringLiteral("Yes") : QStringLiteral("No")));
    return yes;
}

bool TCliHost::PromptPassword(const QString&, std::string&) {
    // Only --password answers a prompt, and the run offers it.
    return false;
}
