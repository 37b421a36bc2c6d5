/*
 * Maps the outcome of WriteWholeFile to a report result: a create failure becomes CannotCreate,
 * any other failure WriteFailed, both keeping the write's reason.
 */
#include "AtomicFile.h"

#include "WholeFile.h"

TReportResult SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    const TFileWrite written = WriteWholeFile(path, bytes);
    if (written.Ok()) return TReportResult::Success();
    return TReportResult::Failure(written.failure == TFileWrite::Failure::Create
                                      ? TReportStatus::CannotCreate
                                      : TReportStatus::WriteFailed,
                                  written.reason);
}
