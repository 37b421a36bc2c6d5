#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows into build-win/ and packs
# build-win/kvt-nbiot-config-VERSION-win64.zip: one folder to unzip and run, nothing else to
# install. It holds the program and its window module, the Qt and library DLLs they import (found
# through the import tables), the MinGW runtime, Qt's platform, style, image and SQLite plugins,
# the language files, and Qt's own dialog texts (qtbase_*.qm of Debian's qt6-translations-l10n)
# with a qt.conf that points Qt at them. Needs the Windows toolchain (scripts/windows-toolchain.sh).
#   scripts/windows-build.sh            prints the zip's path on its last line
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${KVT_WIN_CACHE:-$HOME/.cache/kvt-nbiot-win}"
BUILD="${KVT_WIN_BUILD:-$REPO/build-win}"
QT="$CACHE/qt-win"
OBJDUMP=x86_64-w64-mingw32-objdump
# Where an imported DLL may come from; one found nowhere here is the system's own.
DLL_DIRS=("$QT/bin" "$CACHE/deps/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
PLUGINS=(platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll
    imageformats/qico.dll imageformats/qgif.dll imageformats/qjpeg.dll)
QM_DIR=/usr/share/qt6/translations

if [ ! -d "$QT" ]; then
    echo "No Windows toolchain in $CACHE: run scripts/windows-toolchain.sh first" >&2
    exit 2
fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    # ccache where the machine has it (a developer's); a clean machine compiles directly.
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$REPO/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=ON -DKVT_BUILD_BENCH=OFF "${launcher[@]}"
fi
nice -n "${KVT_WIN_NICE:-15}" cmake --build "$BUILD" -j "${KVT_WIN_JOBS:-2}" \
    --target kvt-nbiot-config kvt-nbiot-window

version="$(sed -n 's/^project(kvt-nbiot-config VERSION \([0-9.]*\).*/\1/p' "$REPO/CMakeLists.txt")"
name="kvt-nbiot-config-$version-win64"
stage="$BUILD/package/$name"
rm -rf "$BUILD/package"
mkdir -p "$stage/lang" "$stage/translations"

# The release build's binaries without their debug information.
for binary in kvt-nbiot-config.exe kvt-nbiot-window.dll; do
    x86_64-w64-mingw32-strip -o "$stage/$binary" "$BUILD/$binary"
done
for plugin in "${PLUGINS[@]}"; do
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$QT/plugins/$plugin" "$stage/$plugin"
done

# Every DLL the binaries import, and what those import in turn.
find_dll() {
    local dir
    for dir in "${DLL_DIRS[@]}"; do
        if [ -f "$dir/$1" ]; then
            echo "$dir/$1"
            return
        fi
    done
}
pending=("$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll)
declare -A seen=()
while [ ${#pending[@]} -gt 0 ]; do
    file="${pending[0]}"
    pending=("${pending[@]:1}")
    while read -r dll; do
        key="${dll,,}"
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        found="$(find_dll "$dll")"
        [ -z "$found" ] && continue # a system DLL
        # Without debug information: the MinGW runtime's would treble the zip.
        x86_64-w64-mingw32-strip --strip-debug -o "$stage/$dll" "$found"
        pending+=("$stage/$dll")
    done < <("$OBJDUMP" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

cp "$REPO"/lang/*.xml "$stage/lang/"
for qm in "$QM_DIR"/qtbase_*.qm; do
    [ -f "$qm" ] && cp "$qm" "$stage/translations/"
done
if ! ls "$stage/translations/"*.qm >/dev/null 2>&1; then
    echo "No Qt translations in $QM_DIR: install qt6-translations-l10n" >&2
    exit 1
fi
# Qt finds its translations (and plugins) relative to the program.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$stage/qt.conf"

zip="$BUILD/$name.zip"
rm -f "$zip"
(cd "$BUILD/package" && zip -qr -X "$zip" "$name")
echo "$zip"
