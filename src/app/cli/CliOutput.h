#pragma once
// Standard output as the command line's file: `--out -` writes there the bytes the file would
// hold, and --json its document.

#include "core/files/ReportResult.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Writes the bytes as they are (no line-end translation); false when not all of them went out.
bool WriteStandardOutput(const QByteArray& bytes);

// Keeps the system's error number of a write to standard output that failed; the first one
// counts.
void NoteStandardOutputFailure(int error);
// After flushing what is still buffered: the system's words for the first write to standard
// output that failed, empty when every byte went out. A run whose output was lost (a full disk,
// /dev/full) has failed, whatever else went well.
QString StandardOutputFailure();

bool StandardOutputIsTerminal();

// The text as a terminal may be given it: every control character but the tab (C0, DEL and C1,
// a line end among them) as \xNN. Module texts (a user ID, a debug answer) and the journal's may
// hold escape sequences that a terminal would obey.
QString TerminalText(const QString& text);

// True for the kinds that are no text (.xls, .xlsx, .png), told by the name's extension: a
// terminal is not the place for them.
bool IsBinaryKind(const QString& kindName);

// Writes with `write`, which writes a whole file to the path it is given: to `out` (made
// absolute), or for "-" to a temporary file named by `kindName`'s extension whose bytes then go
// to standard output, so that both hold the same bytes.
using TFileWrite = std::function<TReportResult(const QString& path)>;
TReportResult WriteOut(const QString& out, const QString& kindName, const TFileWrite& write);
