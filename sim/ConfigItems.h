#pragma once
// The configuration items of a new module: identity texts, clock, counters, batteries, sensor
// timing and the NB-IoT channel settings (group 69), with the answer lengths of the firmware.
// Writes (function 16) are checked for their lengths and stored where the reads find them; the
// guarded identity write (0x68) exists from software version 1.04 on.

#include "sim/ModuleModel.h"

#include <string_view>

namespace sim {

// Digits of the first four characters of a software version text ("1.04" gives 104).
int SoftwareVersionNumber(std::string_view text);

// Installs the items and the write handlers into the model. The version text decides which
// items exist: counter 2's own maximum and weight from 1.03, time synchronisation and the
// identity write from 1.04. Writes to items outside the configuration go on to the function 16
// handler that was in place before.
void InstallConfigItems(TModuleModel& model, std::string_view softwareVersion = "1.04");

} // namespace sim
