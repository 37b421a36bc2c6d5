#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, with the Qt and library DLLs of the Windows
# toolchain cache and the MinGW runtime on its DLL path, in a Wine prefix of its own.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
#   scripts/wine-run.sh --init-only      only creates the prefix
# The CMake toolchain file names this script as the cross-compiling emulator, so ctest runs the
# Windows test suites through it. $KVT_WINEPREFIX chooses the prefix (default: a "wine" folder in
# the toolchain cache); a COM port is a symbolic link $KVT_WINEPREFIX/dosdevices/comN.
set -euo pipefail

CACHE="${KVT_WIN_CACHE:-$HOME/.cache/kvt-nbiot-win}"
export WINEPREFIX="${KVT_WINEPREFIX:-$CACHE/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono or Gecko download prompts when the prefix is created.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
WINE=/usr/lib/wine/wine64

winpath() { echo "Z:${1//\//\\}"; }

export WINEPATH="$(winpath "$CACHE/qt-win/bin");$(winpath "$CACHE/deps/bin");$(winpath /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winpath /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH="$(winpath "$CACHE/qt-win/plugins")"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Several suites may start at once: one creates the prefix, the others wait for it.
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || "$WINE" wineboot --init >/dev/null 2>&1 || true
        /usr/lib/wine/wineserver -w || true
    ) 9>"$WINEPREFIX.lock"
fi

[ "${1:-}" = "--init-only" ] && exit 0
program="$(readlink -f "$1")"
shift
# Listing a suite's tests (ctest's discovery): a Wine that could not start the program on a busy
# machine ends at once, writing nothing; it is asked again before the listing counts as failed.
if [[ " $* " == *" --gtest_list_tests "* ]]; then
    status=1
    for attempt in 1 2 3; do
        if output=$("$WINE" "$program" "$@"); then
            printf '%s\n' "$output"
            exit 0
        else
            status=$?
        fi
        if [ -n "$output" ]; then
            printf '%s\n' "$output"
            exit "$status"
        fi
        echo "wine-run: listing $program ended $status with no output (try $attempt)" >&2
        sleep 2
    done
    exit "$status"
fi
# Wine starts a program only by its absolute path.
exec "$WINE" "$program" "$@"
