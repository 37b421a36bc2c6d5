#pragma once
// The status dialog shown while operation 3 polls the module, and its refresh after each poll.

class TMainForm;
class TStateDialog;
struct TStatusView;

// StateBtn: shows the status dialog modelessly and runs operation 3 until it is closed.
void StateBtnClick(TMainForm& form);
// UI request 3: refreshes the status dialog, if it is shown.
void RefreshStateDialog(TMainForm& form);
// Puts a status view into the dialog's fields.
void ShowStatusView(TStateDialog& dialog, const TStatusView& view);
