#pragma once
// The traffic monitor's line for one frame: time stamp with milliseconds, direction, the bytes
// in hexadecimal (password bytes as "**") and the exchange's result code and text.

#include "core/link/Traffic.h"

#include <QString>

// The result text: "OK" for 0, else the words the information line shows for the code.
QString TrafficResultText(int result, const QString& portName);
// The line of a frame, or of the end of an archive: "hh:mm:ss.zzz ==== End of archive,
// records read: 12 ====".
QString TrafficLine(const TTrafficRecord& record, const QString& portName);
// A line without a frame: a result of the operation that no exchange carried (the port that
// could not be opened).
QString TrafficResultLine(int64_t timeMs, int result, const QString& text);
