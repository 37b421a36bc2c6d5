/*
 * A modal dialog for one parameter entry: a function spin box and a comma-separated argument edit,
 * with a read-only line naming the entry. Every change to either control calls FuncEditChange,
 * which rebuilds "F=n, P=args" and asks the describe callback for a catalogue match. OK normalises
 * the arguments and closes with mrOk only when every item lies in -127..255. The caller fills the
 * controls before exec and reads FuncUpDown and ParamEdit afterwards.
 */
#include "views/config/ParamDialog.h"

#include "widgets/DefaultTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace {

inline constexpr TextDef kParamFormCaption{"ParamForm/Caption", "Parameter changing"};
inline constexpr TextDef kParamFormFuncLabelCaption{"ParamForm/FuncLabelCaption", "Function"};
inline constexpr TextDef kParamFormFuncEditHint{"ParamForm/FuncEditHint", "Function"};
inline constexpr TextDef kParamFormParamLabelCaption{"ParamForm/ParamLabelCaption", "Parameter"};
inline constexpr TextDef kParamFormParamEditHint{"ParamForm/ParamEditHint", "Parameter"};

constexpr int kItemMin = -127;
constexpr int kItemMax = 255;
// This value lies outside -127..255, so an item that is not a number makes NormaliseArguments
// refuse the whole list.
constexpr int kItemDefault = 999;

// Parses in base 10, so "12a" or an empty item yields 999.
int ItemValue(const QString& item) {
    bool ok = false;
    const int value = item.toInt(&ok, 10);
    return ok ? value : kItemDefault;
}

} // namespace

TParamDialog::TParamDialog(TDescribe describe, QWidget* owner)
    : QDialog(owner), describe(std::move(describe)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    DescrEdit = new QLineEdit(this);
    DescrEdit->setReadOnly(true);
    QPalette grey = DescrEdit->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Button));
    DescrEdit->setPalette(grey);
    FuncLabel = new QLabel(this);
    FuncEdit = new QSpinBox(this);
    FuncEdit->setRange(0, 255);
    FuncEdit->setValue(4);
    // FuncUpDown is the same spin box under a second name; callers use either.
    FuncUpDown = FuncEdit;
    ParamLabel = new QLabel(this);
    ParamEdit = new QLineEdit(QStringLiteral("0, 0, 0, 0"), this);
    OKBtn = new QPushButton(this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    FuncLabel->setBuddy(FuncEdit);
    ParamLabel->setBuddy(ParamEdit);

    auto* fields = new QGridLayout;
    fields->addWidget(FuncLabel, 0, 0);
    fields->addWidget(FuncEdit, 0, 1);
    fields->addWidget(ParamLabel, 1, 0);
    fields->addWidget(ParamEdit, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DescrEdit);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    setWindowTitle(Tr(kParamFormCaption));
    FuncLabel->setText(TrColon(kParamFormFuncLabelCaption));
    const QString funcHint = Tr(kParamFormFuncEditHint) + QStringLiteral(": F=3,4");
    FuncEdit->setToolTip(funcHint);
    ParamLabel->setText(TrColon(kParamFormParamLabelCaption));
    ParamEdit->setToolTip(Tr(kParamFormParamEditHint));
    OKBtn->setText(Tr(kCommonBtnOKText));
    CancelBtn->setText(Tr(kCommonBtnCancelText));
    setMinimumWidth(360);

    connect(FuncEdit, &QSpinBox::valueChanged, this, [this] { FuncEditChange(); });
    connect(ParamEdit, &QLineEdit::textChanged, this, [this] { FuncEditChange(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Cancel closes with mrCancel and leaves the edits as typed.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TParamDialog::FuncEditChange() {
    const int function = FuncUpDown->value();
    const QString text = QStringLiteral("F=") + QString::number(function) + QStringLiteral(", P=") +
                         ParamEdit->text();
    const QString hint = Tr(kParamFormParamEditHint);
    DescrEdit->setText(QStringLiteral("???"));
    ParamEdit->setToolTip(hint + QStringLiteral(": ???"));
    if (function != 3 && function != 4 && function != 16) return;
    // With no describe callback, the default description has row 0, so the placeholders remain.
    const TParamDescription found = describe ? describe(text) : TParamDescription{};
    if (found.row == 0) return;
    // A negative row matches only the P byte, and its name gets a "? " prefix.
    DescrEdit->setText(found.row > 0 ? found.name : QStringLiteral("? ") + found.name);
    // The hint shows the format from "P=" onward: "F=4, P=42, O=-1…-64, T=0, U=0" gives "P=42,
    // O=-1…-64, T=0, U=0".
    const auto p = found.format.indexOf(QStringLiteral("P="));
    ParamEdit->setToolTip(hint + QStringLiteral(": ") + (p >= 0 ? found.format.mid(p) : QString()));
}

bool TParamDialog::NormaliseArguments(const QString& text, QString& normalised) {
    const QStringList items = text.split(u',');
    QStringList values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        // Only a trailing empty item is skipped, so "1, 2," gives "1, 2" and an empty text gives
        // an empty list. An empty item anywhere else parses as 999 and fails.
        if (item.isEmpty() && i == items.size() - 1) break;
        const int value = ItemValue(item);
        // For example, " 7 , -3" normalises to "7, -3", while "-5, 300" is refused because 300
        // exceeds 255.
        if (value < kItemMin || value > kItemMax) return false;
        values << QString::number(value);
    }
    normalised = values.join(QStringLiteral(", "));
    return true;
}

void TParamDialog::OKBtnClick() {
    QString normalised;
    if (!NormaliseArguments(ParamEdit->text(), normalised)) {
        ShowMessageBox(Tr(kCommonErrorText), Tr(kCommonInvalidParameterText), mkMessage);
        return;
    }
    // The normalised text is written back before closing, because the caller reads the result from
    // ParamEdit.
    ParamEdit->setText(normalised);
    done(mrOk);
}
