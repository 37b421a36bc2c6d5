#pragma once
// The entry of the window module: the program calls it, once loaded, with its own arguments.

#define KVT_WINDOW_EXPORT __attribute__((visibility("default")))

extern "C" KVT_WINDOW_EXPORT int KvtWindowMain(int argc, char* argv[]);

// The name of the module's file, and of its entry.
inline constexpr char kWindowModuleName[] = "libkvt-nbiot-window.so";
inline constexpr char kWindowEntryName[] = "KvtWindowMain";
