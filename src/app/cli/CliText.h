#pragma once
// What the command line prints of a session: a status poll as the status dialog shows it, and
// the event mask as its check list shows it.

#include "core/session/ArchiveRecords.h"
#include "core/session/StatusDecode.h"

#include <QStringList>

// One line per row of the status dialog: its caption, then the values and the fixed texts
// between them, as the dialog shows them; empty texts are left out.
QStringList StatusLines(const TStatusView& view);

// One line per event kind, "[x] " before a kind the mask sets and "[ ] " before one it does not.
QStringList EventMaskLines(const TArchiveRecords& records);
