// The journal module's entry: the journal's store with Qt SQL, which the program and its window
// load with the first record or the first look at the journal.

#include "core/journal/JournalDatabase.h"

extern "C" __attribute__((visibility("default"))) TJournalDatabase* KvtNewJournalDatabase() {
    return ProgramJournalDatabase(nullptr).release();
}
