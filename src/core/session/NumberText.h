#pragma once
// Number and missing-value texts shared by the status dialog and the archive grids.

#include <QString>
#include <cstdint>

// What a field shows when its value is missing or has no text.
inline const QString kMissingText = QStringLiteral("???");

// A double in fixed notation with 3 decimals, rounded to 15 significant digits; numbers with
// more than 15 integer digits in scientific notation; NAN, INF and -INF for the special values.
QString FloatText(double value);

// The date-time of the 6 bytes at `bytes`, or "???" when `present` is false.
QString DateTimeOrMissing(const uint8_t* bytes, bool present);
