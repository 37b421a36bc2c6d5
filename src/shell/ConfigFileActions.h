#pragma once
// The tool bar's Save and Load actions: configuration files on the Config tab, reports on the
// Accumulations and Events tabs.

#include <QString>
#include <functional>

class QWidget;
class TMainForm;

// What a file dialog is asked for. The filter has the "name|*.ext|name|*.*" form.
struct TFileDialogRequest {
    bool save = true; // save: asks before overwriting; load: demands an existing file
    QString title;
    QString filter;
    QString initialFolder; // never empty: the program's folder until a file is chosen
    QString defaultSuffix; // added to a name typed without an extension
};

// Shows the dialog and returns the chosen path, or an empty text when the user cancels.
using TFileChooser = std::function<QString(QWidget* owner, const TFileDialogRequest& request)>;

// Replaces the modal file dialog (tests); an empty chooser restores the real one.
void SetFileChooser(TFileChooser chooser);

// The Qt form of a "name|pattern|name|pattern" filter: "name (pattern);;name (pattern)".
QString QtFileFilter(const QString& filter);

// The folder both dialogs open in; empty until the first file is chosen.
QString FileDialogFolder(const TMainForm& form);

// Config tab: saves a configuration file; Accumulations and Events tabs: saves the report of
// the grid in front (nothing on the Masks sub-tab); any other tab: nothing.
void SaveActionExecute(TMainForm& form);
// Config tab: loads a configuration file into the pages; any other tab: nothing.
void LoadActionExecute(TMainForm& form);
