#!/usr/bin/env bash
# Makes the pictures of the README and the user guide again: takes every view of the window with
# scripts/screenshots.sh into a temporary folder and copies into docs/pictures/ each picture that
# README.md or docs/guide.md names, in every shipped language (VIEW-en.png, VIEW-ru.png). A picture
# there that neither names any longer goes. The pictures are never edited by hand.
#   scripts/guide-pictures.sh
# optipng, when installed, packs them smaller without changing a pixel.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PICTURES="$ROOT/docs/pictures"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The demo module's journal goes to the temporary folder, not to the user's data folder.
XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" "$ROOT/scripts/screenshots.sh" \
    "$WORK/shots" >/dev/null
# The views the documents name, whatever the language of the picture they name.
views=$(grep -ohE 'pictures/[a-z0-9-]+-[a-z]{2}\.png' "$ROOT/README.md" "$ROOT/docs/guide.md" |
    sed -E 's|pictures/(.*)-[a-z]{2}\.png|\1|' | sort -u)
mkdir -p "$PICTURES"
keep=()
for view in $views; do
    found=0
    for shot in "$WORK/shots/$view"-*.png; do
        [ -e "$shot" ] || continue
        found=1
        name=$(basename "$shot")
        cp "$shot" "$PICTURES/$name"
        if command -v optipng >/dev/null; then optipng -quiet -o2 "$PICTURES/$name"; fi
        keep+=("$name")
    done
    if [ $found -eq 0 ]; then
        echo "guide-pictures.sh: the window's tour makes no picture of \"$view\"" >&2
        exit 1
    fi
done
for old in "$PICTURES"/*.png; do
    [ -e "$old" ] || continue
    name=$(basename "$old")
    [[ " ${keep[*]} " == *" $name "* ]] || rm -f "$old"
done
ls "$PICTURES"
