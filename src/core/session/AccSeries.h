#pragma once
// The series a consumption chart draws from an accumulation archive: each record is the
// counters' reading at the start of its period (a day, a month, a year), so the consumption of a
// period is the next period's reading less its own. The records are taken in the form they were
// read in (pulses, or values with pulse weight) and placed on a time axis of whole periods, in
// the records' own dates, whatever order they were read in.

#include "core/session/ConfigImage.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>

// Counter 1, counter 2 and their difference, in the order of the grid's columns 1 to 3.
inline constexpr int kAccSeriesCount = 3;
using TAccValues = std::array<double, kAccSeriesCount>;

// One record placed on the axis: the reading at the start of period `slot`.
struct TAccReading {
    int slot = 0;
    TDateTimeBytes time{};
    TAccValues values{};
};

// One period of the axis. It has a consumption only when the records at its start and at the
// next period's start are both there; otherwise it is a gap.
struct TAccPeriod {
    QDate start;
    bool present = false;
    TAccValues consumption{}; // to - from; below zero where a reading fell
    TAccValues from{}, to{};
    TDateTimeBytes fromTime{}, toTime{};

    bool Fell(int series) const { return present && consumption[size_t(series)] < 0; }
};

struct TAccSeries {
    int kind = 0;            // 1 daily, 2 monthly, 3 yearly
    bool withWeight = false; // the records' form: values with pulse weight, or pulses
    // From the first record's period to the one before the last record's: the last record
    // closes the period before it and opens one that is still running.
    QList<TAccPeriod> periods;
    QList<TAccReading> readings; // ascending; slot 0 is the first period, slot n its end
    int unplaced = 0;            // records with no date, a second one in a period, or too old

    int PresentCount() const;
};

// The longest axis drawn: records further back than this many periods before the newest are
// left out (a clock set decades wrong would otherwise stretch the axis into thousands of
// empty periods).
inline constexpr int kAccSeriesMaxPeriods = 1000;

// The series of accumulation archive `kind` from its records' payloads (as read: 32 bytes with
// pulse weight, 20 without). A record too short for its form, with an impossible date or a
// value that is not a number is not placed; of two records in one period the earlier stands.
TAccSeries AccumulationSeries(const QList<QByteArray>& records, int kind, bool withWeight);

// The axis label of a period that starts on `start`: DD-MM-YYYY for a day, MM-YYYY for a
// month, YYYY for a year.
QString AccPeriodText(const QDate& start, int kind);
