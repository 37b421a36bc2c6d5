// The operation runner: one numbered operation at a time on a worker thread, with the user
// interface kept alive and locked, and its result shown in the information line.

#include "app/window/MainForm.h"

#include "app/window/ConfigFileActions.h"
#include "core/files/CompareTexts.h"
#include "core/files/ConfigVerify.h"
#include "core/files/SaveFailure.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/session/DebugCommands.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ReadSteps.h"
#include "core/session/ResultMessage.h"
#include "core/session/RunnerTexts.h"
#include "core/text/XmlFile.h"
#include "views/archives/ArchiveRequests.h"
#include "views/archives/ArchiveTabs.h"
#include "views/archives/StatusRefresh.h"
#include "views/commission/CommissionDialog.h"
#include "views/config/BatteryPage.h"
#include "views/config/ConfigSteps.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"
#include "views/dialogs/DifferencesDlg.h"
#include "views/dialogs/PasswordDlg.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/DefaultTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/MessageDlg.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <thread>

namespace {

QColor ColourOf(InfoColour colour, const QWidget* widget) {
    switch (colour) {
    case InfoColour::Yellow:
        return QColor(0xFF, 0xFF, 0x00);
    case InfoColour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case InfoColour::ButtonFace:
        break;
    }
    return widget->palette().color(QPalette::Button);
}

} // namespace

bool TMainForm::IsRunning() const {
    return running;
}

void TMainForm::SetControlsEnabled(bool enabled) {
    pagesEnabled = enabled;
    for (int index = 0; index < kPageCount; ++index)
        if (QWidget* page = MadePage(index)) page->setEnabled(enabled);
    ComBtn->setEnabled(enabled);
    PasswordBtn->setEnabled(enabled);
    StateBtn->setEnabled(enabled);
    ReadAction->setEnabled(enabled);
    WriteAction->setEnabled(enabled);
    VerifyCheck->setEnabled(enabled);
    VerifyLabel->setEnabled(enabled);
}

void TMainForm::RunOperation(int operation) {
    if (running) return; // one operation at a time
    TakePortProposal();
    running = true;
    // Lock the controls and arm Stop; the session clears the abort flag.
    SetControlsEnabled(false);
    StopAction->setEnabled(true);
    lastResult = 0;
    ShowInfo(InfoPanel->text(), palette().color(QPalette::Button));
    LoadAction->setEnabled(false);
    SaveAction->setEnabled(false);
    CompareAction->setEnabled(false);
    // A read shows the module's values: the marks of a comparison with a file no longer hold.
    if (operation == OpReadConfig) ClearDifferenceMarks();

    // The session opens a fresh port, runs the body on its worker while this loop serves
    // the requests and Stop, and closes the port again.
    // The pages' controls are locked from here on: the operation works on their data.
    TakeAllPages(ConfigPages());
    refusalText.clear();
    if (!run) run = std::make_unique<TOperationRun>(session, *this);
    run->journal = journalWriter.get();
    run->origin = TJournalOrigin::Window;
    run->verify = VerifyCheck->isChecked();
    lastResult = run->Run(operation);
    QList<TConfigDifference> differences;
    if (run->ReadBack()) {
        differences = run->Differences();
        // The written values stay on the pages, ready to be written again.
        ShowAllPages(ConfigPages());
    }

    // Everything back.
    SaveAction->setEnabled(true);
    StopAction->setEnabled(false);
    running = false;
    PageControlChange();
    SetControlsEnabled(true);
    RxTxPanel->clear();
    // Listed once the window is usable again.
    if (!differences.isEmpty() && !closePending) ShowVerificationDifferences(differences);
    if (closePending) {
        closePending = false;
        close();
    }
}

void TMainForm::ShowVerificationDifferences(const QList<TConfigDifference>& differences) {
    TVerification verification;
    verification.result = VerificationFailed;
    verification.differences = differences;
    QList<QStringList> rows;
    for (const TConfigDifference& difference : verification.differences)
        rows.push_back({DifferenceCaption(difference.key),
                        ShownConfigValue(difference.key, difference.expected),
                        ShownConfigValue(difference.key, difference.actual)});
    ShowDifferences(Tr(kDifferencesFormVerifyCaption), VerificationText(verification),
                    {Tr(kDifferencesFormKeyCaption), Tr(kDifferencesFormWrittenCaption),
                     Tr(kDifferencesFormReadCaption)},
                    rows);
}

void TMainForm::RefuseWrite(int result) {
    lastResult = result;
    ShowResult(-1, result);
}

