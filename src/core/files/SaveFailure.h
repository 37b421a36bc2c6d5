#pragma once
// The one message of a file that could not be saved: "File not saved: NAME: REASON".

#include "core/files/ReportResult.h"

class XmlStoreError;

#include <QString>

// In the current language; the name as the user's system writes paths.
QString FileNotSavedText(const QString& path, const QString& reason);

// "File not loaded: NAME: REASON".
QString FileNotLoadedText(const QString& path, const QString& reason);

// A writer's failure in words for the user: the system's reason for a file that could not be
// made or written, the program's own for contents the format cannot hold.
QString SaveFailureReason(const TReportResult& result);
inline QString FileNotSavedText(const QString& path, const TReportResult& result) {
    return FileNotSavedText(path, SaveFailureReason(result));
}

// What an error of the XML store tells the user: a file that could not be saved as every writer
// says it, any other error as the store words it, with the system's reason when there is one.
QString XmlStoreErrorText(const XmlStoreError& error);
