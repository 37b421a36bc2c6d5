#pragma once
// Where the program looks for its window and chart modules: only by absolute path, beside the
// executable (the build) and in its library folder (installed), both found from the
// executable's own path. A bare name would go through the library search path and a relative
// one through the working folder, so that a planted library could run as the program.

#include <string>
#include <vector>

// The module's paths to try; none when `programFolder` (with its trailing slash) is not an
// absolute folder. `libraryDir` is the installed module folder relative to the program's.
inline std::vector<std::string> ModuleCandidates(const std::string& programFolder,
                                                 const std::string& moduleName,
                                                 const std::string& libraryDir) {
    if (programFolder.empty() || programFolder.front() != '/' || programFolder.back() != '/')
        return {};
    return {programFolder + moduleName, programFolder + libraryDir + '/' + moduleName};
}