void TMainForm::CancelWrite(int operation) {
    RefuseWrite(Cancelled);
    if (!journalWriter) return;
    // Nothing was sent: the record names the module of the last operation, now as its time.
    TJournalRecord record =
        OperationRecord(session, operation, Cancelled, InfoPanel->text(), TJournalOrigin::Window);
    record.startedMs = record.endedMs = QDateTime::currentMSecsSinceEpoch();
    record.framesSent = record.repeatedAttempts = 0;
    journalWriter->Submit(record);
}

void TMainForm::RefuseValue(const TFieldRefusal& refusal) {
    refusalText = RefusalText(refusal);
    RefuseWrite(ValueNotHeld);
    complaintField = int(refusal.field);
    complaintText = InfoPanel->text();
}

void TMainForm::ValueTyped(int field, const QString& complaint) {
    if (!complaint.isEmpty()) {
        ShowNotice(complaint);
        complaintField = field;
        complaintText = InfoPanel->text();
        return;
    }
    // Mended: a complaint about it still shown would be stale; anything shown since stays.
    if (field != complaintField || InfoPanel->text() != complaintText) return;
    complaintField = -1;
    ShowNotice(QString());
}

void TMainForm::ShowNotice(const QString& text) {
    ShowInfo(text, palette().color(QPalette::Button));
}

void TMainForm::Started(int operation) {
    ShowInfo(OperationCaption(operation, archiveSelector), palette().color(QPalette::Button));
}

void TMainForm::ShowResult(int operation, int result) {
    TResultMessage message = ResultMessage(operation, result, portSettings.portName, &openFailure);
    if (result == ValueNotHeld && !refusalText.isEmpty()) message.text = refusalText;
    if (result == TextNotInCodePage)
        if (const auto unheld = FirstTextNotInCodePage(session.pages))
            message.text += QStringLiteral(": ") + CodePageRefusalText(*unheld);
    TRunStep step;
    step.operation = operation;
    step.result = result;
    step.text = message.text;
    step.colour = message.colour;
    ShowStep(step);
}

void TMainForm::Ended(TRunStep& step) {
    trafficPanel->Drain(); // the step's last frames before its result
    openFailure = session.OpenFailure();
    ShowStep(step);
}

void TMainForm::ShowStep(TRunStep& step) {
    const int operation = step.operation;
    const int result = step.result;
    if (!step.readBack && result == 0) {
        const QString detail = CompletedDetail(operation, archiveSelector, session.archive);
        if (!detail.isEmpty()) step.text += QStringLiteral(": ") + detail;
    }
    ShowInfo(step.text, ColourOf(step.colour, this));
    // The journal keeps the words as the information line shows them.
    step.text = InfoPanel->text();
    if (step.readBack && (result == 0 || result == VerificationFailed)) return;
    if (operation == OpReadConfig && result == 0)
        ShowValuesSource(kMainFormModuleValuesText,
                         {session.identity.serialNumber, session.identity.deviceId});
    // The archive grids' columns take the room the records just read need.
    if (accTab) accTab->AccPanelResize();
    if (eventsTab) eventsTab->EventsPanelResize();
    // No frame tells the traffic panel why nothing went over the line.
    if (result == ErrorOpenPort) trafficPanel->AddResult(result, step.text);
}

int TMainForm::Show(int code, int value, const TReplyCopy& reply) {
    DispatchUiRequest(code, value, ReplyDataOf(reply));
    return value;
}

void TMainForm::TakePages() {
    TakeAllPages(ConfigPages());
}

void TMainForm::ShowPages() {
    ShowAllPages(ConfigPages());
}

bool TMainForm::AskYesNo(TQuestion question) {
    // Another module's identity on the pages would make two meters one: No unless meant.
    if (question == TQuestion::ChangeIdentity)
        return ShowMessageBox(Tr(kCommonWarningText), ChangeIdentityQuestionText(session),
                              mkQuestion | mkDefaultNo) == mrYes;
    const bool events = question == TQuestion::ClearEvents;
    const QString text =
        Tr(events ? kMainFormClearEventsQuestionText : kMainFormClearAccQuestionText) +
        QLatin1Char('\n') + Tr(events ? kMainFormClearEventsWhatText : kMainFormClearAccWhatText) +
        QLatin1Char('\n') + Tr(kMainFormCannotBeUndoneText);
    // Nothing brings the archives back: Enter alone must not clear them.
    return ShowMessageBox(Tr(kCommonWarningText), text, mkQuestion | mkDefaultNo) == mrYes;
}

