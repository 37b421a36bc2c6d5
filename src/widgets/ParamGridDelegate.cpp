/*
 * Paints string-grid cells by hand: a background chosen by fixed, selected and row parity,
 * left-aligned text centred vertically, and silver lines on the right and bottom edges. The
 * delegate sends each parameter-grid cell through SelParamStringGridDrawCell, which makes row 0
 * the fixed, bold heading.
 */
#include "widgets/ParamGridDelegate.h"

#include <QPainter>

TParamGridDelegate::TParamGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TParamGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Row 0 is the heading, so it never shows as selected even when the view has it selected.
    const bool selected = (option.state & QStyle::State_Selected) && index.row() > 0;
    SelParamStringGridDrawCell(painter, option.rect, index.data(Qt::DisplayRole).toString(),
                               index.row(), selected, option.font, option.palette);
}

void SelParamStringGridDrawCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                                bool selected, const QFont& gridFont, const QPalette& palette) {
    PaintStringGridCell(painter, rect, text, row, row == 0, row == 0, selected, gridFont, palette);
}

void PaintStringGridCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                         bool fixed, bool bold, bool selected, const QFont& gridFont,
                         const QPalette& palette) {
    painter->save();
    QFont font = gridFont;
    font.setBold(bold);
    QColor background;
    QColor textColour = palette.color(QPalette::Text);
    // Fixed wins over selected, and selected wins over the row colours. Row 1 is the first odd
    // row, so the data rows start on the Base colour.
    if (fixed) {
        background = palette.color(QPalette::Button);
    } else if (selected) {
        background = palette.color(QPalette::Highlight);
        textColour = Qt::white;
    } else if (row % 2 == 1) {
        background = palette.color(QPalette::Base);
    } else {
        background = palette.color(QPalette::ToolTipBase);
    }
    painter->fillRect(rect, background);
    painter->setFont(font);
    painter->setPen(textColour);
    const QFontMetrics metrics(font);
    // Centres the font's line height in the cell, with the baseline one ascent below that top. For
    // example, a 20 px cell and a 14 px font give dy 3.
    const int dy = (rect.height() - metrics.height()) / 2;
    painter->drawText(QPoint(rect.left() + 2, rect.top() + dy + metrics.ascent()), text);

    painter->setPen(QColor(0xC0, 0xC0, 0xC0));
    painter->drawLine(rect.right(), rect.top() + 1, rect.right(), rect.bottom() - 1);
    painter->drawLine(rect.left() + 1, rect.bottom(), rect.right() - 1, rect.bottom());
    if (fixed) {
        painter->drawLine(rect.right() - 1, rect.top() + 2, rect.right() - 1, rect.bottom() - 2);
        painter->drawLine(rect.left() + 2, rect.bottom() - 1, rect.right() - 2, rect.bottom() - 1);
    }
    painter->restore();
}
