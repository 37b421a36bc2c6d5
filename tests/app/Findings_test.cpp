// Faults the sanitizer trees and the fuzzers found, each kept as a test of its own. Some only
// show their fault in the sanitizer trees (./test.sh runs every suite there too).

#include "ArchiveGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The grid's hint filter sits on the viewport; the viewport's last event (Destroy) arrives
// while the grid is half destroyed. The filter asked the grid for its viewport then: a member
// call on a destroyed object (UndefinedBehaviorSanitizer: vptr).
TEST(FindingsTest, ArchiveGridWithItsHintsIsDestroyedWithoutTouchingTheGrid) {
    const int scale = 100;
    auto* grid = MakeArchiveGrid(nullptr, 5, &scale);
    SetCellText(grid, 1, 1, QStringLiteral("a text wider than its column, for a hint"));
    grid->resize(300, 120);
    grid->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_TRUE(grid->toolTip().isEmpty());
    delete grid;
}

} // namespace
