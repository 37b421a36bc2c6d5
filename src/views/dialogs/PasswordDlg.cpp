/*
 * Asks for a password in a small modal dialog with a masked edit, OK and Cancel. OK, Cancel and
 * reject all end the dialog through done with mrOk or mrCancel, so exec returns one of those two
 * values. RunPasswordPrompt sets the prompt text and scales the dialog before exec. Afterwards it
 * reads the edit, whatever the result was.
 */
#include "views/dialogs/PasswordDlg.h"

#include "views/dialogs/DialogTexts.h"
#include "widgets/DefaultTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/ModalResult.h"
#include "widgets/ModuleTextValidator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget* owner) : QDialog(owner) {
    // The title bar keeps its close button. Closing through it goes to reject, which reports
    // mrCancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    PasswordLabel = new QLabel(this);
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    LimitToModuleText(Password);
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    PasswordLabel->setBuddy(Password);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PasswordLabel);
    layout->addWidget(Password);
    layout->addStretch();
    layout->addLayout(buttons);

    // The buttons call done with mrOk or mrCancel rather than accept or reject, so exec returns
    // those exact values.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    ApplyTexts();
}

void TPasswordDlg::ApplyTexts() {
    setWindowTitle(Tr(kPasswordFormCaption));
    PasswordLabel->setText(TrColon(kPasswordFormLabelCaption));
    OKBtn->setText(Tr(kCommonBtnOKText));
    CancelBtn->setText(Tr(kCommonBtnCancelText));
    FitToContents();
}

void TPasswordDlg::SetPrompt(const QString& text) {
    PasswordLabel->setText(text);
    FitToContents();
}

void TPasswordDlg::FitToContents() {
    // The design size of 294×105 is a floor. For example, a prompt whose layout needs 410×90 gives
    // the dialog a fixed size of 410×105.
    setFixedSize(QSize(294, 105).expandedTo(layout()->totalMinimumSize()));
}

// Escape and the close button give mrCancel, the same as the Cancel button.
void TPasswordDlg::reject() {
    done(mrCancel);
}

void TPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as the window system restoring the dialog, neither moves the dialog
    // nor takes the focus.
    if (!event->spontaneous()) {
        CentreOnOwner(this, parentWidget());
        Password->setFocus();
    }
}

TPasswordPromptAnswer RunPasswordPrompt(QWidget* owner, const QString& promptText) {
    TPasswordDlg dialog(owner);
    dialog.SetPrompt(promptText);
    ScaleDialog(&dialog);
    TPasswordPromptAnswer answer;
    answer.result = dialog.exec();
    // The text is read even after Cancel. Callers decide what to do with it by answer.result.
    answer.password = dialog.Password->text();
    return answer;
}
