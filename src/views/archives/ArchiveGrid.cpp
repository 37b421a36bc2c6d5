/*
 * Builds and serves the archive grids. Each grid is a QTableWidget whose hidden row 0 holds the
 * headings, with a TArchiveGridHeader showing those headings above the scrolled rows. The delegate
 * and the header both paint through sgAccMonthDrawCell. A TArchiveGridHints filter on both
 * viewports shows a cell's full text when its column is too narrow. SetCellText keeps row 0 and
 * the header items in step, ResetArchiveGrid and ArchiveRecordRow manage the data rows, and the
 * width helpers fit columns to their text.
 */
#include "views/archives/ArchiveGrid.h"

#include "widgets/GridScrolling.h"
#include "widgets/ParamGridDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>
#include <algorithm>

namespace {

// Unscaled data row height in pixels; the header's sizeHint reads the actual row height back.
constexpr int kRowHeight = 16;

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
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    sgAccMonthDrawCell(painter, option.rect, index.data(Qt::DisplayRole).toString(), index.row(),
                       index.column(), selected, option.font, option.palette);
}

TArchiveGridHeader::TArchiveGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Bold only: the size follows the grid's font through every scale step.
    QFont bold;
    bold.setBold(true);
    setFont(bold);
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // The marker column is narrower than a header section's usual minimum.
    setMinimumSectionSize(0);
}

QSize TArchiveGridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // One row high: the height of the grid's data rows, which follows the scale step.
    const auto* grid = qobject_cast<const QTableView*>(parentWidget());
    // Takes the last data row's height, or 0 when there are no rows or the parent is not a table
    // view; the bold font's height is the floor.
    const int rows = grid != nullptr ? grid->model()->rowCount() : 0;
    const int row = rows > 0 ? grid->rowHeight(rows - 1) : 0;
    size.setHeight(std::max(row, fontMetrics().height()));
    return size;
}

void TArchiveGridHeader::paintSection(QPainter* painter, const QRect& rect,
                                      int logicalIndex) const {
    const QString text = model()->headerData(logicalIndex, orientation()).toString();
    // Drawn as row 0, so the header looks like the grid's fixed bold row; column 0 also gets the
    // fixed colour, as in the body.
    sgAccMonthDrawCell(painter, rect, text, 0, logicalIndex, false, font(), palette());
}

QTableWidget* MakeArchiveGrid(QWidget* parent, int columns, const int* scale) {
    // Starts with two rows, row 0 for the headings and one empty data row, the same shape
    // ResetArchiveGrid restores.
    auto* grid = new QTableWidget(2, columns, parent);
    grid->setHorizontalHeader(new TArchiveGridHeader(grid));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScrollGridByPixel(grid);
    grid->setWordWrap(false);
    grid->setItemDelegate(new TArchiveGridDelegate(grid));
    // Every column gets its heading item and header item here, before any text is set.
    for (int column = 0; column < columns; ++column)
        SetCellText(grid, 0, column, QString());
    // Row 0 keeps the headings; the header shows them above the scrolled rows.
    grid->setRowHidden(0, true);
    ResetArchiveGrid(grid);
    grid->viewport()->setMouseTracking(true);
    grid->horizontalHeader()->viewport()->setMouseTracking(true);
    // The hints object is parented to the grid and filters both viewports; mouse tracking on both
    // makes moves arrive with no button held.
    auto* hints = new TArchiveGridHints(grid, scale);
    grid->viewport()->installEventFilter(hints);
    grid->horizontalHeader()->viewport()->installEventFilter(hints);
    return grid;
}

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = NewItem(row == 0);
        grid->setItem(row, column, item);
    }
    item->setText(text);
    if (row != 0) return;
    // The header shows the heading row above the scrolled rows.
    QTableWidgetItem* heading = grid->horizontalHeaderItem(column);
    if (!heading) {
        heading = new QTableWidgetItem;
        grid->setHorizontalHeaderItem(column, heading);
    }
    heading->setText(text);
}

void ResetArchiveGrid(QTableWidget* grid) {
    // Cutting the row count to 2 deletes every record row; row 0 keeps its headings and row 1 is
    // emptied.
    grid->setRowCount(2);
    for (int column = 0; column < grid->columnCount(); ++column)
        SetCellText(grid, 1, column, QString());
}

