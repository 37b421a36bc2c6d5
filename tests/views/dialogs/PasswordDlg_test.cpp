// The password prompt Login shows when the module refuses the default password.

#include "support/ModalAnswer.h"
#include "views/dialogs/PasswordDlg.h"
#include "widgets/ModalResult.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The size is compared exactly here, not with a lower bound as in the change dialog.
TEST(PasswordDlg, DesignAndTexts) {
    TPasswordDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(dialog.PasswordLabel->text(), QStringLiteral("Enter password:"));
    EXPECT_EQ(dialog.Password->echoMode(), QLineEdit::Password);
    // The limit is QLineEdit's default, so this prompt takes passwords longer than the eight
    // characters of the change dialog.
    EXPECT_EQ(dialog.Password->maxLength(), 32767); // no limit of its own
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_EQ(dialog.size(), QSize(294, 105));
}

// RunPasswordPrompt puts the given prompt into the label and returns the result code together with
// the text as typed. Eleven characters come back whole, so nothing is cut or padded.
TEST(PasswordDlg, OkReturnsTheTypedTextWithThePrompt) {
    QString shownPrompt;
    AnswerNextModal<TPasswordDlg>([&shownPrompt](TPasswordDlg* dialog) {
        shownPrompt = dialog->PasswordLabel->text();
        dialog->Password->setText(QStringLiteral("12345678901"));
        dialog->OKBtn->click();
    });
    const TPasswordPromptAnswer answer =
        RunPasswordPrompt(nullptr, QStringLiteral("Enter the device's main password:"));
    EXPECT_EQ(shownPrompt, QStringLiteral("Enter the device's main password:"));
    EXPECT_EQ(answer.result, mrOk);
    EXPECT_EQ(answer.password, QStringLiteral("12345678901"));
}

TEST(PasswordDlg, CancelAndEscapeAnswerCancel) {
    // Escape is sent to the dialog itself. Both ways must end in mrCancel even though text was
    // typed.
    for (bool escape : {false, true}) {
        AnswerNextModal<TPasswordDlg>([escape](TPasswordDlg* dialog) {
            dialog->Password->setText(QStringLiteral("x"));
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dialog, &esc);
            } else {
                dialog->CancelBtn->click();
            }
        });
        EXPECT_EQ(RunPasswordPrompt(nullptr, QStringLiteral("p:")).result, mrCancel);
    }
}

// Return is sent to the edit, not to the dialog, and it still reaches OK, the default button. The
// answer is mrOk with the eight digits as typed.
TEST(PasswordDlg, EnterInThePasswordEditAnswersOk) {
    AnswerNextModal<TPasswordDlg>([](TPasswordDlg* dialog) {
        dialog->Password->setText(QStringLiteral("58326147"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog->Password, &enter);
    });
    const TPasswordPromptAnswer answer = RunPasswordPrompt(nullptr, QStringLiteral("p:"));
    EXPECT_EQ(answer.result, mrOk);
    EXPECT_EQ(answer.password, QStringLiteral("58326147"));
}

} // namespace
