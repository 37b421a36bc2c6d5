/*
 * Turns a whole-file write into a report result: CannotCreate when the file could not be created,
 * WriteFailed for any other failure, both carrying the system's reason.
 */
#include "core/files/AtomicFile.h"

#include "core/text/WholeFile.h"

TReportResult SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    const TFileWrite written = WriteWholeFile(path, bytes);
    if (written.Ok()) return TReportResult::Success();
    return TReportResult::Failure(written.failure == TFileWrite::Failure::Create
                                      ? TReportStatus::CannotCreate
                                      : TReportStatus::WriteFailed,
                                  written.reason);
}
