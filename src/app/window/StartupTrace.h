#pragma once
// The stages of the window's start, for bench/bench_startup: with KVT_STARTUP_TRACE in the
// environment, each stage writes "kvt-startup STAGE NANOSECONDS" to standard error, on the
// monotonic clock that the benchmark reads as well. Without it nothing is written. With
// KVT_STARTUP_EXIT as well, the window closes once it has painted (for profiling the start).

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline void StartupMark(const char* stage) {
    static const bool on = std::getenv("KVT_STARTUP_TRACE") != nullptr;
    if (!on) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "kvt-startup %s %lld\n", stage,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}
