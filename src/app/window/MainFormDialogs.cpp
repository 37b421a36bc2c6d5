// The main window's commands that open dialogs: port settings, password change, status, about.

#include "app/window/MainForm.h"

#include "views/archives/StateDialog.h"
#include "views/dialogs/AboutDialog.h"
#include "views/dialogs/ChangePasswordDlg.h"
#include "views/dialogs/PortDialog.h"
#include "widgets/DialogFrame.h"

#include <QToolButton>

void TMainForm::ComBtnClick() {
    // The port dialog lists the ports itself, so a first start's pending port scan is taken first
    // rather than run alongside it.
    TakePortProposal();
    if (!RunPortDialog(this, portSettings)) return;
    BuildPortCaption();
    KeepChosenSettings();
}

void TMainForm::PasswordBtnClick() {
    if (running) return;
    const std::optional<TPasswordChange> change = RunChangePasswordDialog(this);
    if (!change) return;
    // These write through references into the session's own fields, where OpChangePassword takes
    // the new password and its kind.
    newPassword = change->newPassword;
    passwordKind = static_cast<uint8_t>(change->kind);
    RunOperation(OpChangePassword);
}

void TMainForm::StateBtnClick() {
    if (running) return;
    // Shown modelessly while `OpStatus` polls; closing it ends the polls.
    auto* dialog = new TStateDialog(this, &session.statusRequests);
    ScaleDialog(dialog);
    CentreOnOwner(dialog, this);
    dialog->show();
    stateDialog = dialog;
    // RunOperation returns only once the polls have ended, so the dialog outlives every
    // UiRefreshState request sent to it.
    RunOperation(OpStatus);
    stateDialog = nullptr;
    delete dialog;
}

void TMainForm::AboutActionExecute() {
    TAboutDialog dialog(this);
    ScaleDialog(&dialog);
    dialog.exec();
}
