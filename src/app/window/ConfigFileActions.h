#pragma once
// The tool bar's Save, Load and Compare actions: configuration files on the Config tab, reports on
// the Accumulations and Events tabs.

#include "widgets/FileDialogs.h"

class TMainForm;

// The name the save dialogs propose: the serial number of the module read last and today's
// date (ProposedFileName).
QString ProposedFileName(const TMainForm& form);

// Config tab: saves a configuration file; Accumulations and Events tabs: saves the report of
// the grid in front (nothing on the Masks sub-tab); any other tab: nothing.
void SaveActionExecute(TMainForm& form);
// Config tab: loads a configuration file into the pages; any other tab: nothing.
void LoadActionExecute(TMainForm& form);
// Config tab: compares the pages with a configuration file (nothing is read from the module),
// marks the controls whose values differ and lists them; any other tab: nothing.
void CompareActionExecute(TMainForm& form);

// A differing value's row heading: its page and field in the user's language ("Protocol /
// Server port"), the file key only for a key the program does not know.
QString DifferenceCaption(const QString& key);
