// The operation runner: one numbered operation at a time on a worker thread, with the user
// interface kept alive and locked, and its result shown in the information line.

#include "MainForm.h"

#include "ArchiveOperations.h"
#include "ArchiveTabs.h"
#include "BatteryPage.h"
#include "ComPort.h"
#include "ConfigSteps.h"
#include "CountersPage.h"
#include "DebugCommands.h"
#include "DefaultTexts.h"
#include "DevicePage.h"
#include "MessageDlg.h"
#include "ModuleText.h"
#include "OperationTable.h"
#include "PageControl.h"
#include "ParamsPage.h"
#include "PasswordDlg.h"
#include "ProtocolPage.h"
#include "ResultMessage.h"
#include "RunnerTexts.h"
#include "StatusOperation.h"
#include "TimePage.h"
#include "TimeoutsPage.h"
#include "TrafficPanel.h"
#include "WrapedThread.h"
#include "XmlFile.h"

#include <QAction>
#include <QApplication>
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
    for (QWidget* page : {static_cast<QWidget*>(devicePage), static_cast<QWidget*>(protocolPage),
                          static_cast<QWidget*>(paramsPage), static_cast<QWidget*>(timePage),
                          static_cast<QWidget*>(batteryPage), static_cast<QWidget*>(countersPage),
                          static_cast<QWidget*>(timeoutsPage)})
        page->setEnabled(enabled);
    ComBtn->setEnabled(enabled);
    PasswordBtn->setEnabled(enabled);
    StateBtn->setEnabled(enabled);
    ReadAction->setEnabled(enabled);
    WriteAction->setEnabled(enabled);
}

void TMainForm::RunOperation(int operation) {
    if (running) return; // one operation at a time
    running = true;
    // 1-2: lock the controls, clear the abort flag, arm Stop.
    SetControlsEnabled(false);
    link.abortFlag.store(0, std::memory_order_release);
    StopAction->setEnabled(true);
    lastResult = 0;
    openFailure = TOpenFailure();
    ShowInfo(InfoPanel->text(), palette().color(QPalette::Button));
    LoadAction->setEnabled(false);
    SaveAction->setEnabled(false);

    int result = 0;
    const TOperationBody body = OperationBodyOf(operation);
    if (!body) {
        result = OperationAborted;
    } else {
        // 3-6: a fresh port from the saved settings.
        delete port;
        port = new TComPort();
        port->SetFrameEnd(portSettings.frameEnd);
        QString settingsString;
        if (!BuildSettingsString(portSettings, &settingsString) ||
            port->SetSettings(settingsString.toUtf8().toStdString()) < 0) {
            result = PortSetupFailed;
        } else if (port->Open() < 0) {
            result = ErrorOpenPort;
            openFailure = port->OpenFailure();
        } else {
            // 7-9: the body on the worker; UI requests and Stop are served by this loop.
            ShowInfo(OperationCaption(operation, archiveSelector),
                     palette().color(QPalette::Button));
            link.port = port;
            link.repeatCount = portSettings.repeatCount;
            worker =
                new TWrapedThread([this, body] { return body(*this); }, this,
                                  [this](int code, int& value) { DispatchUiRequest(code, value); });
            worker->start();
            // Waits for messages rather than sleeping, so a UI request is served as soon as
            // it is posted; the tick wakes the wait at least every 10 ms to see the end.
            QTimer tick;
            tick.start(10);
            while (worker->Running())
                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                QEventLoop::WaitForMoreEvents);
            result = worker->Result();
            trafficPanel->Drain(); // the operation's last frames before its result
            delete worker;         // waits for the thread to end
            worker = nullptr;
            link.port = nullptr;
        }
    }
    // 10-12: the port goes before the result is shown.
    delete port;
    port = nullptr;
    if (link.abortFlag.load(std::memory_order_acquire)) result = OperationAborted;
    lastResult = result;
    ShowResult(operation, result);

    // 13: everything back.
    SaveAction->setEnabled(true);
    StopAction->setEnabled(false);
    running = false;
    PageControlChange();
    SetControlsEnabled(true);
    RxTxPanel->clear();
    if (closePending) {
        closePending = false;
        close();
    }
}

