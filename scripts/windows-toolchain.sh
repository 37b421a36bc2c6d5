#!/usr/bin/env bash
# Prepares everything the Windows cross-build needs, in a cache folder outside the repository
# (default ~/.cache/kvt-nbiot-win, or $KVT_WIN_CACHE):
#   qt-win/    Qt 6.4.2 for 64-bit Windows (MinGW-w64), with Qt's SQLite driver plugin
#   deps/      sqlite3, zlib, pugixml, googletest and libxlsxwriter built for MinGW-w64
#   mingw-w64-x86_64.cmake   the toolchain file the pieces were built with
# The Qt comes from a ready archive when one is at hand ($KVT_WIN_QT_ARCHIVE, or
# shared/toolchains/qt6.4.2-mingw64.tar.xz beside the repository), otherwise it is built from
# Debian's qt6-base source (about 40 minutes on 2 cores). The rest is always built from Debian's
# source packages. Each piece leaves a stamp; a second run finds them all and returns at once.
# Prints where the cache is on its last line.
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${KVT_WIN_CACHE:-$HOME/.cache/kvt-nbiot-win}"
JOBS="${KVT_WIN_JOBS:-2}"
NICE="nice -n ${KVT_WIN_NICE:-15}"
HOST=x86_64-w64-mingw32
QT="$CACHE/qt-win"
DEPS="$CACHE/deps"
SRC="$CACHE/src"
STAMPS="$CACHE/stamps"
TOOLCHAIN="$CACHE/mingw-w64-x86_64.cmake"

mkdir -p "$CACHE" "$SRC" "$STAMPS" "$DEPS"

done_already() { [ -f "$STAMPS/$1" ]; }
mark_done() { date -u +%FT%TZ >"$STAMPS/$1"; }
# Runs one piece unless its stamp is there, and says how long it took.
piece() {
    local name="$1"
    shift
    if done_already "$name"; then
        return 0
    fi
    local start=$SECONDS
    local log="$CACHE/logs/$name.log"
    mkdir -p "$CACHE/logs"
    echo "== $name (log: $log)"
    if ! "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "== $name failed; the whole log is $log" >&2
        exit 1
    fi
    mark_done "$name"
    local took=$((SECONDS - start))
    printf '== %s: %dm%02ds\n' "$name" $((took / 60)) $((took % 60))
}

sudo_cmd() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# --- Debian packages -------------------------------------------------------------------------
# zip packs the Windows folder (scripts/windows-build.sh); xvfb gives the window under Wine a
# screen for its screenshots, fonts-wine the Windows interface font (Tahoma) to draw it with
# (scripts/windows-test.sh).
WIN_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev xz-utils cmake ninja-build
    qt6-base-dev-tools qt6-base-dev tcl zip unzip xvfb fonts-wine qt6-translations-l10n)

