/*
 * Builds the user's messages for failed saves and loads from the current language's texts, with
 * the path in native separators, and words XML store errors the same way.
 */
#include "core/files/SaveFailure.h"

#include "core/files/FileTexts.h"
#include "core/text/XmlFile.h"

#include <QDir>

QString FileNotSavedText(const QString& path, const QString& reason) {
    return Tr(kMainFormFileNotSavedText).arg(QDir::toNativeSeparators(path), reason);
}

QString FileNotLoadedText(const QString& path, const QString& reason) {
    return Tr(kMainFormFileNotLoadedReasonText).arg(QDir::toNativeSeparators(path), reason);
}

QString SaveFailureReason(const TReportResult& result) {
    if (result.status == TReportStatus::TooLarge) return Tr(kMainFormFileTooLargeText);
    return result.detail;
}

QString XmlStoreErrorText(const XmlStoreError& error) {
    // A save failure with a known file reads like any writer's "File not saved"; without a system
    // reason the store's message stands in as the reason.
    if (error.Code() == XmlSaveFailed && !error.FileName().isEmpty())
        return FileNotSavedText(error.FileName(),
                                error.Reason().isEmpty() ? error.Message() : error.Reason());
    if (error.Reason().isEmpty()) return error.Message();
    return error.Message() + QStringLiteral(": ") + error.Reason();
}
