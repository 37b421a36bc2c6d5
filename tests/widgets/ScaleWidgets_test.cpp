// Rescaling a widget tree between scale steps.

#include "widgets/ScaleWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void SetPointSize(QWidget& widget, int size) {
    QFont font = widget.font();
    font.setPointSize(size);
    widget.setFont(font);
}

TEST(ScaleWidgetsTest, ScaleValueRoundsHalfAwayFromZero) {
    EXPECT_EQ(ScaleValue(32, 100, 90), 36); // 35.6
    EXPECT_EQ(ScaleValue(75, 100, 90), 83); // 83.3
    EXPECT_EQ(ScaleValue(9, 1, 2), 5);      // 4.5
    EXPECT_EQ(ScaleValue(-9, 1, 2), -5);
    EXPECT_EQ(ScaleValue(25, 100, 60), 42); // 41.7
}

TEST(ScaleWidgetsTest, HandPlacedChildrenFontsAndFixedSizesScale) {
    QWidget window;
    window.resize(200, 100);
    SetPointSize(window, 9);
    auto* placed = new QWidget(&window);
    placed->setGeometry(10, 20, 30, 40);
    auto* fixed = new QWidget(&window);
    fixed->setFixedSize(50, 25);
    auto* bold = new QLabel(&window);
    QFont big = bold->font();
    big.setPointSize(12);
    bold->setFont(big);

    ScaleWidgetTree(&window, 100, 60);

    EXPECT_EQ(window.size(), QSize(333, 167));
    EXPECT_EQ(placed->geometry(), QRect(17, 33, 50, 67));
    EXPECT_EQ(fixed->size(), QSize(83, 42));
    EXPECT_EQ(fixed->minimumSize(), QSize(83, 42));
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 15.0);
    EXPECT_DOUBLE_EQ(placed->font().pointSizeF(), 15.0);
    EXPECT_DOUBLE_EQ(bold->font().pointSizeF(), 20.0);
}

TEST(ScaleWidgetsTest, AFontThatSetsOnlyItsWeightFollowsItsParentOnce) {
    // A bold caption (a selected page's button) keeps the window's size, scaled once, at every
    // step there and back.
    QWidget window;
    SetPointSize(window, 9);
    auto* bold = new QLabel(&window);
    QFont weight = bold->font();
    weight.setBold(true);
    bold->setFont(weight);
    auto* grid = new QTableWidget(3, 1, &window);
    grid->verticalHeader()->setDefaultSectionSize(16);

    ScaleWidgetTree(&window, 100, 60);
    EXPECT_DOUBLE_EQ(bold->font().pointSizeF(), 15.0);
    EXPECT_TRUE(bold->font().bold());
    // Rows grow with the step, and never below what the header's font needs.
    EXPECT_GE(grid->rowHeight(1), 27);
    EXPECT_GE(grid->rowHeight(1), QFontMetrics(grid->font()).height());
    ScaleWidgetTree(&window, 60, 100);
    EXPECT_DOUBLE_EQ(bold->font().pointSizeF(), 9.0);
    EXPECT_LT(grid->rowHeight(1), 20);
}

TEST(ScaleWidgetsTest, LayoutMarginsAndSpacingScale) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(new QLabel(QStringLiteral("a")));
    ScaleWidgetTree(&window, 2, 1);
    EXPECT_EQ(layout->contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_EQ(layout->spacing(), 12);
}

// Each step worked out from the first sizes, not from the step before: chained rounding once
// grew a spacing of 6 to 7 after a walk through the steps and back.
TEST(ScaleWidgetsTest, AWalkThroughTheStepsAndBackRestoresTheSizes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(9, 4, 9, 4);
    layout->setSpacing(6);
    auto* fixed = new QWidget(&window);
    fixed->setFixedSize(101, 23);
    layout->addWidget(fixed);
    auto* header = new QTableWidget(3, 1, &window);
    header->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(header);
    int step = 100;
    for (const int next : {90, 80, 70, 60, 100}) {
        ScaleWidgetTree(&window, step, next);
        step = next;
    }
    EXPECT_EQ(layout->contentsMargins(), QMargins(9, 4, 9, 4));
    EXPECT_EQ(layout->spacing(), 6);
    EXPECT_EQ(fixed->minimumSize(), QSize(101, 23));
    EXPECT_EQ(fixed->maximumSize(), QSize(101, 23));
    EXPECT_EQ(header->verticalHeader()->defaultSectionSize(), 22);
    // A size set by the program between steps is the one scaled from then on.
    ScaleWidgetTree(&window, 100, 60);
    fixed->setFixedWidth(150);
    ScaleWidgetTree(&window, 60, 100);
    EXPECT_EQ(fixed->minimumWidth(), 90);
}

// A page hidden behind another (a configuration page not shown) asks for the size of the step it
// is at: its layout once kept the size its panel had at the step before.
TEST(ScaleWidgetsTest, AHiddenPageAsksForTheSizeOfTheNewStep) {
    QWidget window;
    SetPointSize(window, 9);
    auto* stack = new QStackedWidget(&window);
    (new QVBoxLayout(&window))->addWidget(stack);
    stack->addWidget(new QLabel(QStringLiteral("shown")));
    auto* page = new QWidget;
    auto* panel = new QWidget(page);
    (new QGridLayout(panel))
        ->addWidget(new QLabel(QStringLiteral("a label of some length"), panel));
    (new QVBoxLayout(page))->addWidget(panel);
    stack->addWidget(page);
    window.show();
    QApplication::processEvents();
    const QSize first = page->sizeHint();

    ScaleWidgetTree(&window, 100, 60);
    QApplication::processEvents();
    const QSize larger = page->sizeHint();
    EXPECT_GT(larger.width(), first.width() * 3 / 2);
    ScaleWidgetTree(&window, 60, 100);
    QApplication::processEvents();
    EXPECT_EQ(page->sizeHint(), first);
}

// A combo box shown at one step and squeezed by its layout at a larger one still has room for its
// longest item in the larger font.
TEST(ScaleWidgetsTest, AComboBoxSqueezedAfterAStepStillShowsItsItem) {
    QWidget window;
    SetPointSize(window, 9);
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    const QString item = QStringLiteral("KVT_NBIOT (0x0505)");
    combo->addItem(item);
    layout->addWidget(combo);
    window.show();
    (void)combo->minimumSizeHint(); // worked out in the first font

    ScaleWidgetTree(&window, 100, 60);
    // The text's width in the new font, measured here, and some room for the frame and arrow.
    const int textWidth = QFontMetrics(combo->font()).horizontalAdvance(item);
    EXPECT_GT(combo->minimumSizeHint().width(), textWidth);
    window.resize(10, window.height());
    EXPECT_GT(combo->width(), textWidth);
}

} // namespace
