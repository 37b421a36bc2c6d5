// The main window's commands that open dialogs: port settings, password change, status, about.

#include "MainForm.h"

#include "AboutDialog.h"
#include "ChangePasswordDlg.h"
#include "DialogFrame.h"
#include "PortDialog.h"
#include "StatusRefresh.h"

#include <QToolButton>

void TMainForm::ComBtnClick() {
    // The caption is rebuilt only when the dialog returns true.
    if (RunPortDialog(this, portSettings)) BuildPortCaption();
}

void TMainForm::PasswordBtnClick() {
    // No dialog opens while an operation runs, because the fields set below are read by operation
    // 2.
    if (running) return;
    const std::optional<TPasswordChange> change = RunChangePasswordDialog(this);
    if (!change) return;
    newPassword = change->newPassword;
    passwordKind = static_cast<uint8_t>(change->kind);
    // The body of operation 2 takes the new password and its kind from the two fields just set.
    RunOperation(OpChangePassword);
}

void TMainForm::StateBtnClick() {
    if (running) return;
    ::StateBtnClick(*this);
}

void TMainForm::AboutActionExecute() {
    TAboutDialog dialog(this);
    ScaleDialog(&dialog);
    dialog.exec();
}
