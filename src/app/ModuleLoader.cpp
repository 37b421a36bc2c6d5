/*
 * Finds the running executable's folder through /proc/self/exe and loads a module's entry from the
 * absolute candidates built from it. Each candidate is tried in turn until one yields the entry,
 * and every dlopen or dlsym failure is gathered into one message on standard error.
 */
#include "app/ModuleLoader.h"

#include "app/ModulePath.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

std::string ProgramFolder() {
    std::string path(4096, '\0');
    // readlink writes no terminator; the length it returns sets the string's size.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    path.resize(size_t(length));
    // rfind finds the last slash and substr keeps it, so /opt/x/bin/prog gives /opt/x/bin/.
    return path.substr(0, path.rfind('/') + 1);
}

TModuleMain LoadModuleEntry(const char* moduleName, const char* entryName, const char* what) {
    const std::vector<std::string> candidates =
        ModuleCandidates(ProgramFolder(), moduleName, KVT_WINDOW_MODULE_RELATIVE_DIR);
    if (candidates.empty()) {
        std::fprintf(stderr,
                     "The program's %s module could not be loaded: the program's own folder "
                     "cannot be found\n",
                     what);
        return nullptr;
    }
    std::string reasons;
    for (const std::string& candidate : candidates) {
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (auto entry = reinterpret_cast<TModuleMain>(dlsym(module, entryName))) return entry;
        }
        // dlerror returns the latest failure, whether from dlopen or from dlsym.
        if (const char* reason = dlerror()) reasons += std::string("\n  ") + reason;
    }
    std::fprintf(stderr, "The program's %s module could not be loaded:%s\n", what, reasons.c_str());
    return nullptr;
}
