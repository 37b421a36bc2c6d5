#pragma once
// Fontconfig reads its configuration and font caches the first time any font is asked for, a few
// milliseconds spent on the user-interface thread while the window is built. This loads the
// fontconfig library Qt's own libraries use and has it read them on another thread while the
// window module loads, so the first font the window measures finds them ready. Fontconfig sets
// up its configuration once even when two threads ask at the same time, so a late warm-up costs
// nothing but the other core's time. Built where Qt uses fontconfig (not on Windows).

#include <thread>

class TFontConfigWarmUp {
public:
    TFontConfigWarmUp();
    ~TFontConfigWarmUp(); // waits for the warm-up to end

    TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
    TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

private:
    std::thread thread;
};
