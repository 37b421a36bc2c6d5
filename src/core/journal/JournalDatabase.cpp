/*
 * Keeps one process-wide, replaceable loader behind a mutex and makes each new journal database
 * from it, falling back to the program's own source. It also finds the journal module's entry.
 */
#include "core/journal/JournalDatabase.h"

#include "core/files/ModuleFile.h"

#include <mutex>

namespace {

struct TLoaderState {
    std::mutex mutex;
    TJournalDatabaseLoader loader;
};

TLoaderState& LoaderState() {
    static TLoaderState state;
    return state;
}

} // namespace

std::unique_ptr<TJournalDatabase> NewJournalDatabase(QString* error) {
    TJournalDatabaseLoader loader;
    {
        TLoaderState& state = LoaderState();
        const std::lock_guard lock(state.mutex);
        // The loader is copied under the lock and called outside it, so that a slow load holds no
        // lock while SetJournalDatabaseLoader runs.
        loader = state.loader;
    }
    return loader ? loader(error) : ProgramJournalDatabase(error);
}

void SetJournalDatabaseLoader(TJournalDatabaseLoader loader) {
    TLoaderState& state = LoaderState();
    const std::lock_guard lock(state.mutex);
    state.loader = std::move(loader);
}

TJournalModuleEntry LoadJournalModule(const std::vector<std::string>& paths, QString* error) {
    QString reason;
    auto entry = reinterpret_cast<TJournalModuleEntry>(
        FindModuleEntry(paths, kJournalModuleEntryName, &reason));
    // Any lookup failure reason is reported only when the caller passed an `error`.
    if (!entry && error) *error = Tr(kJournalModuleMissingText).arg(reason);
    return entry;
}
