#include "views/charts/ConsumptionChartView.h"

#include "views/charts/ChartTexts.h"

TConsumptionChartView::TConsumptionChartView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMinimumSize(240, 160);
    setText(Tr(kMainFormAccChartMissingText));
}

// The tab calls this whenever the language or the records change.
void TConsumptionChartView::ShowSeries(const TAccSeries& newSeries, const QString&) {
    series = newSeries;
    setText(Tr(kMainFormAccChartMissingText));
}
