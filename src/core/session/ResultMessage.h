#pragma once
// What the information line shows for an operation and its result code.

#include <QString>

struct TArchiveRecords;
struct TOpenFailure;

enum class InfoColour { ButtonFace, Yellow, Red };

struct TResultMessage {
    QString text;
    InfoColour colour;
};

// The caption shown while operation n runs (empty for a number outside 0 to 17).
// selector is the archive selector, which names `OpEventMaskOrClear`.
QString OperationCaption(int operation, int selector);

// portName is the full saved name, as the user chose it. openFailure, when given, says why the
// device could not be opened; it adds to ErrorOpenPort's text only.
TResultMessage ResultMessage(int operation, int result, const QString& portName,
                             const TOpenFailure* openFailure = nullptr);

// What a completed archive operation did, to follow "Operation completed": the records read,
// the event mask written, the archives cleared; empty for any other operation.
QString CompletedDetail(int operation, int selector, const TArchiveRecords& records);

// ": <the system's reason>" with the way out where there is one; empty without an error number.
QString OpenFailureReason(const TOpenFailure& failure);
