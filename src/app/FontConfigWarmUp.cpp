/*
 * Starts fontconfig's setup on its own thread at construction and joins that thread at
 * destruction, so the object's lifetime bounds the warm-up.
 */
#include "app/FontConfigWarmUp.h"

#include <dlfcn.h>

TFontConfigWarmUp::TFontConfigWarmUp() {
    thread = std::thread([] {
        void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return; // nothing to warm: Qt has no fontconfig either
        using TFcInit = int (*)();
        if (const auto fcInit = reinterpret_cast<TFcInit>(dlsym(library, "FcInit"))) fcInit();
        dlclose(library);
    });
}

TFontConfigWarmUp::~TFontConfigWarmUp() {
    if (thread.joinable()) thread.join();
}
