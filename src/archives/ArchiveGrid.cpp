/*
 * Builds the archive grids and serves their cells. MakeArchiveGrid creates a QTableWidget with
 * hidden headers, fixed rows, whole-row single selection and no editing, then adds heading items
 * in row 0. It attaches two objects owned by the grid: a TArchiveGridDelegate that paints each
 * cell through sgAccMonthDrawCell, and a TArchiveGridHints filter on the viewport that shows a
 * cell's text as a tooltip when its column is too narrow. CellText and SetCellText create items on
 * demand, so row 0 items are never selectable. ResetArchiveGrid and ArchiveRecordRow manage the
 * data rows as records arrive, and the sub-page tab bar at the end gives all of its tabs one
 * width.
 */
#include "ArchiveGrid.h"

#include "ParamGridDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>
#include <algorithm>

namespace {

// Height of every row, the heading included; it is the vertical header's default section size, and
// that header is fixed so the user cannot resize rows.
constexpr int kRowHeight = 16;

// Heading items are enabled but not selectable, so whole-row selection never highlights row 0;
// data items are selectable.
QTableWidgetItem* NewItem(bool heading) {
    auto* item = new QTableWidgetItem;
    item->setFlags(heading ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

void sgAccMonthDrawCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                        int column, bool selected, const QFont& gridFont, const QPalette& palette) {
    // The heading row and the first column are fixed; only the heading is bold.
    PaintStringGridCell(painter, rect, text, row, row == 0 || column == 0, row == 0, selected,
                        gridFont, palette);
}

TArchiveGridDelegate::TArchiveGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TArchiveGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // With SelectRows, every cell of the chosen data row reports State_Selected, so the whole row
    // is drawn highlighted.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The bold heading comes from the painting function, which gets the row and column; the font
    // and palette are the view's own.
    sgAccMonthDrawCell(painter, option.rect, index.data(Qt::DisplayRole).toString(), index.row(),
                       index.column(), selected, option.font, option.palette);
}

QTableWidget* MakeArchiveGrid(QWidget* parent, int columns, const int* scale) {
    // Row 0 is the heading and row 1 the first, empty, data row.
    auto* grid = new QTableWidget(2, columns, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The marker column is narrower than a header section's usual minimum.
    grid->horizontalHeader()->setMinimumSectionSize(0);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setWordWrap(false);
    // The delegate's parent is the grid, so it is deleted with the grid.
    grid->setItemDelegate(new TArchiveGridDelegate(grid));
    // Row 0 gets its non-selectable heading items here; ResetArchiveGrid then creates the row 1
    // items through SetCellText.
    for (int column = 0; column < columns; ++column)
        grid->setItem(0, column, NewItem(true));
    ResetArchiveGrid(grid);
    // Without mouse tracking the viewport would get MouseMove only while a button is held, and
    // hints would not follow the cursor.
    grid->viewport()->setMouseTracking(true);
    // The filter reads `*scale` on each move, so a changed scale takes effect without rebuilding
    // the grid.
    grid->viewport()->installEventFilter(new TArchiveGridHints(grid, scale));
    return grid;
}

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell that was never written has no item and reads as an empty string.
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        // The flags are chosen by the row: an item made for row 0 is a heading.
        item = NewItem(row == 0);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

void ResetArchiveGrid(QTableWidget* grid) {
    // Setting the row count to 2 drops every row from 2 on, with its items; the heading in row 0
    // is kept.
    grid->setRowCount(2);
    for (int column = 0; column < grid->columnCount(); ++column)
        SetCellText(grid, 1, column, QString());
}

int ArchiveRecordRow(QTableWidget* grid, int count) {
    // Traced from a reset grid with 2 rows: count 1 gives row 1 with no new row; count 2 meets 2
    // >= 2, so the grid grows to 3 rows and row 2 is returned. Record k therefore lands on row k.
    if (count >= grid->rowCount()) grid->setRowCount(grid->rowCount() + 1);
    const int row = grid->rowCount() - 1;
    // Starting at column 1 leaves column 0 of the reused row as it was.
    for (int column = 1; column < grid->columnCount(); ++column)
        SetCellText(grid, row, column, QString());
    return row;
}

int ColumnTextWidth(const QTableWidget* grid, int column) {
    QFont bold = grid->font();
    bold.setBold(true);
    // The heading is measured in bold, as the delegate paints it, so a fitted column does not cut
    // it short.
    const QFontMetrics headingMetrics(bold);
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, column);
        // Missing and empty cells add nothing; a column with no text at all returns 0.
        if (!item || item->text().isEmpty()) continue;
        widest =
            std::max(widest, (row == 0 ? headingMetrics : metrics).horizontalAdvance(item->text()));
    }
    // Cells are drawn 2 pixels in from their left edge, and end in a double line.
    return widest > 0 ? widest + 6 : 0;
}

