/*
 * Decides where the .xlsx writers come from: a process-wide loader installed by
 * SetXlsxWriterLoader and guarded by a mutex, otherwise ProgramXlsxFileWriter. WriteXlsxSheet and
 * WriteXlsxStream ask XlsxFileWriter on every call and turn a missing writer into BuildFailed with
 * the reason. LoadSheetsModule looks up the module's entry function and calls it.
 */
#include "core/files/XlsxModule.h"

#include "core/files/ModuleFile.h"

#include <mutex>

namespace {

struct TLoaderState {
    std::mutex mutex;
    TXlsxWriterLoader loader;
};

TLoaderState& LoaderState() {
    static TLoaderState state;
    return state;
}

} // namespace

TXlsxFileWriter XlsxFileWriter(QString* error) {
    TXlsxWriterLoader loader;
    {
        TLoaderState& state = LoaderState();
        const std::lock_guard lock(state.mutex);
        // The loader is copied under the lock and called outside it, so a slow loader does not
        // hold the mutex and a loader calling SetXlsxWriterLoader cannot deadlock.
        loader = state.loader;
    }
    return loader ? loader(error) : ProgramXlsxFileWriter(error);
}

void SetXlsxWriterLoader(TXlsxWriterLoader loader) {
    TLoaderState& state = LoaderState();
    const std::lock_guard lock(state.mutex);
    state.loader = std::move(loader);
}

TReportResult WriteXlsxSheet(const TSheet& sheet, const QString& path) {
    QString missing;
    const TXlsxFileWriter writer = XlsxFileWriter(&missing);
    if (!writer) return TReportResult::Failure(TReportStatus::BuildFailed, missing);
    return writer->file(sheet, path);
}

TReportResult WriteXlsxStream(const TReportSource& source, const QString& path) {
    QString missing;
    const TXlsxFileWriter writer = XlsxFileWriter(&missing);
    if (!writer) return TReportResult::Failure(TReportStatus::BuildFailed, missing);
    return writer->stream(source, path);
}

TXlsxFileWriter LoadSheetsModule(const std::vector<std::string>& paths, QString* error) {
    QString reason;
    auto entry = reinterpret_cast<TSheetsModuleEntry>(
        FindModuleEntry(paths, kSheetsModuleEntryName, &reason));
    TXlsxFileWriter writer = entry ? entry() : nullptr;
    // A module whose entry returns null gets its own reason; error is written only when no writer
    // results and error is non-null.
    if (entry && !writer) reason = QStringLiteral("%1 gave no writer").arg(kSheetsModuleEntryName);
    if (!writer && error) *error = Tr(kSheetsModuleMissingText).arg(reason);
    return writer;
}
