#pragma once
// Typing rules of the configuration pages' edits, from what each module item holds: a number in
// its range, a real date and time, a dotted IPv4 address, a text of at most so many characters
// of the module's code page. What is typed is kept as typed: a value the item cannot hold gets
// a red frame and the reason in its hint, and a write refuses it. Texts the program puts into an
// edit (a read, a loaded file) are shown whole whatever they hold, and marked the same way.

#include "core/session/FieldRules.h"

#include <functional>

class QLineEdit;
class QWidget;

// Installs the field's typing rule on the edit and marks the edit with its field.
void ApplyFieldRule(QLineEdit* edit, TField field);

struct TConfigPages;
// Every page's edits with the rules of their fields.
void ApplyFieldRules(const TConfigPages& pages);

// Calls `notify` with why the value is wrong (for the information line) whenever typing in a
// marked edit below `root` leaves a value its module item cannot hold.
void ReportWrongValues(QWidget* root, const std::function<void(const QString&)>& notify);
// The same with the edit's field, and also when typing leaves a value its item can hold (an
// empty text then), so that a complaint shown about the field can be taken back.
void ReportTypedValues(QWidget* root, const std::function<void(TField, const QString&)>& notify);

// Adds the allowed values to the hint of every marked edit below `root`, on a line of its own
// ("Allowed: 1–65535"), and why the value is wrong when it is; called after the hints are set in
// the current language.
void AddAllowedHints(QWidget* root);
