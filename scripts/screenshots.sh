#!/usr/bin/env bash
# Saves every page, tab and dialog of the window, read from the built-in simulated module, in
# each shipped language at the default scale: DIR/VIEW-LANG.png (LANG: en, ru).
#   scripts/screenshots.sh DIR
# Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; builds the program
# first when it is missing (BUILD_DIR, default build).
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: scripts/screenshots.sh DIR" >&2
    exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$1"
OUT="$(cd "$1" && pwd)"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
PROGRAM="$BUILD_DIR/kvt-nbiot-config"
if [ ! -x "$PROGRAM" ]; then
    source "$ROOT/scripts/deps.sh"
    kvt_install_missing
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# A full HD screen, so that every window opens at the size it asks for.
printf '{ "screens": [ { "name": "hd", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' >"$WORK/screen.json"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen:configfile=$WORK/screen.json}
status=0
for file in "$ROOT"/lang/*.xml; do
    # The language by the name its file gives itself; the program names the pictures after the
    # file (English.xml: en).
    name=$(sed -n 's/.*<doc [^>]*name="\([^"]*\)".*/\1/p' "$file" | head -n 1)
    settings="$WORK/settings-$(basename "$file")"
    printf '<?xml version="1.0" encoding="utf-8"?>\n<doc app="kvt-nbiot" id="setting" ver="1.0"><Language>%s</Language><Texts LanguageFolder="%s"/></doc>\n' \
        "$name" "$ROOT/lang" >"$settings"
    "$PROGRAM" --settings "$settings" --screenshots "$OUT" || status=1
done
exit $status
