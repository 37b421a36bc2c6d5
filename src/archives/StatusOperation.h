#pragma once
// The device status: the dialog shown while operation 3 polls the module.

#include <cstdint>

class TMainForm;
class TStateDialog;
struct TLinkContext;
struct TStatusSnapshot;
struct TStatusView;

// StateBtn: shows the status dialog modelessly and runs operation 3 until it is closed.
void StateBtnClick(TMainForm& form);
// Body of operation 3 (worker thread).
int DeviceStatus(TMainForm& form);
// UI request 3: refreshes the status dialog, if it is shown.
void RefreshStateDialog(TMainForm& form);

// One poll: working time, status, counters (by the weight flag), progress bytes and batteries
// into the snapshot; the result of the first request that fails, else 0.
int PollStatus(TLinkContext& link, TStatusSnapshot& snapshot, bool withWeight);
// Puts a status view into the dialog's fields.
void ShowStatusView(TStateDialog& dialog, const TStatusView& view);
