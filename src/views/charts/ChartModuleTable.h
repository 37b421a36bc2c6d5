#pragma once
// The charts' table for the window: what the charts module gives when loaded, and what a
// program that links the charts installs directly.

#include "widgets/ChartModule.h"

const TChartModule& ChartModuleTable();
