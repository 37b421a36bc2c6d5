// Every grid of the window scrolled as a user scrolls it, a wheel notch at a time: the heading
// stays above the rows, the scroll bar's handle is where the view is, and the rows and the
// heading are as high as each scale step's font needs.

#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/config/ParamsPage.h"
#include "widgets/PageControl.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>

namespace {

void Settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One notch down over the grid's rows, as the mouse sends it.
void WheelDown(QTableWidget* grid) {
    const QPointF local = grid->viewport()->rect().center();
    QWheelEvent wheel(local, grid->viewport()->mapToGlobal(local), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
}

QStringList Headings(QTableWidget* grid) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

class GridsTest : public FormFixture {
protected:
    struct TGridView {
        const char* name;
        std::function<QTableWidget*()> show; // brings the grid in front
        QStringList headings;
        bool archive; // painted as an archive grid
    };

    // Reads what the grids show, in a window where each must scroll.
    std::vector<TGridView> ReadGrids() {
        TMainForm& f = Form();
        f.show();
        f.RunOperation(OpReadConfig);
        f.archiveSelector = 1;
        f.RunOperation(OpReadAcc);
        for (int selector : {1, 2}) {
            f.archiveSelector = selector;
            f.RunOperation(OpReadEvents);
        }
        EXPECT_EQ(f.LastResult(), 0);
        const auto acc = [&f](QWidget* sheet, QTableWidget* grid) {
            return [&f, sheet, grid] {
                f.PageControl->setCurrentWidget(f.AccTabSheet);
                f.AccTab()->AccPageControl->setCurrentWidget(sheet);
                return grid;
            };
        };
        const auto events = [&f](QWidget* sheet, QTableWidget* grid) {
            return [&f, sheet, grid] {
                f.PageControl->setCurrentWidget(f.EventsTabSheet);
                f.EventsTab()->EventPageControl->setCurrentWidget(sheet);
                return grid;
            };
        };
        std::vector<TGridView> views = {
            {"daily",
             acc(f.AccTab()->AccDayTabSheet, f.AccTab()->sgAccDay),
             {"Order", "Counter 1", "Counter 2", "Difference", "Time"},
             true},
            {"event summary",
             events(f.EventsTab()->EventStateTabSheet, f.EventsTab()->sgEventState),
             {"Name", "State", "Number", "First time", "Last time", "Total,s", "Last,s",
              "Counter 1", "Counter 2"},
             true},
            {"event archive",
             events(f.EventsTab()->EventArcTabSheet, f.EventsTab()->sgEventArc),
             {"Order", "Time", QString::fromUtf16(u"\u25CF"), "Code", "Event"},
             true},
            {"available parameters",
             [&f] {
                 f.PageControl->setCurrentWidget(f.ConfigTabSheet);
                 f.ParamsButton->click();
                 return f.paramsPage->AllParamStringGrid;
             },
             {"Name", "Function"},
             false},
        };
        for (const TGridView& view : views) {
            QTableWidget* grid = view.show();
            // Room for a few rows only, whatever the window's size.
            grid->setMaximumHeight(grid->rowHeight(1) * 8);
        }
        return views;
    }

    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(GridsTest, HeadingStaysAndTheScrollBarFollowsTheView) {
    for (const TGridView& view : ReadGrids()) {
        SCOPED_TRACE(view.name);
        QTableWidget* grid = view.show();
        Settle();
        QScrollBar* bar = grid->verticalScrollBar();
        QHeaderView* heading = grid->horizontalHeader();
        const int last = grid->rowCount() - 1;
        ASSERT_GT(bar->maximum(), 0) << "the grid must scroll here";
        EXPECT_EQ(bar->value(), 0);
        const QRect headingPlace = heading->geometry();

        for (int i = 0; i < grid->rowCount() + 5; ++i)
            WheelDown(grid);
        Settle();
        // The last row whole at the bottom, the handle at the end of its track.
        EXPECT_EQ(grid->rowViewportPosition(last) + grid->rowHeight(last),
                  grid->viewport()->height());
        EXPECT_EQ(bar->value(), bar->maximum());
        // The handle stands for the view: its value is how far the rows have moved.
        EXPECT_EQ(bar->value(), grid->verticalHeader()->offset());
        EXPECT_EQ(bar->maximum(), grid->verticalHeader()->length() - grid->viewport()->height());
        bar->setValue(bar->maximum() / 2);
        Settle();
        EXPECT_EQ(grid->verticalHeader()->offset(), bar->maximum() / 2);
        bar->setValue(bar->maximum());
        Settle();

        // The heading, above the rows where it was, never one of them.
        EXPECT_FALSE(heading->isHidden());
        EXPECT_EQ(heading->geometry(), headingPlace);
        EXPECT_LE(heading->geometry().bottom(), grid->viewport()->geometry().top());
        EXPECT_EQ(Headings(grid), view.headings);
        EXPECT_TRUE(grid->isRowHidden(0));
        EXPECT_NE(grid->rowAt(0), 0);
        // Row 0 still holds the headings that the reports and the column widths read.
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_EQ(grid->item(0, c)->text(), view.headings[c]);
    }
}

TEST_F(GridsTest, RowsAndHeadingFollowTheScaleStep) {
    const std::vector<TGridView> views = ReadGrids();
    std::map<std::string, int> rowAt100;
    for (int step : {100, 90, 80, 70, 60}) {
        Form().SetScale(step);
        for (const TGridView& view : views) {
            SCOPED_TRACE(testing::Message() << view.name << " at " << step);
            QTableWidget* grid = view.show();
            Settle();
            QFont bold = grid->font();
            bold.setBold(true);
            const int row = grid->rowHeight(1);
            EXPECT_GE(row, QFontMetrics(bold).height());
            for (int r = 2; r < grid->rowCount(); ++r)
                ASSERT_EQ(grid->rowHeight(r), row) << r;
            // The archive heading is one more row of the grid.
            if (view.archive) {
                EXPECT_EQ(grid->horizontalHeader()->height(), row);
            }
            EXPECT_GE(grid->horizontalHeader()->height(),
                      QFontMetrics(grid->horizontalHeader()->font()).height());
            if (step == 100) {
                rowAt100[view.name] = row;
            } else {
                EXPECT_GT(row, rowAt100[view.name]);
            }
        }
    }
}

} // namespace
