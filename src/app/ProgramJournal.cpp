// The program's and its window module's own source of the journal's store: the journal module,
// loaded the first time a store is asked for (the first record, the first look at the journal)
// and tried once. Defined here, it keeps the linked one (JournalDatabaseLinked.cpp), and with it
// Qt SQL, out of both: a window starts without it, a command that records nothing never loads it.

#include "app/ProgramModules.h"
#include "core/journal/JournalDatabase.h"

std::unique_ptr<TJournalDatabase> ProgramJournalDatabase(QString* error) {
    static const TLoadedEntry<TJournalModuleEntry> loaded = [] {
        TLoadedEntry<TJournalModuleEntry> module;
        module.entry =
            LoadJournalModule(ProgramModuleCandidates(kJournalModuleName), &module.error);
        return module;
    }();
    if (!loaded.entry && error) *error = loaded.error;
    return std::unique_ptr<TJournalDatabase>(loaded.entry ? loaded.entry() : nullptr);
}
