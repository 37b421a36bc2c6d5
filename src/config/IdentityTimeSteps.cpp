#include "IdentityTimeSteps.h"

void ShowIdentityTimeStep(TMainForm&, int) {}
