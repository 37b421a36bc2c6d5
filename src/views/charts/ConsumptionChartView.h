#pragma once
// The chart view beside an accumulation grid: the consumption chart of the records as they were
// read, a hint on the bar under the mouse, and the chart built anew when the texts, the font
// (the window's scale step) or the width that the period labels have to fit in change.

#include "core/session/AccSeries.h"
#include "widgets/ChartModule.h"

#include <QChartView>

class TConsumptionChartView : public QChartView, public TChartPane {
    Q_OBJECT
public:
    explicit TConsumptionChartView(QWidget* parent = nullptr);

    // Shows the series under the title until the next call.
    void ShowSeries(const TAccSeries& series, const QString& title) override;
    const TAccSeries& Series() const override { return series; }
    QWidget* Widget() override { return this; }
    // The hint of the bar under the mouse; empty over no bar.
    QString Hint() const { return hint; }
    // What hovering a bar shows: `seriesIndex` 0 to 2, status false when the mouse leaves it.
    void HoverBar(bool status, int seriesIndex, int period);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild();

    TAccSeries series;
    QString title;
    QString shownTitle; // as fitted to the view's width
    QString hint;
    int labelStep = 0;
};
