#pragma once
// The system's handle of an open serial device: a file descriptor on POSIX, a HANDLE opened for
// overlapped I/O on Windows.

#include <cstdint>

#ifdef _WIN32
using TComHandle = void*;
// INVALID_HANDLE_VALUE, without <windows.h> in every file that sees a port.
inline const TComHandle kNoComHandle = reinterpret_cast<TComHandle>(static_cast<intptr_t>(-1));
#else
using TComHandle = int;
inline constexpr TComHandle kNoComHandle = -1;
#endif
