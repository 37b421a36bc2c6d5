#pragma once
// Display steps of the Device and Time pages (16 to 26, 44, 45): user-interface thread, values
// from the reply just received.

class TMainForm;

void ShowIdentityTimeStep(TMainForm& form, int step);
