#pragma once
// Display steps of the Counters, Timeouts and Battery pages (27 to 43): user-interface thread,
// values from the reply just received (numbers shown as unsigned decimals).

class TMainForm;

// The sensor timing item whose reply display step `step` shows (29 to 36, 39, 40); 0 otherwise.
int SensorItemOfStep(int step);

void ShowBatteryCounterStep(TMainForm& form, int step);
