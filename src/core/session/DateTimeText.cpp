/*
 * Converts the module's six-byte date-time (seconds, minutes, hours, day, month, year - 2000) to
 * and from DD-MM-YYYY hh:mm:ss text, builds those bytes from a QDateTime, and formats a time zone.
 * DateTimeToText shows any out-of-range part as 00. DateTimeFromText walks the text with one
 * position through ReadNumber and the separator checks, and stores each part as soon as it passes
 * its range check, so the parts read before a failure are kept.
 */
#include "core/session/DateTimeText.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Byte indices in the six-byte array, in the module's order from seconds up to year.
enum : int { Seconds = 0, Minutes = 1, Hours = 2, Day = 3, Month = 4, Year = 5 };

// Two zero-padded digits; a value outside low..limit-1 shows as "00", so a day of 0 or 32 gives
// "00" and a month of 7 gives "07".
QString TwoDigits(unsigned value, unsigned limit, unsigned low = 0) {
    if (value < low || value >= limit) value = 0;
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Reads a run of digits at `pos`; very long runs saturate instead of overflowing.
unsigned ReadNumber(const QString& text, int& pos) {
    unsigned value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        // Saturating at 100000 keeps value * 10 within unsigned range; such a value fails every
        // range check below, so "9999999" as a day ends the parse.
        value = std::min(value * 10 + unsigned(text[pos].unicode() - u'0'), 100000u);
        ++pos;
    }
    return value;
}

bool IsDigitAt(const QString& text, int pos) {
    return pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9';
}

bool IsDateSeparatorAt(const QString& text, int pos) {
    return pos < text.size() && (text[pos] == u'.' || text[pos] == u'-');
}

} // namespace

QString DateTimeToText(const uint8_t* b) {
    // The year byte is added to 2000 unchecked, so a byte of 24 shows as 2024 and one of 255 as
    // 2255.
    return TwoDigits(b[Day], 32, 1) + u'-' + TwoDigits(b[Month], 13, 1) + u'-' +
           QString::number(2000 + b[Year]) + u' ' + TwoDigits(b[Hours], 24) + u':' +
           TwoDigits(b[Minutes], 60) + u':' + TwoDigits(b[Seconds], 60);
}

void DateTimeFromText(const QString& source, uint8_t* b) {
    // Zeroed first so that a parse stopping early leaves every later part 0.
    std::fill(b, b + 6, uint8_t(0));
    // The appended " z" makes every number end at a non-digit.
    const QString text = source.trimmed() + QStringLiteral(" z");
    int pos = 0;

    if (!IsDigitAt(text, pos)) return;
    const unsigned day = ReadNumber(text, pos);
    if (day < 1 || day > 31) return;
    b[Day] = uint8_t(day);
    // Checks the character after the day and steps past it; only '.' or '-' lets parsing go on.
    if (!IsDateSeparatorAt(text, pos++)) return;

    if (!IsDigitAt(text, pos)) return;
    const unsigned month = ReadNumber(text, pos);
    if (month < 1 || month > 12) return;
    b[Month] = uint8_t(month);
    if (!IsDateSeparatorAt(text, pos++)) return;

    if (!IsDigitAt(text, pos)) return;
    const unsigned year = ReadNumber(text, pos);
    // Both "24" and "2024" give the byte 24; a year from 256 to 1999 or above 2255 ends the parse,
    // leaving the time zero.
    if (year < 256)
        b[Year] = uint8_t(year);
    else if (year >= 2000 && year <= 2255)
        b[Year] = uint8_t(year - 2000);
    else
        return;

    // Skips the blanks after the year. With none, the next character cannot be a digit, because
    // the year read took them all, and the parse ends.
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    if (!IsDigitAt(text, pos)) return;
    const unsigned hours = ReadNumber(text, pos);
    if (hours > 23) return;
    b[Hours] = uint8_t(hours);
    // The size check comes first so that a text ending after the hours is never indexed past its
    // end.
    if (pos >= text.size() || text[pos++] != u':') return;

    if (!IsDigitAt(text, pos)) return;
    const unsigned minutes = ReadNumber(text, pos);
    if (minutes > 59) return;
    b[Minutes] = uint8_t(minutes);
    if (pos >= text.size() || text[pos++] != u':') return;

    if (!IsDigitAt(text, pos)) return;
    const unsigned seconds = ReadNumber(text, pos);
    // Seconds above 59 stay 0; nothing follows, so no return is needed.
    if (seconds < 60) b[Seconds] = uint8_t(seconds);
}

TDateTimeBytes DateTimeBytesOf(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    // Each part narrowed to a byte, the year taken as year - 2000 (2024 gives 24).
    return {uint8_t(clock.second()), uint8_t(clock.minute()), uint8_t(clock.hour()),
            uint8_t(date.day()),     uint8_t(date.month()),   uint8_t(date.year() - 2000)};
}

QString TimeZoneText(int zone) {
    // A non-negative zone gets an explicit plus (0 gives "+0", 3 gives "+3"); QString::number
    // already writes a negative zone's minus.
    return zone < 0 ? QString::number(zone) : QLatin1Char('+') + QString::number(zone);
}
