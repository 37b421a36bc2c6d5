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

// "<version word> <file version>  (<build word> <build date>)", the build word "build on" in
// English.
QString BuildVersionLine(const QString& versionWord, const QString& fileVersion,
                         const QString& buildDate,
                         const QString& buildWord = QStringLiteral("build on"));
// The compiler's build date ("Mar  6 2026") in a language's QDate format; as it is for an empty
// format.
QString LocalBuildDate(const QString& compilerDate, const QString& format);

// The program's emblem.
QPixmap MakeEmblem(int size);
