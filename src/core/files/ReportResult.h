#pragma once
// What a file writer tells its caller; the caller turns any failure into "File not saved: NAME:
// REASON" (SaveFailure.h).

#include <QString>

enum class TReportStatus {
    Ok,
    TooLarge,     // more rows, columns or characters than the file format can hold
    BadInput,     // a sheet the format cannot express (such as an invalid sheet name)
    BuildFailed,  // the format library refused the contents
    CannotCreate, // the file (or its temporary twin) cannot be created in the target folder
    WriteFailed,  // writing, syncing or replacing the target failed; the old file is left as it was
    Stopped,      // the rows' source stopped before its end (cancelled, or it could not be read):
                  // nothing new is left and the old file is as it was
};

struct TReportResult {
    TReportStatus status = TReportStatus::Ok;
    // CannotCreate and WriteFailed: the system's reason, shown after the file's name; otherwise
    // what the format refused, for the developer.
    QString detail;

    bool Ok() const { return status == TReportStatus::Ok; }
    explicit operator bool() const { return Ok(); }
    static TReportResult Success() { return {}; }
    static TReportResult Failure(TReportStatus status, const QString& detail) {
        return {status, detail};
    }
};
