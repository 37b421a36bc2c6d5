#pragma once
// Display steps and the whole-configuration encoder: user-interface thread, reached from the
// worker through UI requests 0 and 1.

class TMainForm;

// Shows one step of a configuration read (-1 to 45). Steps 0 to 15 show the image; steps 16
// and later show the reply just received.
void ShowConfigStep(TMainForm& form, int step);

// Encodes all seven pages into the image (no operation started): 0, or -123 when the parameter
// list does not fit its area.
int EncodeAllTabs(TMainForm& form);
