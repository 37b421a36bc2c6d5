#pragma once
// The status dialog's refresh after each poll of `OpStatus`.

#include "core/session/StatusState.h"

class TStateDialog;
struct TStatusView;

// `UiRefreshState`: shows the snapshot in the dialog, if there is one.
void RefreshStateDialog(TStateDialog* dialog, const TStatusSnapshot& snapshot);
// Puts a status view into the dialog's fields.
void ShowStatusView(TStateDialog& dialog, const TStatusView& view);
