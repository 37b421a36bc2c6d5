#pragma once
// The simulator's help table: its --help and the manual page kvt-nbiot-sim(1).

#include "HelpTable.h"

const THelpTable& SimHelpTable();
