#pragma once
// The device status: the dialog shown while operation 3 polls the module.

class TMainForm;

// StateBtn: shows the status dialog modelessly and runs operation 3 until it is closed.
void StateBtnClick(TMainForm& form);
// Body of operation 3 (worker thread).
int DeviceStatus(TMainForm& form);
// UI request 3: refreshes the status dialog, if it is shown.
void RefreshStateDialog(TMainForm& form);
