/*
 * Runs one operation at a time: RunBody resets the per-operation state, opens a fresh port from
 * the port settings, starts the body on a worker thread and pumps this thread's events until it
 * ends. The body's requests copy a reply into lastReply and reach Serve on this thread, which
 * answers through the host; the host is set only while RunBody runs. The abort and interrupt flags
 * decide the final result once the worker is gone.
 */
#include "core/session/ModuleSession.h"

#include "core/link/ComPort.h"
#include "core/link/WrapedThread.h"
#include "core/session/OperationTable.h"
#include "core/session/ReadSteps.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {
// Values left in access.promptResult for the password prompt: typed, or cancelled (also when a
// stop is pending).
constexpr uint32_t kPromptOk = 1;
constexpr uint32_t kPromptCancel = 2;
} // namespace

TModuleSession::TModuleSession() {
    // The link's password prompt goes through Request, so it is served on the session's thread and
    // its answer comes back in the access fields Serve fills.
    access.showPrompt = [this] { Request(UiPasswordPrompt, 0); };
}

TModuleSession::~TModuleSession() = default;

int TModuleSession::Run(int operation, TOperationHost& operationHost) {
    return RunBody(operation, OperationBodyOf(operation), operationHost);
}

int TModuleSession::RunBody(int operation, TOperationBody body, TOperationHost& operationHost) {
    if (running) return OperationAborted;
    running = true;
    host = &operationHost;
    startedMs = QDateTime::currentMSecsSinceEpoch();
    identity = TModuleIdentity();
    link.identified = false;
    statusPolls = 0;
    link.framesSent.store(0, std::memory_order_relaxed);
    link.repeatedAttempts.store(0, std::memory_order_relaxed);
    // An interrupted process starts nothing more.
    link.abortFlag.store(IsInterrupted() ? 1 : 0, std::memory_order_release);
    openFailure = TOpenFailure();
    lastReply.bytes.clear();

    int result = 0;
    if (!body) {
        result = OperationAborted;
    } else {
        // The port lives only in this block, so it is destroyed on every path, setup failures
        // included.
        auto port = std::make_unique<TComPort>();
        port->SetFrameEnd(portSettings.frameEnd);
        QString settingsString;
        if (!BuildSettingsString(portSettings, &settingsString) ||
            port->SetSettings(settingsString.toUtf8().toStdString()) != TPortResult::PortOk) {
            result = PortSetupFailed;
        } else if (port->Open() != TPortResult::PortOk) {
            result = ErrorOpenPort;
            openFailure = port->OpenFailure();
        } else {
            host->Started(operation);
            link.port = port.get();
            link.repeatCount = portSettings.repeatCount;
            // The worker's requests are posted to requestTarget, which lives on this thread, and
            // handed to Serve here.
            worker = new TWrapedThread([this, body] { return body(*this); }, &requestTarget,
                                       [this](int code, int& value) { Serve(code, value); });
            worker->start();
            // Waits for events rather than sleeping, so a request is served as soon as it is
            // posted; the tick wakes the wait at least every 10 ms to see the end.
            QTimer tick;
            tick.start(10);
            while (worker->Running())
                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                QEventLoop::WaitForMoreEvents);
            result = worker->Result();
            delete worker; // waits for the thread to end
            worker = nullptr;
            // Cleared only after the thread has ended, so no link call of the body sees a port
            // that is gone.
            link.port = nullptr;
        }
        // The port goes before the result is known to anyone.
    }
    // A stop overrides whatever the body returned; an interrupt is reported apart from a plain
    // stop.
    if (link.Aborted()) result = IsInterrupted() ? Interrupted : OperationAborted;
    // Every body identifies the module first: its number is the record's device ID.
    if (link.identified && identity.deviceId.isEmpty())
        identity.deviceId = DeviceIdText({link.identification.data(), 2});
    endedMs = QDateTime::currentMSecsSinceEpoch();
    host = nullptr;
    running = false;
    return result;
}

int TModuleSession::Request(int code, int value) {
    // With no operation running nobody serves the request, and the given value is the answer.
    if (worker == nullptr) return value;
    const TPort* port = link.port;
    lastReply.bytes.clear();
    if (port != nullptr && port->rxBuffer != nullptr) {
        // The count is clamped between 0 and the buffer's capacity, so the copy never reads past
        // the buffer.
        const int count = std::clamp<int>(port->rxCount.load(std::memory_order_acquire), 0,
                                          port->RxBufferCapacity());
        lastReply.bytes.assign(port->rxBuffer, port->rxBuffer + count);
    }
    return worker->UiRequest(code, value);
}

int TModuleSession::RequestWithData(int code, int value, const std::vector<uint8_t>& data) {
    if (worker == nullptr) return value;
    // A reply's frame around the data: header and CRC as the display steps skip them.
    lastReply.bytes.assign(4, 0);
    lastReply.bytes.insert(lastReply.bytes.end(), data.begin(), data.end());
    lastReply.bytes.insert(lastReply.bytes.end(), 2, 0);
    return worker->UiRequest(code, value);
}

void TModuleSession::Serve(int code, int& value) {
    // Once Stop is pressed (or the window closes), questions and prompts answer "no" unasked.
    const bool stopping = link.Aborted();
    switch (code) {
    case UiPasswordPrompt: {
        std::string password;
        const bool typed = !stopping && host->PromptPassword(access.promptText, password);
        access.promptResult = typed ? kPromptOk : kPromptCancel;
        access.passwordText = password;
        break;
    }
    case UiAskClearAcc:
    case UiAskClearEvents:
    case UiAskChangeIdentity: {
        const TQuestion question = code == UiAskClearAcc      ? TQuestion::ClearAccumulations
                                   : code == UiAskClearEvents ? TQuestion::ClearEvents
                                                              : TQuestion::ChangeIdentity;
        value = !stopping && host->AskYesNo(question) ? 1 : 0;
        break;
    }
    case UiShowConfigStep: {
        // The step is kept because Show replaces value with the host's answer.
        const int step = value;
        value = host->Show(code, value, lastReply);
        NoteIdentityStep(step);
        break;
    }
    default:
        value = host->Show(code, value, lastReply);
        break;
    }
}

// Copies the shown page value into the identity for the display steps that show a device identity
// field; any other step leaves the identity as it is.
void TModuleSession::NoteIdentityStep(int step) {
    const TDeviceData& device = pages.device;
    switch (step) {
    case 16:
        identity.deviceId = device.id;
        break;
    case 17:
        identity.softwareVersion = device.softwareVersion;
        break;
    case 20:
        identity.serialNumber = device.serialNumber;
        break;
    case 21:
        identity.netAddress = device.netAddress;
        break;
    case 22:
        identity.userId = device.userId;
        break;
    default:
        break;
    }
}
