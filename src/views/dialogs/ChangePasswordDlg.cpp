/*
 * Builds the password change dialog: a two-button group choosing which password, two masked edits
 * limited to kPasswordLength characters the module's text encoding accepts, a comment shown only
 * for the additional password, and OK and Cancel buttons. OKBtnClick accepts only when both edits
 * hold the same text, while Cancel and Esc end the dialog with mrCancel. RunChangePasswordDialog
 * shows it modally, and on mrOk PasswordChangeOf turns its state into the encoded, padded password
 * and the kind byte.
 */
#include "views/dialogs/ChangePasswordDlg.h"

#include "core/link/Access.h"
#include "core/link/ModuleText.h"
#include "views/dialogs/DialogTexts.h"
#include "widgets/AppContext.h"
#include "widgets/DefaultTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"
#include "widgets/ModuleTextValidator.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Both the length limit and LimitToModuleText use kPasswordLength; the echo mode hides what is
// typed.
QLineEdit* NewPasswordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    LimitToModuleText(edit, kPasswordLength);
    return edit;
}

} // namespace

TChangePasswordDlg::TChangePasswordDlg(QWidget* owner) : QDialog(owner) {
    // Without the close hint the title bar has no close button, so the dialog ends only through
    // OK, Cancel or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    rgSelect = new QGroupBox(this);
    rgSelectGroup = new QButtonGroup(this);
    auto* columns = new QGridLayout(rgSelect);
    // The button ids equal their indexes 0 and 1, which SelectedKind reads back as the password
    // kind.
    for (int item = 0; item < static_cast<int>(rgSelectItems.size()); ++item) {
        rgSelectItems[item] = new QRadioButton(rgSelect);
        rgSelectGroup->addButton(rgSelectItems[item], item);
        columns->addWidget(rgSelectItems[item], 0, item);
    }
    // Checked before the idToggled connection exists, so rgSelectClick does not run and the
    // comment stays hidden.
    rgSelectItems[0]->setChecked(true);

    NewLabel = new QLabel(this);
    NewPassword = NewPasswordEdit(this);
    ConfirmLabel = new QLabel(this);
    AcnPassword = NewPasswordEdit(this);
    NewLabel->setBuddy(NewPassword);
    ConfirmLabel->setBuddy(AcnPassword);
    CommentLabel = new QLabel(this);
    CommentLabel->setWordWrap(true);
    CommentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its place stays reserved, so that showing it does not move the other controls.
    QSizePolicy commentPolicy = CommentLabel->sizePolicy();
    commentPolicy.setRetainSizeWhenHidden(true);
    CommentLabel->setSizePolicy(commentPolicy);
    CommentLabel->hide();
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    OKBtn->setDefault(true);

    auto* edits = new QGridLayout;
    edits->addWidget(NewLabel, 0, 0);
    edits->addWidget(NewPassword, 0, 1);
    edits->addWidget(ConfirmLabel, 1, 0);
    edits->addWidget(AcnPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgSelect);
    layout->addLayout(edits);
    layout->addWidget(CommentLabel, 1);
    layout->addLayout(buttons);

    // idToggled fires for both the button that goes off and the one that goes on; the filter runs
    // rgSelectClick once per change.
    connect(rgSelectGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) rgSelectClick();
    });
    connect(OKBtn, &QPushButton::clicked, this, &TChangePasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    ApplyTexts();
}

void TChangePasswordDlg::ApplyTexts() {
    setWindowTitle(Tr(kPasswordFormChangeCaption));
    rgSelect->setTitle(Tr(kPasswordFormSelectCaption));
    rgSelectItems[0]->setText(Tr(kPasswordFormMainText));
    rgSelectItems[1]->setText(Tr(kPasswordFormAdditionalText));
    NewLabel->setText(TrColon(kPasswordFormNewLabelCaption));
    ConfirmLabel->setText(TrColon(kPasswordFormConfirmLabelCaption));
    CommentLabel->setText(Tr(kPasswordFormCommentLabelCaption));
    OKBtn->setText(Tr(kCommonBtnOKText));
    CancelBtn->setText(Tr(kCommonBtnCancelText));
    // At least 331 by 215, larger where the current texts need it; recomputed on every call
    // because new texts change the layout's minimum size.
    setFixedSize(QSize(331, 215).expandedTo(layout()->totalMinimumSize()));
}

int TChangePasswordDlg::SelectedKind() const {
    // Any other id, including -1 when nothing is checked, counts as 0, the main password.
    return rgSelectGroup->checkedId() == 1 ? 1 : 0;
}

QString TChangePasswordDlg::NewPasswordText() const {
    return NewPassword->text();
}

void TChangePasswordDlg::OKBtnClick() {
    // Compares the texts as typed, before any encoding; two empty edits also agree.
    if (NewPassword->text() == AcnPassword->text()) {
        done(mrOk);
        return;
    }
    // Owned by this dialog so that it stacks above it; both sit centred on the main window.
    ShowMessageBox(this, AppScale(), Tr(kCommonErrorText),
                   Tr(kPasswordFormNotMatchText) + QLatin1Char('\n') +
                       Tr(kPasswordFormRepeateInputText),
                   mkMessage);
    NewPassword->clear();
    AcnPassword->clear();
    NewPassword->setFocus();
}

void TChangePasswordDlg::rgSelectClick() {
    CommentLabel->setVisible(SelectedKind() == 1);
}

void TChangePasswordDlg::reject() {
    done(mrCancel);
}

void TChangePasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example on restore; centring and focus
    // happen only when the program itself shows the dialog, so a restored dialog keeps its place.
    if (!event->spontaneous()) {
        CentreOnOwner(this, parentWidget());
        NewPassword->setFocus();
    }
}

TPasswordChange PasswordChangeOf(const TChangePasswordDlg& dialog) {
    TPasswordChange change;
    // The edit takes only what the module's code page holds.
    const std::string typed = EncodeModuleText(dialog.NewPasswordText()).value_or(std::string());
    change.newPassword = PadPassword(typed, kPasswordLength);
    change.kind = static_cast<uint8_t>(dialog.SelectedKind());
    return change;
}

std::optional<TPasswordChange> RunChangePasswordDialog(QWidget* owner) {
    TChangePasswordDlg dialog(owner);
    // Scaled before exec, so showEvent centres the dialog at its scaled size.
    ScaleDialog(&dialog);
    // The dialog lives on the stack; its state is read only after exec returns mrOk and before the
    // dialog is destroyed.
    if (dialog.exec() != mrOk) return std::nullopt;
    return PasswordChangeOf(dialog);
}
