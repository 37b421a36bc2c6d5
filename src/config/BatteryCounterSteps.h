#pragma once
// Display steps of the Counters, Timeouts and Battery pages (27 to 43): user-interface thread,
// values from the reply just received.

class TMainForm;

void ShowBatteryCounterStep(TMainForm& form, int step);
