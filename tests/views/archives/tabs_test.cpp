// The archive tabs as widgets: opening state, texts, column widths, the record rows of the
// display steps, the cell hints and the grid painter.

#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "widgets/PageControl.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>

namespace {

using TabsTest = FormFixture;

// Checks the tabs as they are built, before any read: the monthly sub-tab is current with tag 2
// and the event summary with tag 1, and switching to the mask sheet gives tag 3, so ActiveTag
// follows the current sheet.
TEST_F(TabsTest, OpeningPagesTextsAndFlags) {
    TMainForm& f = Form();
    EXPECT_EQ(f.AccTab()->AccPageControl->currentWidget(), f.AccTab()->AccMonthTabSheet);
    EXPECT_EQ(f.AccTab()->ActiveTag(), 2);
    EXPECT_EQ(f.EventsTab()->EventPageControl->currentWidget(), f.EventsTab()->EventStateTabSheet);
    EXPECT_EQ(f.EventsTab()->ActiveTag(), 1);
    f.EventsTab()->EventPageControl->setCurrentWidget(f.EventsTab()->EventMaskTabSheet);
    EXPECT_EQ(f.EventsTab()->ActiveTag(), 3);

    EXPECT_EQ(f.AccTab()->AccPageControl->tabText(0), "Daily");
    EXPECT_EQ(f.EventsTab()->EventPageControl->tabText(1), "Archive");
    for (QCheckBox* box : {f.AccTab()->cbDailyWithWeight, f.AccTab()->cbMonthlyWithWeight,
                           f.AccTab()->cbYearlyWithWeight}) {
        EXPECT_EQ(box->text(), "With pulse weight");
        EXPECT_TRUE(box->isChecked());
    }
    // Each kind has its own box: unticking the yearly one turns WithWeight(3) off while kind 1,
    // the daily one, stays on.
    EXPECT_TRUE(f.AccTab()->WithWeight(3));
    f.AccTab()->cbYearlyWithWeight->setChecked(false);
    EXPECT_FALSE(f.AccTab()->WithWeight(3));
    EXPECT_TRUE(f.AccTab()->WithWeight(1));

    const QStringList accHeadings = {"Order", "Counter 1", "Counter 2", "Difference", "Time"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(CellText(f.AccTab()->sgAccYear, 0, c), accHeadings[c]);
    QTableWidget* state = f.EventsTab()->sgEventState;
    // Row 0 holds the headings and rows 1 to 28 the event kinds, which is why mask item i matches
    // state row i + 1.
    ASSERT_EQ(state->rowCount(), 29);
    ASSERT_EQ(state->columnCount(), 9);
    EXPECT_EQ(CellText(state, 0, 5), "Total,s");
    EXPECT_EQ(CellText(state, 1, 0), "Restart");
    EXPECT_EQ(CellText(state, 28, 0), "Manual restart");
    EXPECT_EQ(CellText(f.EventsTab()->sgEventArc, 0, 2), QString::fromUtf16(u"\u25CF"));
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(f.EventsTab()->lbEventMask->item(i)->text(), CellText(state, i + 1, 0));
    EXPECT_EQ(EventKindName(4), "Magnetic field");
    EXPECT_EQ(EventKindName(0), "???");
    EXPECT_EQ(EventKindName(29), "???");
    // Headings are not selectable, data cells are.
    EXPECT_FALSE(f.AccTab()->sgAccDay->item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(f.AccTab()->sgAccDay->item(1, 1)->flags() & Qt::ItemIsSelectable);
}

TEST_F(TabsTest, ColumnAndTabWidthsFollowThePanelAndTheScale) {
    TMainForm& f = Form();
    f.SetScale(100);
    // A shown tab recomputes its widths on every resize.
    f.show();
    f.PageControl->setCurrentWidget(f.AccTabSheet);
    QApplication::processEvents();
    // At scale 100 column 0 is 50 and the other four share what is left after 50 and 35 more.
    EXPECT_EQ(f.AccTab()->sgAccDay->columnWidth(0), 50);
    EXPECT_EQ(f.AccTab()->sgAccDay->columnWidth(1), (f.AccTab()->width() - 50 - 35) / 4);
    f.hide();

    // Calling AccPanelResize directly applies the widths while the form is hidden, with a known
    // width: (835 - 50 - 35) / 4 = 187.
    f.AccTab()->resize(835, 400);
    f.AccTab()->AccPanelResize();
    EXPECT_EQ(f.AccTab()->sgAccDay->columnWidth(0), 50);
    EXPECT_EQ(f.AccTab()->sgAccMonth->columnWidth(3), (835 - 50 - 35) / 4);
    // The sub-tab bar gives each of its three tabs a third of the panel less 15: 835 / 3 - 15 =
    // 263.
    EXPECT_EQ(f.AccTab()->AccPageControl->SubTabBar()->TabWidth(), 835 / 3 - 15);
    f.EventsTab()->resize(900, 400);
    f.EventsTab()->EventsPanelResize();
    EXPECT_EQ(f.EventsTab()->sgEventState->columnWidth(0), 150);
    // The summary's eight data columns share (900 - 150 - 35) / 8 = 89 each.
    EXPECT_EQ(f.EventsTab()->sgEventState->columnWidth(8), (900 - 150 - 35) / 8);
    // The set widths are minimums: a column is as wide as its heading needs (the narrow
    // marker column's), and the last takes the rest of the panel.
    QTableWidget* arc = f.EventsTab()->sgEventArc;
    EXPECT_EQ(arc->columnWidth(0), 50);
    EXPECT_EQ(arc->columnWidth(1), 125);
    EXPECT_EQ(arc->columnWidth(2), std::max(15, ColumnTextWidth(arc, 2)));
    EXPECT_EQ(arc->columnWidth(3), 50);
    const int used = arc->columnWidth(0) + arc->columnWidth(1) + arc->columnWidth(2) + 50;
    // The last archive column takes whatever the other four and the 35 leave, so its width depends
    // on the marker column's heading.
    EXPECT_EQ(arc->columnWidth(4), 900 - used - 35);
    f.SetScale(60);
    f.AccTab()->AccPanelResize();
    // Widths grow as the scale step falls: 50 at step 100 becomes 5000 / 60 = 83 at step 60.
    EXPECT_EQ(f.AccTab()->sgAccDay->columnWidth(0), 5000 / 60);
}

TEST_F(TabsTest, ColumnsWidenToTheirWidestTextAfterARead) {
    TMainForm& f = Form();
    f.EventsTab()->resize(900, 400);
    QTableWidget* arc = f.EventsTab()->sgEventArc;
    const QString longTime = QStringLiteral("28-02-2026 23:59:59 and a long remark");
    SetCellText(arc, 1, 1, longTime);
    // The long text is written before the resize because the resize measures the cells' texts as
    // well as the set minimums.
    f.EventsTab()->EventsPanelResize();
    // The date column takes the text, 2 pixels in from its edge, before its double line.
    EXPECT_GE(arc->columnWidth(1), QFontMetrics(arc->font()).horizontalAdvance(longTime) + 4);
    EXPECT_GT(arc->columnWidth(1), 125);
}

TEST_F(TabsTest, RecordRowsResetAndGrowOneByOne) {
    TAccumulationsTab& tab = *Form().AccTab();
    TReplyCopy record;
    record.bytes = {0, 3, 20, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1, 24, 9, 0, 0, 0};
    // Without weight the counters are shown as whole pulses.
    Form().session.recordWithWeight = false;
    const auto show = [&](int kind, int count) {
        Form().archiveSelector = kind;
        Form().Show(UiAccRecord, count, record);
    };
    // Each display step adds one row for record number count, so three records give the heading
    // plus three rows.
    show(1, 1);
    show(1, 2);
    show(1, 3);
    EXPECT_EQ(tab.sgAccDay->rowCount(), 4);
    EXPECT_EQ(CellText(tab.sgAccDay, 3, 0), "9");
    EXPECT_EQ(CellText(tab.sgAccDay, 3, 2), "3");
    // A count of 0 resets the grid to the heading row and one empty row, keeping the headings.
    show(1, 0);
    EXPECT_EQ(tab.sgAccDay->rowCount(), 2);
    EXPECT_EQ(CellText(tab.sgAccDay, 1, 0), "");
    EXPECT_EQ(CellText(tab.sgAccDay, 0, 0), "Order");
    // Kind 4 is no archive kind, so the daily grid stays as it was.
    show(4, 1); // no such kind: nothing
    EXPECT_EQ(CellText(tab.sgAccDay, 1, 0), "");
}

// The margin grows as the step falls: 15 at step 100 becomes 25 at step 60, which is 15 * 100 /
// 60, so a 40-wide text needs a 55-wide column at 100 and a 65-wide one at 60.
TEST(ArchiveGridHint, RuleComparesTheColumnWithTheTextPlusAMargin) {
    EXPECT_TRUE(CellNeedsHint(50, 40, 100));  // 40 + 15 > 50
    EXPECT_FALSE(CellNeedsHint(55, 40, 100)); // exactly fits
    EXPECT_TRUE(CellNeedsHint(60, 40, 60));   // 40 + 25 at scale 60
}

TEST_F(TabsTest, MouseOverATooNarrowCellShowsItsText) {
    QTableWidget* grid = Form().EventsTab()->sgEventArc;
    // The form is shown and the archive sheet made current so that visualRect and the viewport
    // mapping give real on-screen cells.
    Form().show();
    Form().PageControl->setCurrentWidget(Form().EventsTabSheet);
    Form().EventsTab()->EventPageControl->setCurrentWidget(Form().EventsTab()->EventArcTabSheet);
    SetCellText(grid, 1, 0, "123456789012345");
    SetCellText(grid, 1, 4, "Restart");
    QApplication::processEvents();

    auto moveTo = [grid](int row, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        const QPointF local = cell.center();
        QMouseEvent move(QEvent::MouseMove, local, grid->viewport()->mapToGlobal(local),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    };
    moveTo(1, 0);
    // The hint is set as the grid's tool tip, and a cell whose text fits clears it to empty.
    EXPECT_EQ(grid->toolTip(), "123456789012345");
    moveTo(1, 4);
    EXPECT_EQ(grid->toolTip(), "");
    // The heading above the rows hints the same way.
    SetCellText(grid, 0, 0, "A heading far too long");
    QHeaderView* heading = grid->horizontalHeader();
    // The point lies 5 pixels into section 0 and halfway down the heading; the heading's text
    // comes from cell (0, 0), so writing that cell changes what is hinted.
    const QPointF local(heading->sectionViewportPosition(0) + 5, heading->height() / 2);
    QMouseEvent move(QEvent::MouseMove, local, heading->viewport()->mapToGlobal(local),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(heading->viewport(), &move);
    EXPECT_EQ(grid->toolTip(), "A heading far too long");
    Form().hide();
}

TEST(ArchiveGridPaint, FixedCellsHeadingAndAlternatingRows) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Base, QColor(200, 200, 200));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    QImage image(40, 20, QImage::Format_RGB32);
    // Each call fills the 40 by 20 image black and paints one empty cell over it, then samples (5,
    // 5), well inside any edge line.
    auto paint = [&](int row, int column, bool selected) {
        image.fill(Qt::black);
        QPainter painter(&image);
        sgAccMonthDrawCell(&painter, QRect(0, 0, 40, 20), QString(), row, column, selected, QFont(),
                           palette);
        return image.pixelColor(5, 5);
    };
    EXPECT_EQ(paint(0, 2, false), QColor(10, 20, 30));
    // Row 0 and column 0 are fixed cells and keep the Button colour even when selected.
    EXPECT_EQ(paint(3, 0, true), QColor(10, 20, 30)); // column 0 is fixed
    EXPECT_EQ(paint(1, 2, false), QColor(200, 200, 200));
    // Data rows alternate: odd row 1 takes Base, even row 2 takes ToolTipBase, and a selected one
    // takes Highlight.
    EXPECT_EQ(paint(2, 2, false), QColor(255, 255, 220));
    EXPECT_EQ(paint(2, 2, true), QColor(0, 0, 128));
    // Silver edges, and a second inner line on fixed cells only.
    paint(0, 1, false);
    EXPECT_EQ(image.pixelColor(39, 10), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixelColor(38, 10), QColor(0xC0, 0xC0, 0xC0));
    // A data cell has the silver bottom edge at y = 19 but no inner line, so x = 38 keeps the
    // row's Base colour.
    paint(1, 1, false);
    EXPECT_EQ(image.pixelColor(20, 19), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixelColor(38, 10), QColor(200, 200, 200));
}

} // namespace
