#pragma once
// Loads the charts module by its absolute path: beside the window's own module, where the build
// and the installed program both keep it.

#include "widgets/ChartModule.h"

#include <string>

// The module in `folder` (absolute, with its trailing slash); null with the loader's reason in
// `error` when it is missing or not a charts module.
const TChartModule* LoadChartModuleFrom(const std::string& folder, QString* error);
// The module beside the file that holds this code (the window module, or a program linking it).
const TChartModule* LoadChartModuleBesideWindow(QString* error);