bool TMainForm::PromptPassword(const QString& prompt, std::string& password) {
    QString typed;
    int result = 0;
    if (passwordAnswer) {
        result = passwordAnswer(prompt, &typed);
    } else {
        const TPasswordPromptAnswer answer = RunPasswordPrompt(this, prompt);
        result = answer.result;
        typed = answer.password;
    }
    // The prompt's edit takes only what the module's code page holds.
    password = EncodeModuleText(typed).value_or(std::string());
    return result == mrOk;
}

void TMainForm::DispatchUiRequest(int code, int& value, const TReplyData& reply) {
    switch (code) {
    case UiShowConfigStep:
        ApplyConfigStep(session.pages, config, value, reply);
        ShowConfigStep(ConfigPages(), value, config.firmwareVersion);
        break;
    case UiRefreshState:
        RefreshStateDialog(stateDialog.data(), session.statusSnapshot);
        break;
    case UiEventStateRow:
    case UiEventArchiveRecord:
    case UiEventMasks:
    case UiReadEventMask:
    case UiAccRecord:
        DispatchArchiveRequest(*AccTab(), *EventsTab(), session, code, value, reply);
        break;
    case UiDebugRes:
    case UiDebugOff:
    case UiDebugBuf:
        if (DebugMemo) DebugMemo->appendPlainText(DebugMemoLine(session, code));
        break;
    default:
        break;
    }
}

int TMainForm::ShowMessageBox(const QString& caption, const QString& text, int kind) {
    if (messageAnswer) return messageAnswer(caption, text, kind);
    return ::ShowMessageBox(caption, text, kind);
}

// The round runs on a session of its own; the window's operations wait until the dialog closes.
void TMainForm::CommissionActionExecute() {
    if (running) return;
    // The dialog lists the ports itself: the first start's scan ends first, as for the port
    // dialog (the system's device list is not to be read from two threads at once).
    TakePortProposal();
    TCommissionDialog dialog(session, Journal(), this);
    dialog.SetChoices(commissionChoices);
    ScaleDialog(&dialog);
    dialog.exec();
    commissionChoices = dialog.Choices();
}

void TMainForm::ReadActionExecute() {
    if (!ReadAction->isEnabled() || running) return;
    QWidget* page = PageControl->currentWidget();
    if (page == ConfigTabSheet) {
        RunOperation(OpReadConfig);
    } else if (page == AccTabSheet) {
        archiveSelector = AccTab()->ActiveTag();
        RunOperation(OpReadAcc);
    } else if (page == EventsTabSheet) {
        archiveSelector = EventsTab()->ActiveTag();
        RunOperation(OpReadEvents);
    }
}

void TMainForm::WriteActionExecute() {
    if (!WriteAction->isEnabled() || running) return;
    QWidget* page = PageControl->currentWidget();
    if (page == ConfigTabSheet) {
        // A whole write sets the device time too: a typed time long past is asked about first,
        // as the Time page's own write does.
        if (!ConfigPages().time->TimeToWriteConfirmed()) {
            CancelWrite(OpWriteConfig);
            return;
        }
        RunOperation(OpWriteConfig);
    } else if (page == AccTabSheet) {
        archiveSelector = AccTab()->ActiveTag();
        RunOperation(OpClearAcc);
        // The grids no longer show records the module has cleared.
        if (lastResult == 0)
            for (int kind = 1; kind <= 3; ++kind)
                AccTab()->ShowRecord(kind, 0);
    } else if (page == EventsTabSheet) {
        archiveSelector = EventsTab()->ActiveTag();
        const bool clear = archiveSelector != 3; // else the mask is written
        RunOperation(OpEventMaskOrClear);
        if (lastResult == 0 && clear) EventsTab()->ShowArchiveRecord(0);
    }
}

void TMainForm::StopActionExecute() {
    link.abortFlag.store(1, std::memory_order_release);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    link.abortFlag.store(1, std::memory_order_release);
    // The worker may still be copying module data into the configuration image that the
    // settings are taken from: it stops at its next poll, and the runner closes again then.
    if (running) {
        closePending = true;
        event->ignore();
        return;
    }
    // The settings are written once, here.
    WriteSettings();
    try {
        settings->Save();
    } catch (const XmlStoreError& error) {
        // The old settings file stays as it was.
        ShowMessageBox(Tr(kCommonErrorText), XmlStoreErrorText(error), mkMessage);
    }
    QMainWindow::closeEvent(event);
}
