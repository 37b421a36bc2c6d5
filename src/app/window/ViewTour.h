#pragma once
// A walk through every view of the window as a user meets it: each configuration page, each
// archive and event sub-tab, the daily consumption chart, the traffic panel, each dialog, the
// journal view and the commissioning dialog, opened by the command that opens it in use and closed
// again. The screenshot command and the layout tests share it.

#include <QString>
#include <functional>

class QWidget;
class TMainForm;

// Called once per view with its name ("device", "daily", "status", ...) and the window that
// shows it (the main window, or the dialog), laid out and painted.
using TViewVisitor = std::function<void(const QString& view, QWidget* window)>;

// Reads the configuration, every accumulation archive and every event view from the connected
// module, as the Read command on each page and sub-tab does; then clears the yearly archive's
// "With pulse weight" box, so that its grid shows the note of records read in the other form.
void ReadEveryView(TMainForm& form);

// Shows every page and sub-tab of the main window in turn, then opens every dialog.
void VisitEveryView(TMainForm& form, const TViewVisitor& visit);
