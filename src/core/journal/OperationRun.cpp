#include "core/journal/OperationRun.h"

#include "core/files/ConfigFile.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalTexts.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/link/PacketLink.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"

#include <QDateTime>

TOperationRun::TOperationRun(TModuleSession& session, TRunHost& host)
    : session(session), host(host) {}

TRunStep TOperationRun::StepOf(int operation, int stepResult) const {
    TRunStep step;
    step.operation = operation;
    step.result = stepResult;
    const TOpenFailure failure = session.OpenFailure();
    const TResultMessage message =
        ResultMessage(operation, stepResult, session.portSettings.portName, &failure);
    step.text = message.text;
    step.colour = message.colour;
    if (stepResult == ValueNotHeld && !refusalText.isEmpty()) step.text = refusalText;
    // A text the module's code page cannot hold: which page, field and character.
    if (stepResult == TextNotInCodePage)
        if (const auto unheld = FirstTextNotInCodePage(session.pages))
            step.text += QStringLiteral(": ") + CodePageRefusalText(*unheld);
    return step;
}

int TOperationRun::Run(int operation) {
    refusalText.clear();
    differences.clear();
    readBack = false;
    result = session.Run(operation, *this);
    // The module refused the one password there is: nobody cancelled anything.
    if (result == Cancelled && passwordRefused) result = InvalidPassword;
    TRunStep step = StepOf(operation, result);
    host.Ended(step);
    text = step.text;
    TJournalRecord record = OperationRecord(session, operation, result, step.text, origin);
    if (amendRecord) amendRecord(record);
    const bool verifying = verify && result == 0 && IsConfigWrite(operation);
    if (!verifying) {
        Submit(record);
        return result;
    }

    // A verified write is one record: it waits for the read-back and carries the outcome of
    // both, so that a search by the module finds the verification with the write. A whole
    // read-back gives the record what the module holds now, which is what was written unless
    // the verification failed.
    QString readBackRecordText;
    const TVerification verification =
        VerifyWrite(session, *this, operation, [&](const TVerification& outcome) {
            readBackRecordText = ReadBackEnded(outcome);
            if (outcome.result == 0 || outcome.result == VerificationFailed)
                record.configuration = ConfigTextWithoutSecrets(session.pages, session.config);
        });
    differences = verification.differences;
    readBack = verification.compared != 0 || verification.result != 0;
    if (readBack) {
        result = verification.result;
        record.resultCode = result;
        record.resultText = readBackRecordText;
        record.endedMs = session.endedMs;
    }
    Submit(record);
    return result;
}

QString TOperationRun::ReadBackEnded(const TVerification& outcome) {
    TRunStep step;
    QString recordText;
    if (outcome.result == 0 || outcome.result == VerificationFailed) {
        step.operation = OpReadConfig;
        step.result = outcome.result;
        step.text = VerificationText(outcome);
        step.colour = outcome.result == 0 ? InfoColour::ButtonFace : InfoColour::Red;
        recordText = VerificationCode(outcome);
    } else {
        step = StepOf(OpReadConfig, outcome.result);
    }
    step.readBack = true;
    host.Ended(step);
    text = step.text;
    // A read-back that failed: the write went through, what the module holds is not known.
    if (recordText.isEmpty()) recordText = Tr(kJournalNotReadBackText).arg(step.text);
    return recordText;
}

// A restart or transmission changes what the module does: recorded when the module took it, not
// only in the status view's record at its end (which a killed program never writes).
void TOperationRun::RecordStatusCommand(int command) {
    TJournalRecord record = OperationRecord(session, OpStatus, 0, QString(), origin);
    record.operationName = OperationNameCode(OpStatus, command);
    record.startedMs = record.endedMs = QDateTime::currentMSecsSinceEpoch();
    record.resultText =
        ResultTextCode(OpStatus, 0, record.port, ResultMessage(OpStatus, 0, record.port).text, 0);
    Submit(record);
}

void TOperationRun::Submit(const TJournalRecord& record) {
    if (journal != nullptr) journal->Submit(record);
}

void TOperationRun::Started(int operation) {
    passwordUsed = false;
    passwordRefused = false;
    host.Started(operation);
}

int TOperationRun::Show(int code, int value, const TReplyCopy& reply) {
    if (code == UiStatusCommandTaken) {
        RecordStatusCommand(value);
        return 0;
    }
    if (code != UiEncodeAllTabs) return host.Show(code, value, reply);
    host.TakePages();
    // A value the module cannot hold stops the write as typed, before anything is cut or sent.
    if (const auto refusal = CheckAllPages(session.pages)) {
        refusalText = RefusalText(*refusal);
        return ValueNotHeld;
    }
    value = EncodeAllPages(session.pages, session.config);
    host.ShowPages();
    return value;
}

bool TOperationRun::AskYesNo(TQuestion question) {
    return host.AskYesNo(question);
}

bool TOperationRun::PromptPassword(const QString& prompt, std::string& typed) {
    if (!password) return host.PromptPassword(prompt, typed);
    // A module that refuses the password would otherwise be asked again and again.
    if (passwordUsed) {
        passwordRefused = true;
        return false;
    }
    passwordUsed = true;
    typed = EncodeModuleText(*password).value_or(std::string());
    return true;
}
