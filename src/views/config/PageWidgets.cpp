#include "views/config/PageWidgets.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cstring>

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit->setPalette(palette);
    }
    return edit;
}

void SetDigitsOnly(QLineEdit* edit, int maxLength) {
    const QString pattern =
        maxLength > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxLength) : QStringLiteral("[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

void LimitTyping(QLineEdit* edit, int maxLength) {
    const QString pattern = QStringLiteral(".{0,%1}").arg(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

QPushButton* AddWriteBar(QBoxLayout* layout, QWidget* page, QWidget*& bar, const char* buttonName) {
    auto* frame = new QFrame(page);
    frame->setObjectName(QString::fromLatin1(buttonName) + QStringLiteral("Panel"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 4, 6, 4);
    auto* button = new QPushButton(frame);
    button->setObjectName(QString::fromLatin1(buttonName));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setMinimumWidth(100);
    row->addStretch(1);
    row->addWidget(button);
    layout->addWidget(frame);
    bar = frame;
    return button;
}
