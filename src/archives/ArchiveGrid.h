#pragma once
// The look and the cell hints shared by the five archive grids. A grid is a QTableWidget whose
// heading is row 0, a fixed row of the grid itself (the table's own headers are hidden), as the
// parameter grids have it; data rows start at 1, so reports read row 0 as the headings.

#include <QObject>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>

class QTableWidget;

// Paints one cell: heading row bold; heading row and column 0 on the fixed colour with a second
// silver line inside the right and bottom edges; a selected cell highlighted with white text;
// odd data rows on the grid's colour and even ones on the tooltip colour.
void sgAccMonthDrawCell(QPainter* painter, const QRect& rect, const QString& text, int row,
                        int column, bool selected, const QFont& gridFont, const QPalette& palette);

class TArchiveGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TArchiveGridDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A grid of `columns` columns with the heading row and one empty data row, the archive look,
// and the cell hints (sized by the scale step `*scale`, which must outlive the grid).
QTableWidget* MakeArchiveGrid(QWidget* parent, int columns, const int* scale);

QString CellText(const QTableWidget* grid, int row, int column);
void SetCellText(QTableWidget* grid, int row, int column, const QString& text);
// Cuts the grid back to the heading and one data row, and empties that row.
void ResetArchiveGrid(QTableWidget* grid);
// The row for the k-th record read (k >= 1): a new last row once k reaches the row count.
// Columns 1 and up of the row are emptied.
int ArchiveRecordRow(QTableWidget* grid, int count);

// The width a column needs for its widest text, the heading (bold) included.
int ColumnTextWidth(const QTableWidget* grid, int column);
// Sets the column to `width`, or wider where its widest text needs more.
void SetFittingColumnWidth(QTableWidget* grid, int column, int width);

// True when a cell needs its text as a hint: the column is narrower than the text width plus
// 1500 / scale pixels.
bool CellNeedsHint(int columnWidth, int textWidth, int scale);

// Shows a cell's full text at the cursor while the mouse is over a cell too narrow for it
// (sgEventStateMouseMove); elsewhere the grid has no hint.
class TArchiveGridHints : public QObject {
    Q_OBJECT
public:
    TArchiveGridHints(QTableWidget* grid, const int* scale);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sgEventStateMouseMove(const QPoint& position, const QPoint& globalPosition);

    QTableWidget* grid;
    // Kept apart from the grid: the viewport's last events (Destroy) arrive while the grid is
    // already half destroyed and must not be asked for its viewport.
    QObject* viewport;
    const int* scale;
};

// The sub-page control of the Accumulations and Events tabs, with tabs of one set width.
class TSubPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TSubPageTabBar(QWidget* parent = nullptr) : QTabBar(parent) {}
    void SetTabWidth(int width);
    int TabWidth() const { return tabWidth; }

protected:
    QSize tabSizeHint(int index) const override;

private:
    int tabWidth = 0; // 0: the style's own width
};

class TSubPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TSubPageControl(QWidget* parent = nullptr);
    TSubPageTabBar* SubTabBar() const { return tabs; }

private:
    TSubPageTabBar* tabs;
};
