/*
 * Turns an archive's raw accumulation records into consecutive periods (days, months or years for
 * kind 1 to 3) and the consumption within each. Place decodes each record into values, a time and
 * a period number; the readings are then sorted by time, thinned to the earliest in each period
 * and cut to the last kAccSeriesMaxPeriods periods. Each pair of readings in adjacent periods
 * fills the earlier period's bounds and consumption. Records that cannot be decoded, repeat a
 * period or lie too far back are counted as unplaced.
 */
#include "core/session/AccSeries.h"

#include "core/session/ArchiveLayout.h"
#include "core/session/ByteView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

struct TPlaced {
    int period = 0; // the period's number: a Julian day, year * 12 + month - 1, or the year
    TDateTimeBytes time{};
    TAccValues values{};
};

TDateTimeBytes TimeAt(const TByteView& view, int offset) {
    TDateTimeBytes time{};
    for (int i = 0; i < 6; ++i)
        time[size_t(i)] = view.U8(offset + i);
    return time;
}

// With weight, three doubles at offsets 0, 8 and 16 are reordered as {8, 16, 0} and the time
// follows at 24; without it, three 32-bit counts at 0, 4 and 8 become {4, 8, 0} and the time
// starts at 12. Time bytes run from seconds to year, e.g. {0, 0, 12, 15, 3, 24} is 15 March 2024,
// month period 2024 * 12 + 2 = 24290.
std::optional<TPlaced> Place(const QByteArray& bytes, int kind, bool withWeight) {
    const TByteView view{reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size())};
    TPlaced placed;
    int timeOffset = 0;
    if (withWeight) {
        if (!view.Has(0, kAccRecordWithWeight)) return std::nullopt;
        placed.values = {view.Double(8), view.Double(16), view.Double(0)};
        timeOffset = 24;
    } else {
        if (!view.Has(0, kAccRecordWithoutWeight)) return std::nullopt;
        placed.values = {double(view.U32(4)), double(view.U32(8)), double(view.U32(0))};
        timeOffset = 12;
    }
    for (double value : placed.values)
        if (!std::isfinite(value)) return std::nullopt;
    placed.time = TimeAt(view, timeOffset);
    const QDate date(2000 + placed.time[5], placed.time[4], placed.time[3]);
    if (!date.isValid()) return std::nullopt;
    placed.period = kind == 1   ? int(date.toJulianDay())
                    : kind == 2 ? date.year() * 12 + date.month() - 1
                                : date.year();
    return placed;
}

// The inverse of Place's numbering: 24290 gives year 24290 / 12 = 2024 and month 24290 % 12 + 1 =
// 3.
QDate PeriodStart(int period, int kind) {
    if (kind == 1) return QDate::fromJulianDay(period);
    if (kind == 2) return QDate(period / 12, period % 12 + 1, 1);
    return QDate(period, 1, 1);
}

// Identical times compare as not earlier, so stable_sort keeps their archive order.
bool Earlier(const TPlaced& a, const TPlaced& b) {
    // Year, month, day, hours, minutes, seconds.
    for (int i : {5, 4, 3, 2, 1, 0})
        if (a.time[size_t(i)] != b.time[size_t(i)]) return a.time[size_t(i)] < b.time[size_t(i)];
    return false;
}

} // namespace

int TAccSeries::PresentCount() const {
    return int(std::count_if(periods.begin(), periods.end(),
                             [](const TAccPeriod& period) { return period.present; }));
}

TAccSeries AccumulationSeries(const QList<QByteArray>& records, int kind, bool withWeight) {
    TAccSeries series;
    series.kind = kind;
    series.withWeight = withWeight;
    // An unknown kind places nothing: every record is counted as unplaced.
    if (kind < 1 || kind > 3) {
        series.unplaced = int(records.size());
        return series;
    }
    std::vector<TPlaced> placed;
    for (const QByteArray& record : records) {
        if (const auto one = Place(record, kind, withWeight))
            placed.push_back(*one);
        else
            ++series.unplaced;
    }
    std::stable_sort(placed.begin(), placed.end(), Earlier);
    // The earlier of two records in one period is the reading at its start.
    const auto samePeriod = [](const TPlaced& a, const TPlaced& b) { return a.period == b.period; };
    // After sorting, the readings of one period are adjacent, and unique keeps the first, the
    // earliest.
    const auto end = std::unique(placed.begin(), placed.end(), samePeriod);
    series.unplaced += int(placed.end() - end);
    placed.erase(end, placed.end());
    if (placed.empty()) return series;
    const int last = placed.back().period;
    // Periods more than kAccSeriesMaxPeriods before the last reading are dropped and counted as
    // unplaced.
    const auto kept = std::find_if(placed.begin(), placed.end(), [last](const TPlaced& p) {
        return last - p.period <= kAccSeriesMaxPeriods;
    });
    series.unplaced += int(kept - placed.begin());
    placed.erase(placed.begin(), kept);

    const int first = placed.front().period;
    // The last reading's period gets no entry, since no later reading closes it; e.g. readings in
    // months 10, 11 and 13 give periods 10 to 12, of which only 10 is present.
    for (int period = first; period < last; ++period)
        series.periods.append(TAccPeriod{PeriodStart(period, kind)});
    for (size_t i = 0; i < placed.size(); ++i) {
        const TPlaced& reading = placed[i];
        series.readings.append({reading.period - first, reading.time, reading.values});
        if (i + 1 >= placed.size() || placed[i + 1].period != reading.period + 1) continue;
        const TPlaced& next = placed[i + 1];
        // Safe as an index: a following reading means this period is below last.
        TAccPeriod& period = series.periods[reading.period - first];
        period.present = true;
        period.from = reading.values;
        period.to = next.values;
        period.fromTime = reading.time;
        period.toTime = next.time;
        for (size_t s = 0; s < kAccSeriesCount; ++s)
            period.consumption[s] = next.values[s] - reading.values[s];
    }
    return series;
}

QString AccPeriodText(const QDate& start, int kind) {
    if (kind == 1) return start.toString(QStringLiteral("dd-MM-yyyy"));
    if (kind == 2) return start.toString(QStringLiteral("MM-yyyy"));
    return start.toString(QStringLiteral("yyyy"));
}