void SetFittingColumnWidth(QTableWidget* grid, int column, int width) {
    // For example, a requested width of 60 with a widest text of 80 pixels sets 80 + 6 = 86.
    grid->setColumnWidth(column, std::max(width, ColumnTextWidth(grid, column)));
}

bool CellNeedsHint(int columnWidth, int textWidth, int scale) {
    // Example: at scale 10 the margin is 150, so a 240-pixel column holding 100-pixel text needs a
    // hint (240 < 250). A scale of 0 or below counts as 1, which gives a 1500-pixel margin.
    return columnWidth < textWidth + 1500 / std::max(1, scale);
}

TArchiveGridHints::TArchiveGridHints(QTableWidget* grid, const int* scale)
    : QObject(grid), grid(grid), viewport(grid->viewport()), scale(scale) {}

bool TArchiveGridHints::eventFilter(QObject* watched, QEvent* event) {
    // Only viewport events are handled here; every other object's events pass through untouched.
    if (watched == viewport) {
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            sgEventStateMouseMove(move->position().toPoint(), move->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave) {
            grid->setToolTip(QString());
            // Leaving the viewport clears the hint, so a stale tooltip cannot linger outside the
            // grid.
            QToolTip::hideText();
        } else if (event->type() == QEvent::ToolTip) {
            // Hints come from mouse moves only.
            return true;
        }
    }
    // Mouse moves and leaves still reach the viewport; only ToolTip events are swallowed above.
    return QObject::eventFilter(watched, event);
}

void TArchiveGridHints::sgEventStateMouseMove(const QPoint& position,
                                              const QPoint& globalPosition) {
    // The position is in viewport coordinates, which is what indexAt expects; outside any cell the
    // index is invalid and the hint is cleared.
    const QModelIndex index = grid->indexAt(position);
    QString text;
    if (index.isValid()) {
        const QString cell = CellText(grid, index.row(), index.column());
        QFont font = grid->font();
        // The heading is measured bold, matching how it is painted, as in ColumnTextWidth.
        if (index.row() == 0) font.setBold(true);
        const int width = QFontMetrics(font).horizontalAdvance(cell);
        // An empty cell never gets a hint, however narrow its column.
        if (!cell.isEmpty() && CellNeedsHint(grid->columnWidth(index.column()), width, *scale))
            text = cell;
    }
    // An empty string clears the grid's tooltip when the cursor moves to a cell that fits.
    grid->setToolTip(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, text, grid->viewport());
}

void TSubPageTabBar::SetTabWidth(int width) {
    // An unchanged width returns early, so a resize that keeps the width does not lay out the tabs
    // again.
    if (width == tabWidth) return;
    tabWidth = width;
    // The bar caches its tab sizes; setting the elide mode lays the tabs out again.
    setElideMode(elideMode());
}

QSize TSubPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    // A width of 0 or below keeps the size the style computes.
    if (tabWidth > 0) size.setWidth(tabWidth);
    return size;
}

// The bar is created without a parent; setTabBar makes it the tab widget's own.
TSubPageControl::TSubPageControl(QWidget* parent) : QTabWidget(parent), tabs(new TSubPageTabBar) {
    setTabBar(tabs);
}
