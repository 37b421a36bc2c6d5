/*
 * Formats numbers for display: FloatText rounds to 15 significant digits by a round trip through
 * "%.14e", so 0.1 + 0.2 shows as "0.300".
 */
#include "core/session/NumberText.h"

#include "core/session/DateTimeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

QString FloatText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.14e", value);
    double rounded = std::strtod(digits, nullptr);
    // Negative zero compares equal to 0.0 and is replaced by positive zero.
    if (rounded == 0.0) rounded = 0.0; // no "-0.000"
    if (std::fabs(rounded) >= 1e15) return QString::number(rounded, 'E', 14);
    return QString::number(rounded, 'f', 3);
}

QString DateTimeOrMissing(const uint8_t* bytes, bool present) {
    return present && bytes ? DateTimeToText(bytes) : kMissingText;
}
