/*
 * Drives the status dialog. StateBtnClick shows it and runs OpStatus, whose body DeviceStatus
 * loops on the worker thread while the dialog is showing and polls the module into the dialog's
 * snapshot. After each poll it asks the UI for a refresh. RefreshStateDialog then turns the
 * snapshot into a TStatusView and writes it into the fields through ShowStatusView. Restart and
 * transmit requests raised in the dialog are taken with an atomic exchange and sent under a login.
 * form.stateDialog is the link the two threads share: it is set before the run and cleared before
 * the dialog is deleted.
 */
#include "StatusOperation.h"

#include "Access.h"
#include "DialogFrame.h"
#include "MainForm.h"
#include "Port.h"
#include "StateDialog.h"
#include "StatusDecode.h"

#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Sleep taken at the start of every loop pass, before the command flags and the next poll.
constexpr auto kPollPause = std::chrono::milliseconds(5);
constexpr uint8_t kRestartCommand = 240;
constexpr uint8_t kTransmitCommand = 255;

// Payload bytes of the reply just received.
int PayloadLength(const TLinkContext& link) {
    // The received byte count less 6 framing bytes, so 10 received bytes give 4 payload bytes; a
    // shorter reply gives 0, never a negative length.
    return std::max(0, link.port->rxCount.load(std::memory_order_acquire) - 6);
}

// Copies at most `size` payload bytes; returns how many the reply had.
int KeepPayload(const TLinkContext& link, uint8_t* destination, int size) {
    // The copy starts at offset 4 of the receive buffer and is capped at `size`, so a status reply
    // with 100 payload bytes keeps 88 and returns 88; an empty reply copies nothing and returns 0.
    const int length = std::min(size, PayloadLength(link));
    if (length > 0) std::memcpy(destination, link.port->rxBuffer + 4, length);
    return length;
}

// Restart or transmit: a cancelled password prompt drops the command and polling goes on.
int SendStatusCommand(TMainForm& form, int loginFlags, uint8_t command) {
    // IllegalAccess becomes 0 so the poll loop goes on; any other login failure ends the
    // operation. The command goes out through WriteF16 to 69, and the logout's result is the
    // result.
    int r = Login(form.link, form.access, loginFlags);
    if (r == IllegalAccess) return 0;
    if (r != 0) return r;
    if ((r = WriteF16(form.link, 69, command, nullptr, 0)) != 0) return r;
    return Logout(form.link);
}

QColor ColourOf(TFieldColour colour, const QWidget* widget) {
    switch (colour) {
    case TFieldColour::Lime:
        return QColor(0x00, 0xFF, 0x00);
    case TFieldColour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case TFieldColour::Yellow:
        return QColor(0xFF, 0xFF, 0x00);
    case TFieldColour::Silver:
        return QColor(0xC0, 0xC0, 0xC0);
    case TFieldColour::Normal:
        break;
    }
    // Normal takes the widget's own Button colour from its palette rather than a fixed one.
    return widget->palette().color(QPalette::Button);
}

void SetColour(QLineEdit* edit, TFieldColour colour) {
    QPalette palette = edit->palette();
    // Base is the background of the edit's text area, so only the field is tinted.
    palette.setColor(QPalette::Base, ColourOf(colour, edit));
    edit->setPalette(palette);
}

} // namespace

// The dialog is modeless, so the user can close it while the operation runs; closing it ends
// DeviceStatus's loop. The pointer is published before the run and cleared before the delete, so
// the worker and the refresh see either the live dialog or null.
void StateBtnClick(TMainForm& form) {
    auto* dialog = new TStateDialog(&form);
    ScaleDialog(dialog);
    CentreOnOwner(dialog, &form);
    dialog->show();
    form.stateDialog = dialog;
    form.RunOperation(OpStatus);
    form.stateDialog = nullptr;
    delete dialog;
}

int PollStatus(TLinkContext& link, TStatusSnapshot& snapshot, bool withWeight) {
    // Each reply is copied out right after its own request because the next request reuses the
    // receive buffer; the reads that are given a buffer (counters, batteries) fill it themselves.
    int r = ReadF3(link, 32, 0, 0, 255, 0, nullptr);
    if (r != 0) return r;
    snapshot.workingTimeLength =
        KeepPayload(link, snapshot.workingTime.data(), int(snapshot.workingTime.size()));

    if ((r = ReadF3(link, 69, 90, 0, 0, 0, nullptr)) != 0) return r;
    snapshot.statusLength = KeepPayload(link, snapshot.status.data(), kStatusBlockSize);

    snapshot.withWeight = withWeight;
    // With weight, function 4 reads 42 bytes; without it, function 3 reads 30. The counters array
    // holds 42, so either fits.
    r = withWeight ? ReadF4(link, 1, 0, 0, 135, kCountersWithWeight, snapshot.counters.data())
                   : ReadF3(link, 1, 0, 0, 135, kCountersWithoutWeight, snapshot.counters.data());
    if (r != 0) return r;

    if ((r = ReadF3(link, 33, 0, 0, 1, 0, nullptr)) != 0) return r;
    snapshot.progressLength =
        KeepPayload(link, snapshot.progress.data(), int(snapshot.progress.size()));

    return ReadF3(link, 33, 0, 0, 0, kBatteryBlockSize, snapshot.battery.data());
}

