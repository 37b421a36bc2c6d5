/*
 * Builds the shared widgets of the configuration pages: named line edits, typing validators and
 * the bar that holds a page's Write button. Each maker parents what it creates to the widget it is
 * given, so Qt's object tree owns the result.
 */
#include "views/config/PageWidgets.h"

#include "widgets/TypingForms.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <cstring>

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        edit->setReadOnly(true);
        // A read-only edit takes the palette's button colour as its base, so it looks grey beside
        // the editable ones.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit->setPalette(palette);
    }
    return edit;
}

void SetDigitsOnly(QLineEdit* edit, int maxLength) {
    // The validator is parented to the edit, so it is deleted along with the edit.
    edit->setValidator(new TTypingValidator(IsDigits, maxLength, edit));
}

void LimitTyping(QLineEdit* edit, int maxLength) {
    edit->setValidator(new TTypingValidator(IsWithin, maxLength, edit));
}

// The frame is named after the button with "Panel" added, and `bar` receives that frame. The
// stretch ahead of the button pushes the button to the bar's right edge.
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
