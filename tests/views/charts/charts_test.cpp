// The consumption charts of the accumulation sub-tabs as a user meets them: read from the
// simulated module into the real window, the view switch, the bars, gaps and falls, the hint of
// a bar under the mouse, the units of the weight flag, and the pictures the Save action writes.

#include "app/window/Report.h"
#include "core/session/AccSeries.h"
#include "core/session/SessionRequests.h"
#include "sim/ArchiveItems.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/charts/ChartFile.h"
#include "views/charts/ChartModuleTable.h"
#include "views/charts/ConsumptionChart.h"
#include "views/charts/ConsumptionChartView.h"
#include "widgets/PageControl.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QMouseEvent>
#include <QToolButton>
#include <QValueAxis>

namespace {

sim::TAccRecord Record(int day, uint32_t pulses1, uint32_t pulses2) {
    sim::TAccRecord r;
    r.pulses1 = pulses1;
    r.pulses2 = pulses2;
    r.pulseDifference = pulses1 - pulses2;
    r.counter1 = pulses1 / 10000.0;
    r.counter2 = pulses2 / 10000.0;
    r.difference = r.counter1 - r.counter2;
    r.time = {0, 0, 0, uint8_t(day), 3, 26};
    r.order = uint16_t(day);
    return r;
}

class ChartsTest : public FormFixture {
protected:
    void SetUp() override {
        // The charts linked in, as the charts module gives them to the window.
        SetChartModuleLoader([](QString*) { return &ChartModuleTable(); });
        FormFixture::SetUp();
        // March 2026, newest first: the 4th is missing and the 7th reads lower than the 6th
        // (the meter was changed).
        archives.SetAccArchive(sim::kDailyArchive,
                               {Record(8, 1500, 9), Record(7, 1200, 9), Record(6, 42000, 8),
                                Record(5, 41000, 7), Record(3, 40000, 5), Record(2, 39000, 5),
                                Record(1, 38000, 4)});
    }

    TAccumulationsTab& Tab() { return *Form().AccTab(); }
    TConsumptionChartView* ChartView(int kind) {
        return dynamic_cast<TConsumptionChartView*>(Tab().Chart(kind));
    }

    void ReadDaily(bool withWeight) {
        TMainForm& f = Form();
        f.PageControl->setCurrentWidget(f.AccTabSheet);
        Tab().AccPageControl->setCurrentWidget(Tab().AccDayTabSheet);
        Tab().cbDailyWithWeight->setChecked(withWeight);
        f.archiveSelector = 1;
        f.RunOperation(OpReadAcc);
        QCoreApplication::processEvents();
    }

    QBarSeries* Bars() {
        for (QAbstractSeries* series : ChartView(1)->chart()->series())
            if (auto* bars = qobject_cast<QBarSeries*>(series)) return bars;
        return nullptr;
    }

    sim::TArchiveItems archives{simulator.Model()};
};

TEST_F(ChartsTest, TheSwitchShowsTheGridTheChartOrBoth) {
    TMainForm& f = Form();
    f.show();
    f.resize(1000, 700);
    ReadDaily(false);
    TConsumptionChartView* chart = ChartView(1);
    QTableWidget* grid = Tab().sgAccDay;
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(chart->isVisible());
    EXPECT_EQ(Tab().ViewButton(1, TAccumulationsTab::TAccView::Grid)->text(), "Grid");

    Tab().ViewButton(1, TAccumulationsTab::TAccView::Chart)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(chart->isVisible());
    // One choice for the three sub-tabs.
    EXPECT_TRUE(Tab().ViewButton(3, TAccumulationsTab::TAccView::Chart)->isChecked());

    const int wholeWidth = grid->columnWidth(1);
    Tab().ViewButton(1, TAccumulationsTab::TAccView::Both)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_GT(chart->mapTo(&Tab(), QPoint()).x(),
              grid->mapTo(&Tab(), QPoint()).x() + grid->width() - 1);
    // The grid's columns share the grid's pane, not the whole tab.
    EXPECT_LT(grid->columnWidth(1), wholeWidth);
    EXPECT_LE(grid->columnWidth(0) + 4 * grid->columnWidth(1), grid->width());
}

TEST_F(ChartsTest, BarsPerPeriodWithGapsAndFallsInTheWarningColour) {
    ReadDaily(false);
    QBarSeries* bars = Bars();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 3);
    const QList<QBarSet*> sets = bars->barSets();
    EXPECT_EQ(sets[0]->label(), "Counter 1");
    EXPECT_EQ(sets[2]->label(), "Difference");
    // From the 1st to the 7th: seven periods; the 3rd and the 4th have no consumption.
    ASSERT_EQ(sets[0]->count(), 7);
    const double expected[7] = {1000, 1000, 0, 0, 1000, -40800, 300};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(sets[0]->at(i), expected[i]) << i;
    EXPECT_EQ(sets[0]->selectedBars(), QList<int>{5});
    EXPECT_EQ(sets[0]->selectedColor(), AccFellColor());
    EXPECT_TRUE(sets[1]->selectedBars().isEmpty());
    EXPECT_EQ(sets[2]->selectedBars(), QList<int>{5});

