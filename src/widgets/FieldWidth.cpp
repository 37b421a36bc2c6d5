#include "widgets/FieldWidth.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

int EditWidthForText(const QLineEdit* edit, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, 1000, edit->height());
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // The frame's share of the width, the text margins, and the 2 pixels QLineEdit keeps free
    // on either side of its text, plus one for the cursor.
    const int overhead = option.rect.width() - contents.width() + margins.left() + margins.right();
    return edit->fontMetrics().horizontalAdvance(text) + overhead + 5;
}

void WidenToFit(QLineEdit* edit, const QStringList& samples) {
    int width = std::max(edit->minimumWidth(), EditWidthForText(edit, edit->text()));
    for (const QString& sample : samples)
        width = std::max(width, EditWidthForText(edit, sample));
    if (width != edit->minimumWidth() || width != edit->maximumWidth()) edit->setFixedWidth(width);
}
