#pragma once
// Loading the window and chart modules by absolute path, from the program's own folder: dlopen
// on Linux, LoadLibraryEx on Windows.

#include <string>

using TModuleMain = int (*)(int, char**);

// The entry `entryName` of module `moduleName`; null, with the reasons on standard error, when
// it cannot be loaded. `what` names the module in the message ("window", "chart").
TModuleMain LoadModuleEntry(const char* moduleName, const char* entryName, const char* what);

// The folder of the running executable, with its trailing slash; empty when it cannot be read.
std::string ProgramFolder();
