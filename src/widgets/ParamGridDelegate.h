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

// The string-grid cell look shared by the parameter and archive grids: fixed cells on the
// button colour with a second inner edge, selected cells highlighted with white text, odd rows
// the grid's colour and even rows the tooltip colour, silver right and bottom edges.
void PaintStringGridCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                         bool fixed, bool bold, bool selected, const QFont& gridFont,
                         const QPalette& palette);

// The parameter grids: row 0 is the fixed, bold heading row.
void SelParamStringGridDrawCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                                bool selected, const QFont& gridFont, const QPalette& palette);
