/*
 * Builds the consumption chart as a QChart. The chart has a category axis with periods at x = 0 to
 * n-1, a consumption axis on the left, grey bands over runs of periods without a record, and one
 * bar set per series. It adds a legend-only key when a reading fell, and counter 1's readings on a
 * right-hand axis. Each series is added to the chart and then attached to the shared x axis and to
 * its own y axis. PeriodLabelStep and FittedChartTitle let callers fit the labels and the title to
 * a width before building, and AccBarHint formats the text for one bar.
 */
#include "views/charts/ConsumptionChart.h"

#include "core/session/AccSeries.h"
#include "core/session/ArchiveTexts.h"
#include "core/session/DateTimeText.h"
#include "core/session/NumberText.h"
#include "views/charts/ChartTexts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The bar sets' names, indexed like the series.
const TextDef* const kSeriesNames[kAccSeriesCount] = {&kMainFormAccCol1Text, &kMainFormAccCol2Text,
                                                      &kMainFormAccCol3Text};

const QColor kGapColor(0xDD, 0xDD, 0xDD);
const QColor kReadingColor(0x30, 0x30, 0x30);

// Decimals of an axis's labels: enough to tell its ticks apart, at most the grid's 3.
QString LabelFormat(const QValueAxis& axis) {
    // Spacing between ticks over the nice range; a tickCount below 2 still divides by at least 1.
    // Example: a range of 0 to 2.5 with 6 ticks gives a tick of 0.5, -log10 gives 0.30, and ceil
    // gives 1 decimal. A tick of 20 gives -1.3, ceil gives -1, and the clamp raises it to 0. The
    // small epsilon keeps a tick of exactly 0.1 at 1 decimal.
    const double tick = (axis.max() - axis.min()) / std::max(1, axis.tickCount() - 1);
    const int decimals = tick > 0 ? std::clamp(int(std::ceil(-std::log10(tick) - 1e-9)), 0, 3) : 0;
    return QStringLiteral("%.%1f").arg(decimals);
}

QValueAxis* NewValueAxis(double low, double high, const QString& title, const QFont& font) {
    auto* axis = new QValueAxis;
    // When every value is 0, the range becomes 0 to 1, so the axis still has a span.
    if (low == high) {
        low = std::min(low, 0.0);
        high = low + 1;
    }
    axis->setRange(low, high);
    // applyNiceNumbers widens the range to round ticks before the label format is worked out from
    // it.
    axis->applyNiceNumbers();
    axis->setLabelFormat(LabelFormat(*axis));
    axis->setTitleText(title);
    axis->setTitleFont(font);
    axis->setLabelsFont(font);
    return axis;
}

// The series is added to the chart before the axes are attached, because the chart must already
// hold the series for attachAxis to apply.
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// Keeps the series on the chart but takes it out of the legend, so that several series sharing one
// name give a single entry.
void HideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

// One filled band over every run of periods without a consumption, from the bottom of the
// consumption axis to its top.
QAreaSeries* NewGapBand(const TAccSeries& series, double low, double high) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    const int n = int(series.periods.size());
    // For each run of absent periods, the upper line goes up at the run's left edge, across the
    // top and back down at its right edge. Between runs it runs along the bottom, where it
    // encloses no area with the lower line. Example: periods 2 and 3 absent give (1.5,low),
    // (1.5,high), (3.5,high), (3.5,low).
    for (int i = 0; i < n;) {
        if (series.periods[i].present) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < n && !series.periods[i].present)
            ++i;
        *upper << QPointF(first - 0.5, low) << QPointF(first - 0.5, high) << QPointF(i - 0.5, high)
               << QPointF(i - 0.5, low);
    }
    *lower << QPointF(-0.5, low) << QPointF(n - 0.5, low);
    auto* band = new QAreaSeries(upper, lower);
    // An area series does not own its lines: they go with it.
    upper->setParent(band);
    lower->setParent(band);
    band->setName(Tr(kMainFormAccChartGapText));
    band->setColor(kGapColor);
    band->setBorderColor(kGapColor);
    return band;
}

