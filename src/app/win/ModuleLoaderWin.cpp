// The Windows build ships as one folder: the modules lie beside the executable, and only there.
// LoadLibraryEx with the module's absolute path never searches the current folder or PATH for
// the module itself; the altered search path finds its DLLs in the same folder.

#include "app/ModuleLoader.h"

#include <cstdio>
#include <string>
#include <windows.h>

namespace {

// The folder of the running executable, with its trailing backslash; empty when unknown.
std::wstring ExecutableFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size()) return std::wstring();
    path.resize(length);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring Wide(const char* text) {
    std::wstring wide;
    for (; *text != '\0'; ++text)
        wide += wchar_t(static_cast<unsigned char>(*text)); // the module names are ASCII
    return wide;
}

} // namespace

TModuleMain LoadModuleEntry(const char* moduleName, const char* entryName, const char* what) {
    const std::wstring folder = ExecutableFolder();
    if (folder.empty()) {
        std::fprintf(stderr,
                     "The program's %s module could not be loaded: the program's own folder "
                     "cannot be found\n",
                     what);
        return nullptr;
    }
    const std::wstring path = folder + Wide(moduleName);
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module != nullptr) {
        if (auto entry = reinterpret_cast<TModuleMain>(
                reinterpret_cast<void*>(GetProcAddress(module, entryName))))
            return entry;
    }
    std::fprintf(stderr, "The program's %s module could not be loaded:\n  %s: error %lu\n", what,
                 moduleName, static_cast<unsigned long>(GetLastError()));
    return nullptr;
}
