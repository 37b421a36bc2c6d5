#pragma once
// Text form of a module date-time (seconds, minutes, hours, day, month, year - 2000):
// DD-MM-YYYY hh:mm:ss. Used by the configuration pages, the status dialog and the archives.

#include "core/session/ConfigImage.h"

#include <QString>

class QDateTime;
#include <cstdint>

// Out-of-range parts show as "00"; the year byte always shows as 2000 + byte.
QString DateTimeToText(const uint8_t* bytes);
inline QString DateTimeToText(const TDateTimeBytes& bytes) {
    return DateTimeToText(bytes.data());
}

// Parses DD-MM-YYYY hh:mm:ss ("." also separates the date; a year below 256 is taken as
// 2000 + year). Never fails: parsing stops at the first part that cannot be read and every part
// not stored stays 0.
void DateTimeFromText(const QString& text, uint8_t* bytes);
inline TDateTimeBytes DateTimeFromText(const QString& text) {
    TDateTimeBytes bytes{};
    DateTimeFromText(text, bytes.data());
    return bytes;
}

// A local date and time as the module keeps it (year - 2000 in the last byte).
TDateTimeBytes DateTimeBytesOf(const QDateTime& time);

// A time zone as the Time page shows it: "-2", "+0", "+3".
QString TimeZoneText(int zone);
