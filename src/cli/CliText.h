#pragma once
// What the command line prints of the window's displays: the status dialog's fields and the
// archive grid or event mask list in front.

#include <QStringList>

class TMainForm;
class TStateDialog;

// One "caption: value" line per row of fields of the dialog, the values as it shows them.
QStringList StatusLines(const TStateDialog& dialog);

// The grid in front as the text report shows it; on the Masks sub-tab, one line per event
// kind, "[x] " before a kind that is set and "[ ] " before one that is not.
QStringList ArchiveLines(const TMainForm& form);