int ArchiveRecordRow(QTableWidget* grid, int count) {
    // count is the 1-based record number, and the returned row is always the last one. With 2
    // rows, record 1 reuses row 1, record 2 adds row 2, and record 3 adds row 3. Columns 1 onward
    // are emptied and column 0 is left as it stands.
    if (count >= grid->rowCount()) grid->setRowCount(grid->rowCount() + 1);
    const int row = grid->rowCount() - 1;
    for (int column = 1; column < grid->columnCount(); ++column)
        SetCellText(grid, row, column, QString());
    return row;
}

int ColumnTextWidth(const QTableWidget* grid, int column) {
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics headingMetrics(bold);
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, column);
        if (!item || item->text().isEmpty()) continue;
        // Row 0 is measured in bold, matching how the heading is painted.
        widest =
            std::max(widest, (row == 0 ? headingMetrics : metrics).horizontalAdvance(item->text()));
    }
    // Cells are drawn 2 pixels in from their left edge, and end in a double line.
    return widest > 0 ? widest + 6 : 0;
}

void SetFittingColumnWidth(QTableWidget* grid, int column, int width) {
    // Never narrower than the text: a wanted width of 40 with text needing 66 gives 66.
    grid->setColumnWidth(column, std::max(width, ColumnTextWidth(grid, column)));
}

bool CellNeedsHint(int columnWidth, int textWidth, int scale) {
    // The margin shrinks as scale grows: at scale 15 a column needs the text width plus 100 pixels
    // to go without a hint. A scale of 0 or below counts as 1.
    return columnWidth < textWidth + 1500 / std::max(1, scale);
}

TArchiveGridHints::TArchiveGridHints(QTableWidget* grid, const int* scale)
    : QObject(grid), grid(grid), viewport(grid->viewport()),
      headerViewport(grid->horizontalHeader()->viewport()), scale(scale) {}

bool TArchiveGridHints::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport || watched == headerViewport) {
        if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            sgEventStateMouseMove(move->position().toPoint(), move->globalPosition().toPoint(),
                                  watched == headerViewport);
        } else if (event->type() == QEvent::Leave) {
            grid->setToolTip(QString());
            QToolTip::hideText();
        } else if (event->type() == QEvent::ToolTip) {
            // Hints come from mouse moves only.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TArchiveGridHints::sgEventStateMouseMove(const QPoint& position, const QPoint& globalPosition,
                                              bool heading) {
    // -1 marks no cell; over the header the row is 0, because the header shows the heading row.
    int row = -1;
    int column = -1;
    if (heading) {
        row = 0;
        column = grid->horizontalHeader()->logicalIndexAt(position);
    } else if (const QModelIndex index = grid->indexAt(position); index.isValid()) {
        row = index.row();
        column = index.column();
    }
    QString text;
    if (row >= 0 && column >= 0) {
        const QString cell = CellText(grid, row, column);
        QFont font = grid->font();
        if (row == 0) font.setBold(true);
        const int width = QFontMetrics(font).horizontalAdvance(cell);
        // Only a non-empty cell that does not fit with the scale margin gets a hint; otherwise
        // text stays empty, and any hint already shown is hidden below.
        if (!cell.isEmpty() && CellNeedsHint(grid->columnWidth(column), width, *scale)) text = cell;
    }
    grid->setToolTip(text);
    // Qt hides the text once the cursor leaves this widget, so it must be the viewport the mouse
    // is over.
    QWidget* shownOn = heading ? grid->horizontalHeader()->viewport() : grid->viewport();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, text, shownOn);
}

void TSubPageTabBar::SetTabWidth(int width) {
    if (width == tabWidth) return;
    tabWidth = width;
    // The bar caches its tab sizes; setting the elide mode lays the tabs out again.
    setElideMode(elideMode());
}

QSize TSubPageTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    // A width of 0 keeps the style's width; otherwise every tab gets the same set width and keeps
    // its own height.
    if (tabWidth > 0) size.setWidth(tabWidth);
    return size;
}

TSubPageControl::TSubPageControl(QWidget* parent) : QTabWidget(parent), tabs(new TSubPageTabBar) {
    // The tab bar must be set before any tab is added; the subclassed bar supplies the set tab
    // width.
    setTabBar(tabs);
}
