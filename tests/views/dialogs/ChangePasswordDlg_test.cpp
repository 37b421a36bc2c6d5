// The password change dialog: the new password it hands on, the confirmation check with its
// error box, and the attention text of the additional password.

#include "support/ModalAnswer.h"
#include "views/dialogs/ChangePasswordDlg.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Joins the text of every QLabel anywhere under the widget with '|', so the message box's text can
// be searched without knowing which label holds it.
QString AllLabelTexts(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Checks the dialog as built, before it is shown. At first the main password is selected, and both
// edits mask their input and take at most eight characters, the length the padding below fills to.
TEST(ChangePasswordDlg, DesignAndTexts) {
    TChangePasswordDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Changing the device password"));
    EXPECT_EQ(dialog.rgSelect->title(), QStringLiteral("Password"));
    EXPECT_EQ(dialog.rgSelectItems[0]->text(), QStringLiteral("main"));
    EXPECT_EQ(dialog.rgSelectItems[1]->text(), QStringLiteral("additional"));
    EXPECT_EQ(dialog.SelectedKind(), 0);
    EXPECT_EQ(dialog.NewLabel->text(), QStringLiteral("New password:"));
    EXPECT_EQ(dialog.ConfirmLabel->text(), QStringLiteral("Confirm password:"));
    for (QLineEdit* edit : {dialog.NewPassword, dialog.AcnPassword}) {
        EXPECT_EQ(edit->maxLength(), 8);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
    EXPECT_TRUE(dialog.CommentLabel->wordWrap());
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    EXPECT_GE(dialog.width(), 331);
    EXPECT_GE(dialog.height(), 215);
}

// The dialog is shown first because isVisible() is false for any widget whose window is hidden.
// Clicking the second radio button shows the attention text, and clicking the first hides it again
// and sets the kind back to 0.
TEST(ChangePasswordDlg, SelectionShowsAndHidesTheAttentionText) {
    TChangePasswordDlg dialog;
    dialog.show();
    EXPECT_FALSE(dialog.CommentLabel->isVisible());
    dialog.rgSelectItems[1]->click();
    EXPECT_TRUE(dialog.CommentLabel->isVisible());
    EXPECT_EQ(dialog.CommentLabel->text(),
              QStringLiteral("Attention !!! The additional password allows you to change only "
                             "the parameters of the communication channel"));
    EXPECT_EQ(dialog.SelectedKind(), 1);
    dialog.rgSelectItems[0]->click();
    EXPECT_FALSE(dialog.CommentLabel->isVisible());
    EXPECT_EQ(dialog.SelectedKind(), 0);
}

// Each case reads what PasswordChangeOf hands on. The typed text is padded with spaces to eight
// bytes, so "ab" becomes "ab" plus six spaces and an empty entry becomes eight spaces. In the last
// case a letter outside ASCII becomes the single byte shown, so with "x" and six spaces it is
// still eight bytes.
TEST(ChangePasswordDlg, NewPasswordIsPaddedInTheModulesCodePage) {
    const struct {
        QString typed;
        int kind;
        std::string sent;
    } cases[] = {
        {QStringLiteral("ab"), 0, "ab      "},
        {QString(), 1, "        "},
        {QStringLiteral("12345678"), 1, "12345678"},
        {QStringLiteral("\u0439x"), 0, "\xe9x      "},
    };
    for (const auto& c : cases) {
        TChangePasswordDlg dialog;
        // For kind 0 this clicks the button that is already selected, and it stays selected.
        dialog.rgSelectItems[c.kind]->click();
        dialog.NewPassword->setText(c.typed);
        const TPasswordChange change = PasswordChangeOf(dialog);
        EXPECT_EQ(change.newPassword, c.sent);
        EXPECT_EQ(change.kind, c.kind);
    }
}

TEST(ChangePasswordDlg, MismatchShowsErrorAndKeepsDialogOpen) {
    TChangePasswordDlg dialog;
    dialog.show();
    dialog.NewPassword->setText(QStringLiteral("abc"));
    dialog.AcnPassword->setText(QStringLiteral("abd"));
    dialog.AcnPassword->setFocus();
    QString caption;
    QString texts;
    // The watcher answers the error box as soon as it opens, since the modal box would otherwise
    // hold the OK click. It keeps the caption and the label texts for the checks after the click
    // returns.
    TModalWatcher<TMessageDlg> boxes([&](TMessageDlg* box) {
        caption = box->windowTitle();
        texts = AllLabelTexts(box);
        box->done(mrOk);
    });
    dialog.OKBtn->click();
    // Exactly one box, so the check ran once for the one click.
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(caption, QStringLiteral("Error"));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Password confirmation does not match the new password!\nRepeat input")))
        << texts.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), mrOk);
    // Both edits are cleared and focus goes back to the new password, so the user types both
    // entries again.
    EXPECT_TRUE(dialog.NewPassword->text().isEmpty());
    EXPECT_TRUE(dialog.AcnPassword->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.NewPassword);
}

TEST(ChangePasswordDlg, MatchingEntriesCloseWithOkWithoutABox) {
    // Two empty entries also count as a match and close the dialog with OK. The watcher here only
    // counts boxes, and its count must stay zero.
    for (const QString& typed : {QStringLiteral("secret1"), QString()}) {
        TChangePasswordDlg dialog;
        dialog.show();
        dialog.NewPassword->setText(typed);
        dialog.AcnPassword->setText(typed);
        TModalWatcher<TMessageDlg> boxes([](TMessageDlg* box) { box->done(mrOk); });
        dialog.OKBtn->click();
        EXPECT_EQ(boxes.count, 0);
        EXPECT_EQ(dialog.result(), mrOk);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ChangePasswordDlg, RunReturnsTheChangeOnOkOnly) {
    // AnswerNextModal fills in and clicks the dialog that RunChangePasswordDialog then opens
    // modally.
    AnswerNextModal<TChangePasswordDlg>([](TChangePasswordDlg* dialog) {
        dialog->rgSelectItems[1]->click();
        dialog->NewPassword->setText(QStringLiteral("ab"));
        dialog->AcnPassword->setText(QStringLiteral("ab"));
        dialog->OKBtn->click();
    });
    const std::optional<TPasswordChange> change = RunChangePasswordDialog(nullptr);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->newPassword, "ab      ");
    EXPECT_EQ(change->kind, 1);

    // Matching entries do not matter on Cancel: the result is empty.
    AnswerNextModal<TChangePasswordDlg>([](TChangePasswordDlg* dialog) {
        dialog->NewPassword->setText(QStringLiteral("ab"));
        dialog->AcnPassword->setText(QStringLiteral("ab"));
        dialog->CancelBtn->click();
    });
    EXPECT_FALSE(RunChangePasswordDialog(nullptr).has_value());
}

} // namespace
