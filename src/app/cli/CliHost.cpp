#include "app/cli/CliHost.h"

#include "app/cli/CliText.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/session/ArchiveRecords.h"
#include "core/session/DebugCommands.h"
#include "core/session/ReadSteps.h"
#include "core/session/ResultMessage.h"
#include "core/session/RunnerTexts.h"
#include "core/session/StatusDecode.h"
#include "core/session/TrafficText.h"
#include "core/session/TrafficTexts.h"

#include <QDateTime>

TCliHost::TCliHost(TModuleSession& session, TPrint out, TPrint err)
    : session(session), out(std::move(out)), err(std::move(err)) {}

TCliHost::~TCliHost() {
    if (traffic) session.link.trafficSink = nullptr;
}

void TCliHost::TraceTraffic() {
    traffic = std::make_unique<TTrafficRing>();
    // The worker only posts a wake-up; the lines are printed on the thread that runs the session.
    traffic->notify = [this] {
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
    if (const uint32_t lost = traffic->TakeDropped(); lost != 0)
        err(Tr(kTrafficLostText) + QStringLiteral(": %1").arg(lost));
}

int TCliHost::RunOperation(int operation) {
    lastResult = 0;
    debugLines.clear();
    pollsPrinted = 0;
    passwordRefused = false;
    int result = session.Run(operation, *this);
    // The module refused the one password the command line has: nobody cancelled anything.
    if (result == Cancelled && passwordRefused) result = InvalidPassword;
    DrainTraffic(); // the operation's last frames before its result
    lastResult = result;
    const TOpenFailure failure = session.OpenFailure();
    info = ResultMessage(operation, result, session.portSettings.portName, &failure).text;
    if (result == ValueNotHeld && !refusalText.isEmpty()) info = refusalText;
    if (journal)
        journal->Submit(
            OperationRecord(session, operation, result, info, TJournalOrigin::CommandLine));
    // No frame tells the trace why nothing went over the line.
    if (traffic && result == ErrorOpenPort)
        err(TrafficResultLine(QDateTime::currentMSecsSinceEpoch(), result, info));
    differences.clear();
    if (verify && result == 0 && IsConfigWrite(operation)) {
        const TVerification verification =
            VerifyWrite(session, *this, operation, [this](const TVerification& outcome) {
                DrainTraffic();
                RecordReadBack(outcome);
            });
        lastResult = verification.result;
        differences = verification.differences;
    }
    return lastResult;
}

void TCliHost::RecordReadBack(const TVerification& outcome) {
    QString recordText;
    if (outcome.result == 0 || outcome.result == VerificationFailed) {
        info = VerificationText(outcome);
        recordText = VerificationRecordText(outcome);
    } else {
        const TOpenFailure failure = session.OpenFailure();
        info = ResultMessage(OpReadConfig, outcome.result, session.portSettings.portName, &failure)
                   .text;
        recordText = info;
        if (traffic && outcome.result == ErrorOpenPort)
            err(TrafficResultLine(QDateTime::currentMSecsSinceEpoch(), outcome.result, info));
    }
    if (journal)
        journal->Submit(OperationRecord(session, OpReadConfig, outcome.result, recordText,
                                        TJournalOrigin::CommandLine));
}

void TCliHost::RefuseWrite(int result) {
    lastResult = result;
    info = ResultMessage(-1, result, session.portSettings.portName).text;
}

void TCliHost::RefuseValue(const TFieldRefusal& refusal) {
    refusalText = RefusalText(refusal);
    lastResult = ValueNotHeld;
    info = refusalText;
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
    case UiEncodeAllTabs:
        // A value the module cannot hold stops the write before anything is cut or sent.
        if (const auto refusal = CheckAllPages(session.pages)) {
            refusalText = RefusalText(*refusal);
            value = ValueNotHeld;
            break;
        }
        value = EncodeAllPages(session.pages, session.config);
        break;
    case UiRefreshState:
        if (onStatusPoll) {
            onStatusPoll(session.statusSnapshot);
        } else {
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
        ApplyArchiveRequest(session.archive, code, value, session.archiveSelector,
                            session.recordWithWeight, data);
        break;
    case UiReadEventMask:
        // The mask to write is the session's already.
        value = 0;
        break;
    case UiDebugRes:
    case UiDebugOff:
    case UiDebugBuf:
        debugLines << DebugMemoLine(session, code);
        break;
    default:
        break;
    }
    return value;
}

bool TCliHost::AskYesNo(TQuestion question) {
    const TextDef& text = question == TQuestion::ClearEvents ? kMainFormClearEventsQuestionText
                                                             : kMainFormClearAccQuestionText;
    err(Tr(text) + QLatin1Char(' ') + (yes ? QStringLiteral("Yes") : QStringLiteral("No")));
    return yes;
}

bool TCliHost::PromptPassword(const QString&, std::string& typed) {
    // A module that refuses the password would otherwise be asked again and again.
    if (!password) return false;
    if (passwordUsed) {
        passwordRefused = true;
        return false;
    }
    passwordUsed = true;
    typed = EncodeModuleText(*password).value_or(std::string());
    return true;
}
