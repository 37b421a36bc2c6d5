#pragma once
// The Windows build's stand-in for the chart view (no Qt Charts there): the same interface, and
// where the chart would be, a line saying that the build has no charts.

#include "core/session/AccSeries.h"

#include <QLabel>

class TConsumptionChartView : public QLabel {
    Q_OBJECT
public:
    explicit TConsumptionChartView(QWidget* parent = nullptr);

    void ShowSeries(const TAccSeries& series, const QString& title);
    const TAccSeries& Series() const { return series; }
    QString Hint() const { return QString(); }
    void HoverBar(bool, int, int) {}

private:
    TAccSeries series;
};