// Counter 1's reading at the start of each period: a line through successive records, a dot for
// a record with no neighbour.
void AddReadings(QChart* chart, const TAccSeries& series, QAbstractAxis* x, const QFont& font) {
    // Without readings there is no right-hand axis and no reading series.
    if (series.readings.isEmpty()) return;
    // The reading axis spans counter 1's lowest to highest reading, taken from values[0].
    double low = series.readings.front().values[0], high = low;
    for (const TAccReading& reading : series.readings) {
        low = std::min(low, reading.values[0]);
        high = std::max(high, reading.values[0]);
    }
    QValueAxis* axis = NewValueAxis(low, high, Tr(kMainFormAccChartReadingText), font);
    axis->setGridLineVisible(false);
    chart->addAxis(axis, Qt::AlignRight);

    const QString name = Tr(kMainFormAccChartReadingText);
    QPen pen(kReadingColor);
    pen.setWidthF(2);
    auto* dots = new QScatterSeries;
    dots->setName(name);
    dots->setColor(kReadingColor);
    dots->setBorderColor(kReadingColor);
    dots->setMarkerSize(7);
    bool named = false;
    const int n = int(series.readings.size());
    // Splits the readings into runs of consecutive slots: a run of two or more becomes a line, and
    // a lone reading becomes a dot. Example: slots 0,1,2,5,7,8 give lines over 0–2 and 7–8 and a
    // dot at 5.
    for (int i = 0; i < n;) {
        int end = i + 1;
        while (end < n && series.readings[end].slot == series.readings[end - 1].slot + 1)
            ++end;
        // Points sit at slot - 0.5, the left edge of the period's category, because a reading is
        // taken at the period's start.
        if (end - i == 1) {
            *dots << QPointF(series.readings[i].slot - 0.5, series.readings[i].values[0]);
        } else {
            auto* line = new QLineSeries;
            line->setName(name);
            line->setPen(pen);
            for (int k = i; k < end; ++k)
                *line << QPointF(series.readings[k].slot - 0.5, series.readings[k].values[0]);
            Attach(chart, line, x, axis);
            // Only the first line keeps its legend entry; the later lines share its name and are
            // hidden from the legend.
            if (named) HideFromLegend(chart, line);
            named = true;
        }
        i = end;
    }
    // If every reading belongs to a line, the empty dots series was never added to the chart and
    // is deleted here instead.
    if (dots->count() == 0) {
        delete dots;
        return;
    }
    Attach(chart, dots, x, axis);
    // The dots appear in the legend only when no line already carries the name.
    if (named) HideFromLegend(chart, dots);
}

} // namespace

QColor AccSeriesColor(int series) {
    static const QColor colors[kAccSeriesCount] = {
        QColor(0x2B, 0x6C, 0xB0), QColor(0x3E, 0x9E, 0x5A), QColor(0x9A, 0x7B, 0xC4)};
    // An index out of range is clamped to the nearest series' colour; for example, -1 gives
    // counter 1's colour.
    return colors[std::clamp(series, 0, kAccSeriesCount - 1)];
}

QColor AccFellColor() {
    return QColor(0xE0, 0x3A, 0x1E);
}

int PeriodLabelStep(const TAccSeries& series, const QFont& font, int width) {
    const int n = int(series.periods.size());
    // With 0 or 1 periods no labels can collide, so every period gets one.
    if (n <= 1) return 1;
    const QFontMetrics metrics(font);
    // One label's width is estimated from the first period's text plus two average characters of
    // gap.
    const int label =
        metrics.horizontalAdvance(AccPeriodText(series.periods.front().start, series.kind)) +
        2 * metrics.averageCharWidth();
    // The plot takes about three quarters of the chart; the rest is axes and margins.
    const int fitting = std::max(1, width * 3 / 4 / std::max(1, label));
    // Rounds the ratio of periods to fitting labels up. Example: a width of 1280 leaves 960 px for
    // the plot, labels 80 px wide fit 12 times, and 30 periods give a step of (30+11)/12 = 3.
    return std::max(1, (n + fitting - 1) / fitting);
}

QString FittedChartTitle(const QString& title, const QFont& font, int width) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The chart's own margins on either side of its title.
    const int room = width - 4 * metrics.height();
    // A title that fits is returned unchanged, as plain text without escaping.
    if (metrics.horizontalAdvance(title) <= room) return title;
    QStringList lines;
    QString line;
    // place adds a part to the current line with the given joint. If that would go beyond room, it
    // closes the line and starts a new one with the part. An empty line always takes the part, so
    // a single piece that is too wide still gets a line of its own.
    const auto place = [&](const QString& part, const QString& joint) {
        const QString longer = line.isEmpty() ? part : line + joint + part;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
            line = longer;
            return;
        }
        lines << line;
        line = part;
    };
    for (const QString& part : title.split(QStringLiteral(" - "))) {
        // A part that fits, or that has no blank to break at, joins the running line at a " - "
        // separator.
        if (metrics.horizontalAdvance(part) <= room || !part.contains(u' ')) {
            place(part, QStringLiteral(" - "));
            continue;
        }
        // A part wider than the chart goes word by word, on a line of its own.
        if (!line.isEmpty()) lines << line;
        line.clear();
        for (const QString& word : part.split(u' '))
            place(word, QStringLiteral(" "));
        lines << line;
        line.clear();
    }
    if (!line.isEmpty()) lines << line;
    // Each line is escaped before the lines are joined with <br>, so the chart reads the result as
    // rich text while a '<' in the title stays literal.
    for (QString& each : lines)
        each = each.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

