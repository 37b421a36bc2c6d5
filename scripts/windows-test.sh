#!/usr/bin/env bash
# Cross-builds the Windows program and test suites into build-win/ and runs them under Wine: the
# port suite talks through mapped COM ports to the Linux simulator and to a scripted line peer,
# both on pseudo-terminals, and the program's suite runs kvt-nbiot-config.exe against the
# simulator. Then the zip of scripts/windows-build.sh is unpacked into a fresh folder and its
# program run from there with nothing else on its path; and, when Xvfb is at hand and
# KVT_WIN_SCREENSHOTS is not 0, the window saves every view in each language into
# build-win/screenshots. Needs the Windows toolchain (scripts/windows-toolchain.sh) and the Linux
# simulator (build/sim/kvt-nbiot-sim, or $KVT_SIM).
#   scripts/windows-test.sh [ctest arguments...]
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${KVT_WIN_CACHE:-$HOME/.cache/kvt-nbiot-win}"
BUILD="${KVT_WIN_BUILD:-$REPO/build-win}"
SIM="${KVT_SIM:-$REPO/build/sim/kvt-nbiot-sim}"
export KVT_WINEPREFIX="${KVT_WINEPREFIX:-$CACHE/wine}"

if [ ! -d "$CACHE/qt-win" ] || [ ! -f "$CACHE/stamps/googletest" ]; then
    echo "No Windows toolchain in $CACHE: run scripts/windows-toolchain.sh first" >&2
    exit 2
fi
if [ ! -x "$SIM" ]; then
    echo "No Linux simulator at $SIM: build the target kvt-nbiot-sim first" >&2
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
nice -n "${KVT_WIN_NICE:-15}" cmake --build "$BUILD" -j "${KVT_WIN_JOBS:-2}"
# The Windows build's journal is SQLite only.
unset KVT_TEST_POSTGRES KVT_REQUIRE_POSTGRES

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    WINEPREFIX="$KVT_WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -f "$KVT_WINEPREFIX/dosdevices/com7" "$KVT_WINEPREFIX/dosdevices/com8"
    rm -rf "$work"
}
trap cleanup EXIT

# The first line each prints holds the pseudo-terminal's path.
first_line_path() {
    local file="$1"
    for _ in $(seq 100); do
        local path
        path="$(grep -o '/dev/pts/[0-9]*' "$file" | head -n 1 || true)"
        [ -n "$path" ] && {
            echo "$path"
            return
        }
        sleep 0.1
    done
    echo "no pseudo-terminal in $file" >&2
    exit 1
}

"$SIM" --quiet >"$work/sim.out" 2>&1 &
pids+=($!)
/usr/bin/python3 "$REPO/tests/core/link/win/line_peer.py" "$work/peer.log" >"$work/peer.out" 2>&1 &
pids+=($!)
sim_tty="$(first_line_path "$work/sim.out")"
peer_tty="$(first_line_path "$work/peer.out")"

# Wine's COM ports are symbolic links in the prefix. Wine lists in the registry only the ports it
# found itself, so the two are entered as a serial driver would enter them; that part of the
# registry lasts as long as the prefix's server, which is kept running until the end.
"$REPO/scripts/wine-run.sh" --init-only
mkdir -p "$KVT_WINEPREFIX/dosdevices"
ln -sfn "$sim_tty" "$KVT_WINEPREFIX/dosdevices/com7"
ln -sfn "$peer_tty" "$KVT_WINEPREFIX/dosdevices/com8"
export WINEPREFIX="$KVT_WINEPREFIX" WINEDEBUG=-all
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
for entry in "\\Device\\KvtSim COM7" "\\Device\\KvtPeer COM8"; do
    /usr/lib/wine/wine64 reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "${entry% *}" /t REG_SZ \
        /d "${entry#* }" /f </dev/null >/dev/null 2>&1
done

# Z: is the root of the Linux file system in a Wine prefix.
export KVT_TEST_COM=COM7 KVT_TEST_PEER_COM=COM8 KVT_TEST_PEER_LOG="Z:${work//\//\\}\\peer.log"
(cd "$BUILD" && ctest --output-on-failure "$@")

# The zip, unpacked where nothing else lies, its program started with an empty DLL path.
zip="$(KVT_WIN_BUILD="$BUILD" "$REPO/scripts/windows-build.sh" | tail -n 1)"
mkdir -p "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped"
program="$(echo "$work"/unzipped/*/kvt-nbiot-config.exe)"
bare() { env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM /usr/lib/wine/wine64 "$program" "$@" </dev/null; }
winpath() { echo "Z:${1//\//\\}"; }
bare --cli --help >"$work/help.out" 2>&1 || {
    cat "$work/help.out" >&2
    echo "The unzipped program failed on --cli --help" >&2
    exit 1
}
grep -q "read-config" "$work/help.out" || {
    cat "$work/help.out" >&2
    echo "The unzipped program's help names no read-config" >&2
    exit 1
}
bare --cli --settings "$(winpath "$work/zip-settings.xml")" --no-journal --port COM7 \
    --parity no --read-timeout 3000 --break-timeout 50 read-config \
    --out "$(winpath "$work/zip.cfg")" >"$work/read.out" 2>&1 || {
    cat "$work/read.out" >&2
    echo "The unzipped program could not read the simulated module's configuration" >&2
    exit 1
}
grep -q "<Server " "$work/zip.cfg" || {
    echo "The unzipped program's configuration file holds no server" >&2
    exit 1
}
echo "The zip's program ran from $(basename "$zip") unpacked alone: help and a read"

# Every view of the window in each language, on the Windows platform under Xvfb.
if [ "${KVT_WIN_SCREENSHOTS:-1}" != 0 ] && command -v Xvfb >/dev/null; then
    shots="$BUILD/screenshots"
    rm -rf "$shots"
    mkdir -p "$shots"
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # Windows' interface font, Tahoma: Wine's own copy (fonts-wine) where Windows keeps it, since
    # this Wine does not look for it elsewhere; without it the window falls back to a serif.
    for font in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
        [ -f "$font" ] && cp -f "$font" "$KVT_WINEPREFIX/drive_c/windows/Fonts/"
    done
    sleep 1
    for file in "$REPO"/lang/*.xml; do
        name=$(sed -n 's/.*<doc [^>]*name="\([^"]*\)".*/\1/p' "$file" | head -n 1)
        settings="$work/window-$(basename "$file")"
        # Parity off: the pseudo-terminal behind the COM port refuses even parity under Wine.
        printf '<?xml version="1.0" encoding="utf-8"?>\n<doc app="kvt-nbiot" id="setting" ver="1.0"><Language>%s</Language><Com Name="COM7" Baudrate="12" Parity="0" ReadTimeout="3000" BreakTimeout="50"/></doc>\n' \
            "$name" >"$settings"
        DISPLAY="$display" bare --settings "$(winpath "$settings")" \
            --journal "$(winpath "$work/window-journal.sqlite")" \
            --port COM7 --screenshots "$(winpath "$shots")" >"$work/shots.out" 2>&1 || {
            cat "$work/shots.out" >&2
            echo "The window's screenshots in $name failed" >&2
            exit 1
        }
    done
    echo "Screenshots of the window under Wine: $(ls "$shots" | wc -l) in $shots"
fi
echo "Windows stage: $((SECONDS / 60))m$((SECONDS % 60))s"
echo "Windows build: every suite passed under Wine"
