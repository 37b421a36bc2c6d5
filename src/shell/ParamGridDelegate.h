#pragma once
// Cell painter shared by the two parameter grids. The grids keep their heading in row 0, as a
// fixed row of the grid itself (the table's own header is hidden), so row numbers match the
// module's list positions: row 1 is the first parameter.

#include <QStyledItemDelegate>

class TParamGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TParamGridDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Paints one cell the way both parameter grids and the archive grids' neighbours expect:
// heading row bold on the fixed colour, selected cells highlighted, odd rows the grid's colour,
// even rows the tooltip colour, silver right and bottom edges.
void SelParamStringGridDrawCell(QPainter* painter, const QRect& rect, const QString& text,
                                int row, bool selected, const QFont& gridFont,
                                const QPalette& palette);
