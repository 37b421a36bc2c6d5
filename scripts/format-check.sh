#!/usr/bin/env bash
# Fails when a C++ file of the repository does not match .clang-format; names each such file.
# A table may turn formatting off around itself with "// clang-format off" and "on".
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -z '*.cpp' '*.h' 2>/dev/null || find src sim tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0)
if [ ${#bad[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (run clang-format -i on them):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "Formatting: every C++ file matches .clang-format"
