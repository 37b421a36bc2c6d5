#pragma once
// The password change dialog behind the main window's password button: which of the module's
// two passwords to replace and the new one, typed twice.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChangePasswordDlg(QWidget* owner = nullptr);

    void ApplyTexts();
    // The selected password: 0 main, 1 additional.
    int SelectedKind() const;
    QString NewPasswordText() const;

    // OK: closes with mrOk when both entries agree; otherwise shows the error box, empties
    // both edits and puts the focus back into the first.
    void OKBtnClick();
    // The attention text shows exactly while the additional password is selected.
    void rgSelectClick();
    void reject() override;

    QGroupBox* rgSelect = nullptr;
    std::array<QRadioButton*, 2> rgSelectItems{};
    QButtonGroup* rgSelectGroup = nullptr;
    QLabel* NewLabel = nullptr;
    QLineEdit* NewPassword = nullptr;
    QLabel* ConfirmLabel = nullptr;
    QLineEdit* AcnPassword = nullptr;
    QLabel* CommentLabel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

struct TPasswordChange {
    std::string newPassword; // 8-bit text, exactly 8 characters (padded with blanks)
    uint8_t kind = 0;        // 0 main, 1 additional
};

// What an accepted dialog asks for: its new password as 8-bit text padded to 8 characters and
// the selected password kind.
TPasswordChange PasswordChangeOf(const TChangePasswordDlg& dialog);

// The password button's dialog: shows it modally (scaled, centred on owner or the main window);
// on OK returns the change for the main window to store before it runs the password change
// operation; on Cancel nothing.
std::optional<TPasswordChange> RunChangePasswordDialog(QWidget* owner);
