#pragma once
// The program's file dialogs: configuration load and save, report save, traffic save. Each
// opens in the folder a file was last chosen in (the user's documents folder the first time)
// and a save dialog proposes a name; the folder is kept on the window and in the settings file.

#include <QString>
#include <functional>

class QWidget;

// What a file dialog is asked for. The filter has the "name|*.ext|name|*.*" form.
struct TFileDialogRequest {
    bool save = true; // save: asks before overwriting; load: demands an existing file
    QString title;
    QString filter;
    QString initialFolder; // where the dialog opens
    QString fileName;      // the name a save dialog proposes, without extension; empty: none
    QString defaultSuffix; // added to a name typed without an extension
    bool suffixFollowsFilter = false; // the filter chosen in the dialog sets the default suffix
};

// Shows the dialog and returns the chosen path, or an empty text when the user cancels.
using TFileChooser = std::function<QString(QWidget* owner, const TFileDialogRequest& request)>;

// Replaces the modal file dialog (tests); an empty chooser restores the real one.
void SetFileChooser(TFileChooser chooser);

// The Qt form of a "name|pattern|name|pattern" filter: "name (pattern);;name (pattern)".
QString QtFileFilter(const QString& filter);

// The folder a file was last chosen in through `widget`'s window (the main window also for its
// floating panels); empty until then. The settings file keeps it between runs.
QString LastFileFolder(const QWidget* widget);
void SetLastFileFolder(QWidget* widget, const QString& folder);

// Opens the dialog over `owner` in FileDialogFolder(LastFileFolder(owner)) and returns the
// chosen path (empty: cancelled); a chosen file's folder becomes the last folder.
QString ChooseFile(QWidget* owner, TFileDialogRequest request);
