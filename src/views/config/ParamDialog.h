#pragma once
// The parameter dialog: edits one entry of the selected parameter list by hand, function code
// and argument bytes, naming the entry from the parameter catalogue as it is typed.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the catalogue says about a parameter text: row r > 0 matches, -r only its P byte, 0
// nothing; with the row's name and format text ("F=4, P=42, O=-1…-64, T=0, U=0").
struct TParamDescription {
    int row = 0;
    QString name;
    QString format;
};

class TParamDialog : public QDialog {
    Q_OBJECT
public:
    using TDescribe = std::function<TParamDescription(const QString& text)>;

    TParamDialog(TDescribe describe, QWidget* owner);

    // Rebuilds "F=<function>, P=<arguments>" and names it in DescrEdit and ParamEdit's hint.
    void FuncEditChange();
    // Checks and normalises the argument items; closes with OK only when all are valid.
    void OKBtnClick();

    // The argument items joined by ", ", or false when an item lies outside -127..255 (an
    // empty last item ends the list; any other text that is not a number counts as 999).
    static bool NormaliseArguments(const QString& text, QString& normalised);

    QLineEdit* DescrEdit = nullptr;
    QLabel* FuncLabel = nullptr;
    QSpinBox* FuncEdit = nullptr;   // the edit and its up-down buttons are one control here
    QSpinBox* FuncUpDown = nullptr; // same control as FuncEdit
    QLabel* ParamLabel = nullptr;
    QLineEdit* ParamEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TDescribe describe;
};
