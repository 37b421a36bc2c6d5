#pragma once
// The about box: the program's emblem, description and version, a notice and the maker's web
// address; a click on the address or the emblem opens it in the browser.

#include <QDialog>

class QLabel;
class QPushButton;
class TClickLabel;

class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    // The caller scales the box by the main window's scale (ScaleWidgetTree) before showing it.
    explicit TAboutDialog(QWidget* owner);

    // Enter and Esc both close the box as OK.
    void reject() override;

private:
    void UrlLabelClick();

    TClickLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* NoticeLabel;
    TClickLabel* UrlLabel;
    QPushButton* EnterBtn;
};

// "<version word> <file version>  (build on <build date>)"; the build date has the compiler's
// form, such as "Mar  6 2026".
QString BuildVersionLine(const QString& versionWord, const QString& fileVersion,
                         const QString& buildDate);

// The program's emblem.
QPixmap MakeEmblem(int size);
