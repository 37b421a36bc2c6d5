#include "AtomicFile.h"

#include <QSaveFile>

TReportResult SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure must leave the old file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return TReportResult::Failure(TReportStatus::CannotCreate, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return TReportResult::Failure(TReportStatus::WriteFailed, error);
    }
    if (!file.commit())
        return TReportResult::Failure(TReportStatus::WriteFailed, file.errorString());
    return TReportResult::Success();
}
