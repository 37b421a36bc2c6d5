#pragma once
// The values two configurations hold differently, one row each: the value's configuration-file
// key and its text on either side, under a line that says what was compared.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

class TDifferencesDlg : public QDialog {
    Q_OBJECT
public:
    // `headers`: the key column's caption and the two sides'; each row: key, one side's text,
    // the other's (secrets already masked).
    TDifferencesDlg(QWidget* owner, const QString& caption, const QString& text,
                    const QStringList& headers, const QList<QStringList>& rows);

    QLabel* Label;
    QTableWidget* Grid;
    QPushButton* OkBtn;
};

// Shows the list modally over the main window.
void ShowDifferences(const QString& caption, const QString& text, const QStringList& headers,
                     const QList<QStringList>& rows);
