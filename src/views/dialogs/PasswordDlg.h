#pragma once
// The password prompt that Login shows when the module refuses the default password.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* owner = nullptr);

    void ApplyTexts();
    // Puts the prompt into the label; the dialog grows beyond its design size only as far as
    // a long prompt needs.
    void SetPrompt(const QString& text);
    void reject() override;

    QLabel* PasswordLabel = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitToContents();
};

struct TPasswordPromptAnswer {
    int result = 0;   // mrOk or mrCancel
    QString password; // the typed text as it stands, also after Cancel
};

// Shows the prompt modally (scaled, centred on owner or else the main window) with promptText
// as its label and returns the answer.
TPasswordPromptAnswer RunPasswordPrompt(QWidget* owner, const QString& promptText);