    // The gaps are a band of their own in the legend, not bars of 0.
    QStringList names;
    for (QAbstractSeries* series : ChartView(1)->chart()->series())
        names << series->name();
    EXPECT_TRUE(names.contains("No record"));
    EXPECT_TRUE(names.contains("Reading lower than before"));
    EXPECT_TRUE(names.contains("Counter 1 reading"));
}

TEST_F(ChartsTest, HoveringABarShowsItsPeriodValueAndReadings) {
    TMainForm& f = Form();
    f.show();
    f.resize(1000, 700);
    ReadDaily(false);
    Tab().ViewButton(1, TAccumulationsTab::TAccView::Chart)->click();
    QCoreApplication::processEvents();
    TConsumptionChartView* view = ChartView(1);
    QChart* chart = view->chart();
    // The middle of counter 1's bar of the 6th, where the reading fell.
    QPointF value(5 - 0.8 / 3, -20000);
    const QPoint at = view->mapFromScene(chart->mapToScene(chart->mapToPosition(value, Bars())));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Hint(), "Counter 1\n"
                            "Period: 06-03-2026\n"
                            "Consumption: -40800\n"
                            "Reading at the start: 42000 (06-03-2026 00:00:00)\n"
                            "Reading at the end: 1200 (07-03-2026 00:00:00)\n"
                            "Reading lower than before");
}

TEST_F(ChartsTest, TheWeightFlagDecidesTheUnits) {
    ReadDaily(true);
    const TAccSeries& weighted = ChartView(1)->Series();
    EXPECT_TRUE(weighted.withWeight);
    ASSERT_EQ(weighted.periods.size(), 7);
    EXPECT_NEAR(weighted.periods[0].consumption[0], 0.1, 1e-9);
    EXPECT_EQ(AccBarHint(weighted, 0, 0).section(u'\n', 2, 2), "Consumption: 0.100");
    auto* axis = qobject_cast<QValueAxis*>(ChartView(1)->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), "Consumption, with pulse weight");

    ReadDaily(false);
    EXPECT_EQ(AccBarHint(ChartView(1)->Series(), 0, 0).section(u'\n', 2, 2), "Consumption: 1000");
    axis = qobject_cast<QValueAxis*>(ChartView(1)->chart()->axes(Qt::Vertical).value(0));
    EXPECT_EQ(axis->titleText(), "Consumption, pulses");
}

TEST_F(ChartsTest, SaveWritesTheChartAsPngAndSvgOnAnAccumulationSubTab) {
    ReadDaily(false);
    const QString png = dir.filePath("daily.png"), svg = dir.filePath("daily.svg");
    ASSERT_TRUE(WriteReport(Form(), png).Ok());
    ASSERT_TRUE(WriteReport(Form(), svg).Ok());
    const QImage image(png);
    EXPECT_EQ(image.size(), kChartFileSize);
    bool warning = false;
    for (int y = 0; y < image.height() && !warning; ++y)
        for (int x = 0; x < image.width() && !warning; ++x)
            warning = image.pixelColor(x, y) == AccFellColor();
    EXPECT_TRUE(warning);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The report's title: the counters' unit follows the captions.
    EXPECT_TRUE(text.contains(
        "<title>Accumulations - Daily ([ ] With pulse weight) - counters in pulses</title>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Counter 1 reading"));

    // The .txt report is the grid's, as before.
    ASSERT_TRUE(WriteReport(Form(), dir.filePath("daily.txt")).Ok());
    QFile report(dir.filePath("daily.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(2) == QByteArray("\xFF\xFE", 2));
}

// A title wider than its chart comes in lines, each as wide as the chart allows and together
// every word of it; one that fits stays as it is. (A chart elided "... - module 000...".)
TEST(ChartTitle, ATitleWiderThanItsChartComesInLines) {
    const QFont font = QApplication::font();
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString title = QString::fromUtf8(
        "Накопления - Месячный ([v] С весом импульса) - модуль 00000001 - 01-05-2024 … "
        "01-12-2026");
    const int wide = metrics.horizontalAdvance(title) + 8 * metrics.height();
    EXPECT_EQ(FittedChartTitle(title, font, wide), title);
    for (const int width : {500, 320}) {
        SCOPED_TRACE(width);
        const QString fitted = FittedChartTitle(title, font, width);
        const QStringList lines = fitted.split(QStringLiteral("<br>"));
        EXPECT_GT(lines.size(), 1);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        const auto words = [](QString text) {
            text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
            QStringList all = text.split(u' ', Qt::SkipEmptyParts);
            all.removeAll(QStringLiteral("-"));
            return all;
        };
        EXPECT_EQ(words(fitted), words(title)) << fitted.toStdString();
    }
}

} // namespace
