/*
 * Keeps the last series and title, and rebuilds the whole chart from them on a font change, or
 * when a resize changes the fitted title or the period label step. Each rebuild replaces the
 * view's chart, deletes the old one, and connects the hover signal of every bar set to HoverBar,
 * which turns the hovered bar into a tooltip.
 */
#include "views/charts/ConsumptionChartView.h"

#include "views/charts/ConsumptionChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCursor>
#include <QEvent>
#include <QToolTip>

TConsumptionChartView::TConsumptionChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(240, 160);
    Rebuild();
}

void TConsumptionChartView::ShowSeries(const TAccSeries& newSeries, const QString& newTitle) {
    series = newSeries;
    title = newTitle;
    Rebuild();
}

// A status of false, or a bar that has no hint, hides the tooltip.
void TConsumptionChartView::HoverBar(bool status, int seriesIndex, int period) {
    hint = status ? AccBarHint(series, period, seriesIndex) : QString();
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), hint, this);
}

void TConsumptionChartView::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::FontChange) Rebuild();
}

void TConsumptionChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // A resize rebuilds the chart only when the label step or the fitted title would change; other
    // resizes keep the current chart.
    if (PeriodLabelStep(series, font(), width()) != labelStep ||
        FittedChartTitle(title, font(), width()) != shownTitle)
        Rebuild();
}

void TConsumptionChartView::Rebuild() {
    // The hint belongs to the old chart's bars and is dropped along with them.
    hint.clear();
    labelStep = PeriodLabelStep(series, font(), width());
    shownTitle = FittedChartTitle(title, font(), width());
    // setChart releases the previous chart back to the caller, so the old chart is deleted here
    // after the new one is installed.
    QChart* old = chart();
    setChart(NewConsumptionChart(series, shownTitle, font(), labelStep));
    delete old;
    for (QAbstractSeries* one : chart()->series()) {
        auto* bars = qobject_cast<QBarSeries*>(one);
        if (!bars) continue;
        const QList<QBarSet*> sets = bars->barSets();
        // The set index s is captured so that HoverBar knows which series, 0 to 2, the hovered bar
        // belongs to.
        for (int s = 0; s < sets.size(); ++s)
            connect(sets[s], &QBarSet::hovered, this,
                    [this, s](bool status, int index) { HoverBar(status, s, index); });
    }
}
