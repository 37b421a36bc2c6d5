#pragma once
// The entry of the window module: the program calls it, once loaded, with its own arguments.

#ifdef _WIN32
#define KVT_WINDOW_EXPORT __declspec(dllexport)
#else
#define KVT_WINDOW_EXPORT __attribute__((visibility("default")))
#endif

extern "C" KVT_WINDOW_EXPORT int KvtWindowMain(int argc, char* argv[]);

// The name of the module's file, and of its entry.
#ifdef _WIN32
inline constexpr char kWindowModuleName[] = "kvt-nbiot-window.dll";
#else
inline constexpr char kWindowModuleName[] = "libkvt-nbiot-window.so";
#endif
inline constexpr char kWindowEntryName[] = "KvtWindowMain";
