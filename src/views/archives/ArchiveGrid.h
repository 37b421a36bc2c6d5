#pragma once
// The look and the cell hints shared by the five archive grids. A grid is a QTableWidget whose
// headings are row 0, kept hidden as the parameter grids keep theirs, so data rows start at 1;
// the table's horizontal header shows the same texts in the look of the grid's fixed row and
// stays in place while the rows scroll.

#include <QHeaderView>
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

// The heading above an archive grid's rows, painted as the grid's fixed bold row and as high
// as a data row.
class TArchiveGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TArchiveGridHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// A grid of `columns` columns with the heading row and one empty data row, the archive look,
// and the cell hints (sized by the scale step `*scale`, which must outlive the grid).
QTableWidget* MakeArchiveGrid(QWidget* parent, int columns, const int* scale);

QString CellText(const QTableWidget* grid, int row, int column);
// Row 0 is the heading row: its texts also go to the header.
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
    // `position` in the viewport of the data rows, or of the heading.
    void sgEventStateMouseMove(const QPoint& position, const QPoint& globalPosition, bool heading);

    QTableWidget* grid;
    // Kept apart from the grid: the viewports' last events (Destroy) arrive while the grid is
    // already half destroyed and must not be asked for its viewport or header.
    QObject* viewport;
    QObject* headerViewport;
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