deb_src_file=/etc/apt/sources.list.d/kvt-nbiot-deb-src.sources
packages() {
    local missing=()
    for p in "${WIN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    local need_update=""
    if [ ! -f "$deb_src_file" ]; then
        # Source packages of the installed release, in a file of their own.
        sudo_cmd tee "$deb_src_file" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        need_update=1
    fi
    if [ ${#missing[@]} -gt 0 ] || [ -n "$need_update" ]; then
        export DEBIAN_FRONTEND=noninteractive
        sudo_cmd apt-get update -qq
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# --- toolchain file --------------------------------------------------------------------------
toolchain_file() {
    cat >"$TOOLCHAIN" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $HOST-gcc-posix)
set(CMAKE_CXX_COMPILER $HOST-g++-posix)
set(CMAKE_RC_COMPILER $HOST-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$HOST "$DEPS")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Unpacks a Debian source package into $SRC/<name> (once) and prints that folder.
debian_source() {
    local pkg="$1"
    local dest="$SRC/$pkg"
    if [ ! -d "$dest" ]; then
        local tmp="$SRC/.get-$pkg"
        rm -rf "$tmp"
        mkdir -p "$tmp"
        (cd "$tmp" && apt-get source "$pkg" >&2)
        local dir
        dir="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        mv "$dir" "$dest"
        rm -rf "$tmp"
    fi
    echo "$dest"
}

cmake_cross() {
    local src="$1" build="$2"
    shift 2
    rm -rf "$build"
    $NICE cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DCMAKE_PREFIX_PATH="$DEPS" "$@"
    $NICE cmake --build "$build" -j "$JOBS"
    cmake --install "$build"
    rm -rf "$build"
}

# --- Qt --------------------------------------------------------------------------------------
qt_archive() {
    local candidates=("${KVT_WIN_QT_ARCHIVE:-}")
    local common
    common="$(git -C "$REPO" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
    [ -n "$common" ] && candidates+=("$(dirname "$common")/../shared/toolchains/qt6.4.2-mingw64.tar.xz")
    candidates+=("$REPO/../shared/toolchains/qt6.4.2-mingw64.tar.xz"
        "$REPO/../../shared/toolchains/qt6.4.2-mingw64.tar.xz")
    for c in "${candidates[@]}"; do
        [ -n "$c" ] && [ -f "$c" ] && {
            echo "$c"
            return
        }
    done
}

qt() {
    local archive
    archive="$(qt_archive)"
    rm -rf "$QT"
    if [ -n "$archive" ]; then
        echo "unpacking $archive"
        tar -xJf "$archive" -C "$CACHE"
        [ -d "$QT" ] || {
            echo "$archive did not unpack to qt-win/" >&2
            exit 1
        }
        return
    fi
    echo "no ready Windows Qt: building it from Debian's qt6-base source"
    local src build
    src="$(debian_source qt6-base)"
    build="$CACHE/build-qt"
    rm -rf "$build"
    # tabletevent off: the source has no wintab.h; dynamicgl off: with OpenGL off the windows
    # platform plugin does not compile otherwise.
    $NICE cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$QT" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_opengl=OFF \
        -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DINPUT_openssl=no \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    $NICE cmake --build "$build" -j "$JOBS"
    cmake --install "$build"
    # The toolchain file travels with the Qt, so that bin/qt-cmake works from anywhere.
    cp "$TOOLCHAIN" "$QT/lib/cmake/mingw-w64-x86_64.cmake"
    rm -rf "$build"
}

# --- libraries from Debian's source packages -------------------------------------------------
sqlite() {
    local src build
    src="$(debian_source sqlite3)"
    build="$CACHE/build-sqlite3"
    rm -rf "$build"
    mkdir -p "$build"
    # The amalgamation is generated on the build machine (tclsh), then compiled for Windows.
    (cd "$build" && $NICE "$src/configure" --disable-tcl && $NICE make -j "$JOBS" sqlite3.c)
    local flags=(-O2 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 -DSQLITE_THREADSAFE=1
        -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_API=__declspec\(dllexport\))
    mkdir -p "$DEPS/bin" "$DEPS/lib" "$DEPS/include" "$DEPS/lib/pkgconfig"
    $NICE $HOST-gcc-posix "${flags[@]}" -shared "$build/sqlite3.c" -o "$DEPS/bin/libsqlite3-0.dll" \
        -Wl,--out-implib,"$DEPS/lib/libsqlite3.dll.a"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$DEPS/include/"
    rm -rf "$build"
}

qt_sqlite_driver() {
    local src build
    src="$(debian_source qt6-base)"
    build="$CACHE/build-qsqlite"
    rm -rf "$build"
    $NICE "$QT/bin/qt-cmake" -S "$src/src/plugins/sqldrivers" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$DEPS" -DCMAKE_FIND_ROOT_PATH="$DEPS;/usr/$HOST;$QT" \
        -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
        -DFEATURE_sql_odbc=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
        -DSQLite3_INCLUDE_DIR="$DEPS/include" -DSQLite3_LIBRARY="$DEPS/lib/libsqlite3.dll.a"
    $NICE cmake --build "$build" -j "$JOBS"
    local plugin
    plugin="$(find "$build" -name 'qsqlite.dll' | head -n 1)"
    [ -n "$plugin" ] || {
        echo "Qt's SQLite driver did not build" >&2
        exit 1
    }
    mkdir -p "$QT/plugins/sqldrivers"
    cp "$plugin" "$QT/plugins/sqldrivers/"
    rm -rf "$build"
}

zlib() {
    local src build
    src="$(debian_source zlib)"
    build="$CACHE/build-zlib"
    # Debian's source has no win32/ folder (the DLL's resource file): the static library only,
    # which libxlsxwriter takes into its DLL.
    rm -rf "$build"
    $NICE cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    $NICE cmake --build "$build" -j "$JOBS" --target zlibstatic
    mkdir -p "$DEPS/include" "$DEPS/lib"
    cp "$src/zlib.h" "$build/zconf.h" "$DEPS/include/"
    cp "$build/libzlibstatic.a" "$DEPS/lib/libz.a"
    rm -rf "$build"
}

pugixml() {
    local src
    src="$(debian_source pugixml)"
    cmake_cross "$src" "$CACHE/build-pugixml" -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
}

googletest() {
    local src
    src="$(debian_source googletest)"
    # Static, so that the test programs need no further DLLs beside them.
    cmake_cross "$src" "$CACHE/build-googletest" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
        -Dgtest_force_shared_crt=ON
}

xlsxwriter() {
    local src
    src="$(debian_source libxlsxwriter)"
    cmake_cross "$src" "$CACHE/build-libxlsxwriter" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF \
        -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DZLIB_ROOT="$DEPS"
}

total_start=$SECONDS
packages
[ -f "$TOOLCHAIN" ] || toolchain_file
piece qt qt
piece sqlite3 sqlite
piece qt-sqlite-driver qt_sqlite_driver
piece zlib zlib
piece pugixml pugixml
piece googletest googletest
piece libxlsxwriter xlsxwriter
took=$((SECONDS - total_start))
printf 'Windows toolchain ready in %dm%02ds: %s\n' $((took / 60)) $((took % 60)) "$CACHE"