int DeviceStatus(TMainForm& form) {
    TLinkContext& link = form.link;
    // No open port fails at once, before the device is identified.
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    // The dialog lives until the runner has returned.
    TStateDialog* dialog = form.stateDialog.data();
    // The loop ends when the dialog is closed, the link is aborted, or any request fails.
    while (dialog != nullptr && dialog->IsShowing() && !link.Aborted()) {
        std::this_thread::sleep_for(kPollPause);
        // exchange(false) clears the flag as it reads it, so one click sends one command.
        // `continue` skips this pass's poll, so the next pass sleeps again first.
        if (dialog->restartRequested.exchange(false, std::memory_order_acq_rel)) {
            // Restart tries only the main password; transmit below accepts the main or the
            // alternate one, each tried by default and then prompted.
            if ((r = SendStatusCommand(form, TryDefaultMain | PromptMain, kRestartCommand)) != 0)
                return r;
            continue;
        }
        if (dialog->transmitRequested.exchange(false, std::memory_order_acq_rel)) {
            if ((r = SendStatusCommand(form,
                                       TryDefaultMain | TryDefaultAlt | PromptMain | PromptAlt,
                                       kTransmitCommand)) != 0)
                return r;
            continue;
        }
        // The weight flag is read again on each pass, so a change in the dialog applies to the
        // next poll.
        r = PollStatus(link, dialog->snapshot, dialog->withWeight.load(std::memory_order_acquire));
        if (r != 0) return r;
        // The worker only fills the snapshot; the fields are written on the UI thread when the
        // request is served.
        form.UiRequest(UiRefreshState);
    }
    return 0;
}

void RefreshStateDialog(TMainForm& form) {
    TStateDialog* dialog = form.stateDialog.data();
    if (dialog == nullptr) return;
    ShowStatusView(*dialog, StatusView(dialog->snapshot));
    // Emitted after all fields are set, so a listener (the command line's status printer) reads
    // the values just shown.
    emit dialog->Refreshed();
}

void ShowStatusView(TStateDialog& d, const TStatusView& view) {
    d.TotalTimeEdit->setText(view.totalTime);
    d.CurTimeEdit->setText(view.curTime);
    d.AlarmEdit->setText(view.alarm);
    d.ActivatedEdit->setText(view.activated);
    SetColour(d.ActivatedEdit, view.activatedColour);
    d.CurStateEdit->setText(view.curState);
    d.CurStateDescrEdit->setText(view.curStateDescr);
    d.CurStateDescrEdit->setToolTip(view.curStateHint);
    d.FailStateEdit->setText(view.failState);
    d.FailStateDescrEdit->setText(view.failStateDescr);
    d.FailStateDescrEdit->setToolTip(view.failStateHint);
    d.CSQEdit->setText(view.csq);
    d.CGATTEdit->setText(view.cgatt);
    d.SuccessCountEdit->setText(view.successCount);
    d.SuccessCountEdit->setToolTip(view.successHint);
    d.FailCountEdit->setText(view.failCount);
    d.FailCountEdit->setToolTip(view.failHint);
    d.Counter1Edit->setText(view.counter1);
    d.Time1Edit->setText(view.time1);
    d.Counter2Edit->setText(view.counter2);
    d.Time2Edit->setText(view.time2);
    d.DifferenceEdit->setText(view.difference);
    d.DifferenceTimeEdit->setText(view.differenceTime);
    // Pairs each battery's four edits with the same index of view.batteries, so one loop fills
    // both.
    const struct {
        QLineEdit *hour, *current, *maximum, *percent;
    } batteries[2] = {
        {d.Battery1HourEdit, d.Battery1CurEdit, d.Battery1MaxEdit, d.Battery1Edit},
        {d.Battery2HourEdit, d.Battery2CurEdit, d.Battery2MaxEdit, d.Battery2Edit},
    };
    for (int i = 0; i < 2; ++i) {
        batteries[i].hour->setText(view.batteries[i].hour);
        batteries[i].current->setText(view.batteries[i].current);
        batteries[i].maximum->setText(view.batteries[i].maximum);
        batteries[i].percent->setText(view.batteries[i].percent);
        SetColour(batteries[i].percent, view.batteries[i].colour);
    }
    d.PointerEdit->setText(view.pointer);
    d.PointerPrevEdit->setText(view.pointerPrev);
}
