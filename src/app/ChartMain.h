#pragma once
// The entry of the chart module: the command line of a chart export (read-archive with --out
// FILE.png or .svg), run with the widget libraries that drawing needs. The program loads the
// module only for that command, so every other command stays without them.

#include "app/window/WindowMain.h"

extern "C" KVT_WINDOW_EXPORT int KvtChartMain(int argc, char* argv[]);

inline constexpr char kChartModuleName[] = "libkvt-nbiot-chart.so";
inline constexpr char kChartEntryName[] = "KvtChartMain";
