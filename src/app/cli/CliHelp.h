#pragma once
// The program's help table: `--cli --help` and the manual page kvt-nbiot-config(1).

#include "core/text/HelpTable.h"

const THelpTable& CliHelpTable();
