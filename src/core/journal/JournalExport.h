#pragma once
// The journal's records written to a report file page by page: every record a filter takes,
// newest first, however many there are, in memory that stays the same for any number. The
// records stored once the export has begun are left out, so that its pages never shift.

#include "core/files/ReportResult.h"
#include "core/journal/JournalDatabase.h"

#include <QString>
#include <functional>

// Told after each page: the rows handed to the file so far and in all (a text report reads its
// rows twice and counts both). Answering false stops the export: nothing is written.
using TJournalExportProgress = std::function<bool(qint64 done, qint64 total)>;

// Records read in one go.
inline constexpr int kJournalExportPage = 1000;

// Writes the records through the report writers (the extension picks the format) to path, whole
// or not at all. A journal that cannot be read, or a progress that stops it, gives
// TReportStatus::Stopped (the store's reason in the detail when it could not be read) and leaves
// the old file as it was.
TReportResult ExportJournal(TJournalDatabase& store, TJournalFilter filter, const QString& path,
                            const TJournalExportProgress& progress = {});
