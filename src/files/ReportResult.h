#pragma once
// What a report writer tells its caller; the Save action turns any failure into "File not saved".

#include <QString>

enum class TReportStatus {
    Ok,
    TooLarge,     // more rows, columns or characters than the file format can hold
    BadInput,     // a sheet the format cannot express (such as an invalid sheet name)
    BuildFailed,  // the format library refused the contents
    CannotCreate, // the file (or its temporary twin) cannot be created in the target folder
    WriteFailed,  // writing or replacing the target failed; the old file is left as it was
};

struct TReportResult {
    TReportStatus status = TReportStatus::Ok;
    QString detail; // for the developer; never shown in place of the localised message

    bool Ok() const { return status == TReportStatus::Ok; }
    static TReportResult Success() { return {}; }
    static TReportResult Failure(TReportStatus status, const QString& detail) {
        return {status, detail};
    }
};
