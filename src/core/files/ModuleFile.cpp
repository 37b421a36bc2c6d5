/*
 * Tries each module file in order and returns the named entry of the first that loads and exports
 * it, joining one reason per failed path into error. On Windows nothing is loaded, so every path
 * is refused.
 */
#include "core/files/ModuleFile.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

void* FindModuleEntry(const std::vector<std::string>& paths, const char* entryName,
                      QString* error) {
    QStringList reasons;
#ifndef _WIN32
    for (const std::string& path : paths) {
        if (path.empty() || path.front() != '/') {
            reasons << QStringLiteral("%1: not an absolute path").arg(QString::fromStdString(path));
            continue;
        }
        // RTLD_NOW binds every symbol now, so a module with a missing dependency fails here rather
        // than at a later call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            reasons << QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (void* entry = dlsym(module, entryName)) return entry;
        reasons << QStringLiteral("%1: no %2")
                       .arg(QString::fromStdString(path), QString::fromLatin1(entryName));
        dlclose(module);
    }
#else
    Q_UNUSED(entryName);
    for (const std::string& path : paths)
        reasons << QStringLiteral("%1: modules are not loaded in this build")
                       .arg(QString::fromStdString(path));
#endif
    // Only reached with an empty path list.
    if (reasons.isEmpty()) reasons << QStringLiteral("the program's module folder is unknown");
    if (error) *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}
