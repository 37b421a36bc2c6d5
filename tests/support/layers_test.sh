#!/usr/bin/env bash
# scripts/layers.sh on a copy of the sources: clean it passes; an include planted upwards, one
# sideways between two views and one written without its path each fail, naming file and line.
set -euo pipefail
repo="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$repo/src" "$repo/sim" "$work/"
"$repo/scripts/layers.sh" "$work" >/dev/null

plant() { # file, include, expected words
    rm -rf "$work/src" "$work/sim"
    cp -r "$repo/src" "$repo/sim" "$work/"
    echo "#include \"$2\"" >>"$work/$1"
    local line
    line=$(wc -l <"$work/$1")
    if out=$("$repo/scripts/layers.sh" "$work" 2>&1); then
        echo "not refused: $1 including $2"
        exit 1
    fi
    grep -q "^$1:$line: \"$2\": .*$3" <<<"$out" || {
        echo "refused without naming $1:$line ($3): $out"
        exit 1
    }
}
plant src/views/config/PageWrite.h app/window/MainForm.h "reaches up"
plant src/core/session/FieldRules.cpp widgets/AppContext.h "reaches up"
plant src/core/link/Port.h core/text/TextDef.h "sideways"
plant src/views/journal/JournalView.cpp views/config/PageWrite.h "sideways"
plant sim/ModuleModel.h core/session/ModuleSession.h "the simulator uses only"
plant src/widgets/PageControl.cpp ModuleSession.h "by path"
echo "layers.sh refuses every planted include"