QChart* NewConsumptionChart(const TAccSeries& series, const QString& title, const QFont& font,
                            int labelStep) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitle(title);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // Keeps at least one category, so the axis has a range even with no periods; category i spans
    // i-0.5 to i+0.5.
    const int n = std::max<int>(1, int(series.periods.size()));
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setStartValue(-0.5);
    x->setRange(-0.5, n - 0.5);
    // Only every labelStep-th period gets a label, and a step below 1 counts as 1.
    for (int i = 0; i < int(series.periods.size()); i += std::max(1, labelStep))
        x->append(AccPeriodText(series.periods[i].start, series.kind), i);
    x->setGridLineVisible(false);
    x->setTitleText(Tr(kMainFormAccChartPeriodText));
    x->setTitleFont(font);
    x->setLabelsFont(font);
    chart->addAxis(x, Qt::AlignBottom);

    // low and high start at 0, so the consumption axis always includes zero; absent periods are
    // not counted.
    double low = 0, high = 0;
    for (const TAccPeriod& period : series.periods)
        for (int s = 0; period.present && s < kAccSeriesCount; ++s) {
            low = std::min(low, period.consumption[size_t(s)]);
            high = std::max(high, period.consumption[size_t(s)]);
        }
    QValueAxis* y = NewValueAxis(
        low, high,
        Tr(series.withWeight ? kMainFormAccChartWeightedText : kMainFormAccChartPulsesText), font);
    chart->addAxis(y, Qt::AlignLeft);

    // The band first, so that the bars and the line are drawn over it.
    if (series.PresentCount() < int(series.periods.size()))
        Attach(chart, NewGapBand(series, y->min(), y->max()), x, y);

    auto* bars = new QBarSeries;
    // Each of the three bar sets gets one bar per period, with 0 for an absent period, so a bar's
    // index always equals its period.
    bars->setBarWidth(0.8);
    bool fell = false;
    for (int s = 0; s < kAccSeriesCount; ++s) {
        auto* set = new QBarSet(Tr(*kSeriesNames[s]));
        set->setColor(AccSeriesColor(s));
        set->setBorderColor(AccSeriesColor(s).darker(130));
        set->setSelectedColor(AccFellColor());
        for (int i = 0; i < int(series.periods.size()); ++i) {
            const TAccPeriod& period = series.periods[i];
            *set << (period.present ? period.consumption[size_t(s)] : 0.0);
            // A bar whose reading fell is marked by selecting it, and the set's selected colour is
            // the warning colour.
            if (period.Fell(s)) {
                set->selectBar(i);
                fell = true;
            }
        }
        bars->append(set);
    }
    Attach(chart, bars, x, y);
    // The key is added only when at least one bar fell.
    if (fell) {
        // A legend entry for the warning colour alone: an area with nothing to fill.
        auto* edge = new QLineSeries;
        auto* key = new QAreaSeries(edge);
        edge->setParent(key); // not owned by the area series
        key->setName(Tr(kMainFormAccChartFellText));
        key->setColor(AccFellColor());
        key->setBorderColor(AccFellColor());
        Attach(chart, key, x, y);
    }
    // The readings are added last, after the band and the bars.
    AddReadings(chart, series, x, font);
    return chart;
}

QString AccValueText(double value, bool withWeight) {
    // Without pulse weight the value is rounded to the nearest whole pulse, with halves going away
    // from zero: 12.5 gives 13.
    return withWeight ? FloatText(value) : QString::number(qint64(std::llround(value)));
}

QString AccBarHint(const TAccSeries& series, int period, int seriesIndex) {
    // An out-of-range period or series index gives an empty hint, as does a gap period; the view
    // then hides its tooltip.
    if (period < 0 || period >= series.periods.size() || seriesIndex < 0 ||
        seriesIndex >= kAccSeriesCount)
        return QString();
    const TAccPeriod& p = series.periods[period];
    if (!p.present) return QString();
    const size_t s = size_t(seriesIndex);
    // Shows a reading as its value followed by the time of the reading in parentheses.
    const auto reading = [&series](double value, const TDateTimeBytes& time) {
        return AccValueText(value, series.withWeight) + QStringLiteral(" (") +
               DateTimeToText(time) + u')';
    };
    QStringList lines = {
        Tr(*kSeriesNames[s]),
        TrColon(kMainFormAccChartHintPeriodText) + u' ' + AccPeriodText(p.start, series.kind),
        TrColon(kMainFormAccChartHintValueText) + u' ' +
            AccValueText(p.consumption[s], series.withWeight),
        TrColon(kMainFormAccChartHintFromText) + u' ' + reading(p.from[s], p.fromTime),
        TrColon(kMainFormAccChartHintToText) + u' ' + reading(p.to[s], p.toTime)};
    // A bar whose reading fell gets the warning text as its last line.
    if (p.Fell(seriesIndex)) lines.append(Tr(kMainFormAccChartFellText));
    return lines.join(u'\n');
}
