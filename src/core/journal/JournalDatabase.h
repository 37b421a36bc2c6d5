#pragma once
// The journal's database as the writer, the Journal window, commissioning and the command line
// reach it: the store (JournalStore.h) behind an interface. The program and its window module
// load the store, with Qt SQL, from a module of its own with the first record or the first look
// at the journal, so that a window that records nothing yet starts without it; the modules,
// the tests and the Windows build have the store linked in.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"
#include "core/journal/JournalStore.h"
#include "core/text/TextDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// As TJournalStore, whose calls these are.
class TJournalDatabase {
public:
    virtual ~TJournalDatabase() = default;
    virtual bool Open(const TJournalLocation& location) = 0;
    virtual bool OpenForReading(const TJournalLocation& location) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Add(const QList<TJournalRecord>& records) = 0;
    virtual std::optional<QList<TJournalRecord>> Find(const TJournalFilter& filter) = 0;
    virtual std::optional<TJournalRecord> Record(qint64 id) = 0;
    virtual std::optional<qint64> Count(const TJournalFilter& filter) = 0;
    virtual std::optional<qint64> LastId() = 0;
    virtual std::optional<QList<TRoundWriteRecord>> RoundDigests() = 0;
    virtual void SetGiveUp(std::function<bool()> giveUp) = 0;
    virtual void Interrupt() = 0;
    virtual const QString& Error() const = 0;
    virtual const QString& MovedAside() const = 0;
    virtual const TJournalLocation& Location() const = 0;
};

// A new database, not open yet: from the loader that SetJournalDatabaseLoader installed, else
// from ProgramJournalDatabase. Null, with what is missing in `error`, when the store cannot be
// had. Any thread may call it.
std::unique_ptr<TJournalDatabase> NewJournalDatabase(QString* error);

using TJournalDatabaseLoader = std::function<std::unique_ptr<TJournalDatabase>(QString* error)>;
// Replaces where the databases come from (a test points it at a module file); empty: the
// program's own again. Not while a database is being made.
void SetJournalDatabaseLoader(TJournalDatabaseLoader loader);

// The program's own source of databases. The library's definition (JournalDatabaseLinked.cpp)
// gives the store linked in; the program and its window module define their own, which load the
// journal module, and so link neither the store nor Qt SQL: a static library's file is linked
// only for names that nothing before it defines.
std::unique_ptr<TJournalDatabase> ProgramJournalDatabase(QString* error);

// The journal module: its file, and its entry `TJournalDatabase* KvtNewJournalDatabase()`
// (a new database of the store linked into it, owned by the caller).
inline constexpr char kJournalModuleName[] = "libkvt-nbiot-journal.so";
inline constexpr char kJournalModuleEntryName[] = "KvtNewJournalDatabase";
using TJournalModuleEntry = TJournalDatabase* (*)();

// The module's entry from the first of `paths` (absolute) that loads; null, with each path's
// reason in `error`, when none does. The module stays loaded: its databases may live until the
// process ends.
TJournalModuleEntry LoadJournalModule(const std::vector<std::string>& paths, QString* error);

// What the journal says when its database module cannot be loaded.
inline constexpr TextDef kJournalModuleMissingText{
    "Journal/ModuleMissingText", "The journal's database could not be loaded: %1"};
