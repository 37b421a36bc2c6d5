#include "BatteryCounterSteps.h"

void ShowBatteryCounterStep(TMainForm&, int) {}
