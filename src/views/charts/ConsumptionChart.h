#pragma once
// The consumption chart of an accumulation archive, built alike for the archive tab and for the
// .png and .svg files: bars of each period's consumption for counter 1, counter 2 and their
// difference, a band over the periods without a record, and the line of counter 1's reading on
// an axis of its own. A bar whose reading fell is drawn in the warning colour.

#include <QColor>
#include <QString>

class QChart;
class QFont;
struct TAccSeries;

// The bars' colours by series (0 counter 1, 1 counter 2, 2 difference), and the warning colour.
QColor AccSeriesColor(int series);
QColor AccFellColor();

// Every how many periods a label stands on the time axis so that the labels of `series` in
// `font` do not run into each other on a chart `width` pixels wide.
int PeriodLabelStep(const TAccSeries& series, const QFont& font, int width);

// The title as a chart `width` pixels wide shows it whole in `font` (bold): as it is where it fits,
// else broken into lines at its " - " separators (and, where a part alone is too wide, at its
// blanks), as rich text. A chart elides a title wider than itself.
QString FittedChartTitle(const QString& title, const QFont& font, int width);

// A new chart of the series under `title`, every text in `font` and in the current language.
// The caller owns it.
QChart* NewConsumptionChart(const TAccSeries& series, const QString& title, const QFont& font,
                            int labelStep);

// A value as the grid shows it: 3 decimals with pulse weight, whole pulses without.
QString AccValueText(double value, bool withWeight);

// The hint of the bar of `seriesIndex` in `period`: the series, the period, the consumption and
// the two readings it comes from; empty for a gap.
QString AccBarHint(const TAccSeries& series, int period, int seriesIndex);
