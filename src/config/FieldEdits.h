#pragma once
// Typing rules of the configuration pages' edits, from what each module item holds: a number in
// its range, a real date and time, a dotted IPv4 address, a text of at most so many characters
// of the module's code page. Texts the program puts into an edit (a read, a loaded file) are
// shown whole whatever they hold; a write then refuses what the module cannot hold.

#include "FieldRules.h"

class QLineEdit;
class QWidget;

// Installs the field's typing rule on the edit and marks the edit with its field.
void ApplyFieldRule(QLineEdit* edit, TField field);

struct TConfigPages;
// Every page's edits with the rules of their fields.
void ApplyFieldRules(const TConfigPages& pages);

// Adds the allowed values to the hint of every marked edit below `root`, on a line of its own
// ("Allowed: 1–65535"); called after the hints are set in the current language.
void AddAllowedHints(QWidget* root);
