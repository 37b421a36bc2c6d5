#pragma once
// Where the program and its window module find their modules on first use: by absolute path,
// beside the window module, from the program's own folder.

#include "app/ModuleLoader.h"
#include "app/ModulePath.h"

#include <QString>
#include <string>
#include <vector>

inline std::vector<std::string> ProgramModuleCandidates(const char* moduleName) {
    return ModuleCandidates(ProgramFolder(), moduleName, KVT_WINDOW_MODULE_RELATIVE_DIR);
}

// A module's entry as loaded once, or why it could not be.
template <typename TEntry> struct TLoadedEntry {
    TEntry entry = nullptr;
    QString error;
};
