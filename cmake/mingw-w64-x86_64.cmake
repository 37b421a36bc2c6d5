# Cross-building for 64-bit Windows with MinGW-w64 (the -posix compilers, whose std::thread the
# port's threads use), against the Qt and libraries that scripts/windows-toolchain.sh puts into
# its cache folder ($KVT_WIN_CACHE, default ~/.cache/kvt-nbiot-win). Test programs run under
# Wine through scripts/wine-run.sh, so ctest and gtest_discover_tests work as on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{KVT_WIN_CACHE})
    set(KVT_WIN_CACHE "$ENV{KVT_WIN_CACHE}")
else()
    set(KVT_WIN_CACHE "$ENV{HOME}/.cache/kvt-nbiot-win")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${KVT_WIN_CACHE}/qt-win" "${KVT_WIN_CACHE}/deps")
set(CMAKE_PREFIX_PATH "${KVT_WIN_CACHE}/qt-win" "${KVT_WIN_CACHE}/deps")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, rcc, uic) are Debian's own, of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
