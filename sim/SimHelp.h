#pragma once
// The simulator's help table: its --help and the manual page kvt-nbiot-sim(1).

#include "core/text/HelpTable.h"

const THelpTable& SimHelpTable();
