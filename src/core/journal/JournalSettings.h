#pragma once
// Which journal a run records in: the command line's --journal or --no-journal, else the
// settings' "Journal/Database" (empty: none), else the default SQLite file.

#include "core/journal/JournalLocation.h"

#include <optional>

class TMyXmlFile;

inline constexpr char kJournalDatabaseKey[] = "Journal/Database";

// given: --journal's name, a SQLite file in a folder that exists; off: --no-journal.
TJournalLocationParse ChooseJournal(const TMyXmlFile& settings, const std::optional<QString>& given,
                                    bool off);