void TMainForm::ShowResult(int operation, int result) {
    const TResultMessage message =
        ResultMessage(operation, result, portSettings.portName, &openFailure);
    ShowInfo(message.text, ColourOf(message.colour, this));
    // No frame tells the traffic panel why nothing went over the line.
    if (result == ErrorOpenPort) trafficPanel->AddResult(result, message.text);
}

int TMainForm::UiRequest(int code, int value) {
    return worker ? worker->UiRequest(code, value) : value;
}

void TMainForm::DispatchUiRequest(int code, int& value) {
    // While the window closes, questions and prompts answer "no" without being shown.
    const bool closingNow = closing || link.Aborted();
    switch (code) {
    case UiShowConfigStep:
        ShowConfigStep(*this, value);
        break;
    case UiEncodeAllTabs:
        value = EncodeAllTabs(*this);
        break;
    case UiPasswordPrompt:
        if (closingNow)
            access.promptResult = ResultCancel;
        else
            ShowPasswordPrompt();
        break;
    case UiRefreshState:
        RefreshStateDialog(*this);
        break;
    case UiAskClearEvents:
    case UiAskClearAcc:
        if (closingNow) {
            value = 0;
            break;
        }
        value = ShowMessageBox(Tr(kCommonWarningText),
                               Tr(code == UiAskClearEvents ? kMainFormClearEventsQuestionText
                                                           : kMainFormClearAccQuestionText),
                               MessageYesNo) == ResultYes
                    ? 1
                    : 0;
        break;
    case UiEventStateRow:
    case UiEventArchiveRecord:
    case UiEventMasks:
    case UiReadEventMask:
    case UiAccRecord:
        DispatchArchiveRequest(*this, code, value);
        break;
    case UiDebugRes:
    case UiDebugOff:
    case UiDebugBuf:
        DebugMemo->appendPlainText(DebugMemoLine(*this, code));
        break;
    default:
        break;
    }
}

int TMainForm::ShowMessageBox(const QString& caption, const QString& text, int kind) {
    if (messageAnswer) return messageAnswer(caption, text, kind);
    return ::ShowMessageBox(caption, text, kind);
}

void TMainForm::ShowPasswordPrompt() {
    if (passwordAnswer) {
        QString password;
        access.promptResult = static_cast<uint32_t>(passwordAnswer(access.promptText, &password));
        access.passwordText = EncodeModuleText(password).value_or(std::string());
        return;
    }
    const TPasswordPromptAnswer answer = RunPasswordPrompt(this, access.promptText);
    access.promptResult = static_cast<uint32_t>(answer.result);
    // The prompt's edit takes only what the module's code page holds.
    access.passwordText = EncodeModuleText(answer.password).value_or(std::string());
}

void TMainForm::ReadActionExecute() {
    if (!ReadAction->isEnabled() || running) return;
    QWidget* page = PageControl->currentWidget();
    if (page == ConfigTabSheet) {
        RunOperation(OpReadConfig);
    } else if (page == AccTabSheet) {
        archiveSelector = accTab->ActiveTag();
        RunOperation(OpReadAcc);
    } else if (page == EventsTabSheet) {
        archiveSelector = eventsTab->ActiveTag();
        RunOperation(OpReadEvents);
    }
}

void TMainForm::WriteActionExecute() {
    if (!WriteAction->isEnabled() || running) return;
    QWidget* page = PageControl->currentWidget();
    if (page == ConfigTabSheet) {
        RunOperation(OpWriteConfig);
    } else if (page == AccTabSheet) {
        archiveSelector = accTab->ActiveTag();
        RunOperation(OpClearAcc);
    } else if (page == EventsTabSheet) {
        archiveSelector = eventsTab->ActiveTag();
        RunOperation(OpEventMaskOrClear);
    }
}

void TMainForm::StopActionExecute() {
    link.abortFlag.store(1, std::memory_order_release);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    closing = true;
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
        ShowMessageBox(Tr(kCommonErrorText), error.Message(), MessageOk);
    }
    QMainWindow::closeEvent(event);
}
