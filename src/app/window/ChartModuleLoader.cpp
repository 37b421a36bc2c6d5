/*
 * On builds other than Windows, opens the charts module with dlopen from an absolute folder, calls
 * its entry function and returns the table it gives. The folder beside the window comes from
 * dladdr on this code's own address. On Windows both functions only set the not-built text. Every
 * failure returns null, with a reason in error when error is given.
 */
#include "app/window/ChartModuleLoader.h"

#ifndef _WIN32
#include <dlfcn.h>

const TChartModule* LoadChartModuleFrom(const std::string& folder, QString* error) {
    // An absolute folder ending in a slash gives one exact file path, for example "/opt/app/" plus
    // the module name.
    if (folder.empty() || folder.front() != '/' || folder.back() != '/') {
        if (error) *error = QStringLiteral("the window module's folder is unknown");
        return nullptr;
    }
    const std::string path = folder + kChartViewModuleName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        if (error) *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    using TEntry = const TChartModule* (*)();
    auto entry = reinterpret_cast<TEntry>(dlsym(module, kChartViewEntryName));
    // A missing symbol and an entry that returns null are both refused, and the module is unloaded
    // before returning.
    const TChartModule* table = entry ? entry() : nullptr;
    if (!table) {
        if (error)
            *error =
                QStringLiteral("%1: no %2")
                    .arg(QString::fromStdString(path), QString::fromLatin1(kChartViewEntryName));
        dlclose(module);
        return nullptr;
    }
    // Kept loaded: its widgets live until the window goes.
    return table;
}

const TChartModule* LoadChartModuleBesideWindow(QString* error) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&LoadChartModuleBesideWindow), &info) ||
        !info.dli_fname) {
        if (error) *error = QStringLiteral("the window module's folder is unknown");
        return nullptr;
    }
    std::string self = info.dli_fname;
    // The +1 keeps the trailing slash: "/usr/lib/app/libwindow.so" gives "/usr/lib/app/". A name
    // with no slash gives npos + 1 = 0, an empty folder, which LoadChartModuleFrom refuses.
    return LoadChartModuleFrom(self.substr(0, self.rfind('/') + 1), error);
}
#else
// The Windows build has no charts module yet: the window says so in place of the chart.
const TChartModule* LoadChartModuleFrom(const std::string&, QString* error) {
    if (error) *error = Tr(kChartModuleNotBuiltText);
    return nullptr;
}

const TChartModule* LoadChartModuleBesideWindow(QString* error) {
    return LoadChartModuleFrom({}, error);
}
#endif
