#pragma once
// Loads an entry of one of the program's modules from its file, by absolute path only: a bare
// name would go through the library search path, where a planted library could run as the
// program.

#include <QString>
#include <string>
#include <vector>

// The entry `entryName` of the first of `paths` that loads; null, with each path's reason in
// `error`, when none does. A module found is kept loaded until the process ends.
void* FindModuleEntry(const std::vector<std::string>& paths, const char* entryName, QString* error);
