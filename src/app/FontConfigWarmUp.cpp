#include "app/FontConfigWarmUp.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

TFontConfigWarmUp::TFontConfigWarmUp() {
#ifndef _WIN32
    thread = std::thread([] {
        void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return;
        using TFcInit = int (*)();
        if (const auto fcInit = reinterpret_cast<TFcInit>(dlsym(library, "FcInit"))) fcInit();
        dlclose(library);
    });
#endif
}

TFontConfigWarmUp::~TFontConfigWarmUp() {
    if (thread.joinable()) thread.join();
}
