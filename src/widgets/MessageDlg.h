#pragma once
// The program's own message box: sizes itself to its text, shows a picture chosen by its kind
// and caption, and offers OK (kind 0) or Yes and No (kind 4) with localised button texts.

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QShowEvent;

enum TMessageKind : int {
    mkMessage = 0,  // one OK button: result mrOk, also on Esc
    mkQuestion = 4, // Yes (mrYes) and No (mrNo, also on Esc)
    // Added to mkQuestion: No is the default button, so Enter answers No (for a question whose
    // Yes cannot be undone).
    mkDefaultNo = 0x100,
};

// Pictures of the box.
enum TMessagePicture : int {
    mpNone = -1,
    mpError = 2,
    mpInformation = 3,
    mpQuestion = 5,
};

// The picture area: the form's colour with the picture at its top left corner.
class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget* parent) : QWidget(parent) {}
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture;
};

class TMessageDlg : public QDialog {
    Q_OBJECT
public:
    // scale is the main window's scale step: the box is scaled by 100 / scale here, once.
    TMessageDlg(QWidget* owner, int kind, const QString& text, const QString& caption, int scale);

    int PictureIndex() const { return pictureIndex; }

    // Esc and the window's close button give the answer of the cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLabel* Label;
    TPictureBox* Image;
    QPushButton* YesBtn;
    QPushButton* NoBtn;
    int scale;
    int pictureIndex = mpNone;
    int yesResult = 0;
    int escResult = 0;
};

// Shows the box modally, owned by the main window at its scale (AppContext.h), and returns
// mrOk, mrYes or mrNo.
int ShowMessageBox(const QString& caption, const QString& text, int kind);
int ShowMessageBox(QWidget* owner, int scale, const QString& caption, const QString& text,
                   int kind);
