#!/usr/bin/env bash
# Checks that every include in src/ and sim/ is written by path and reaches only the tiers below
# its own file's (cmake/Layers.cmake has the same table for the libraries). Names each file and
# line that does otherwise and exits 1.
#   scripts/layers.sh [repository root]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
exec python3 - "$ROOT" <<'PY'
import os, re, sys

root = sys.argv[1]
# folder -> tier; a folder's own files and those of lower tiers may be included.
TIERS = {
    'src/core/text': 1, 'src/core/link': 1, 'src/core/session': 2, 'sim': 2,
    'src/core/files': 3, 'src/core/journal': 4, 'src/core/commission': 5,
    'src/widgets': 6, 'src/views': 7, 'src/app/window': 8, 'src/app/cli': 8, 'src/app': 9,
}
# Of one tier, only these may use each other.
ALLOWED_SIDEWAYS = {('src/views/archives', 'src/views/charts')}
# The simulator is the module's stand-in: it shares the link's framing and the help table only.
SIM_USES = {'src/core/link', 'src/core/text', 'sim'}
GENERATED = {'views/dialogs/VersionInfo.h'}


def folder_of(path):
    """The library folder a file belongs to (views count one folder each)."""
    parts = path.split('/')
    if parts[0] == 'sim':
        return 'sim'
    if parts[1] in ('core', 'views'):
        return '/'.join(parts[:3])
    if parts[1] == 'app' and len(parts) > 3 and parts[2] in ('window', 'cli'):
        return '/'.join(parts[:3])
    return '/'.join(parts[:2])


def tier_of(folder):
    if folder.startswith('src/views/'):
        return TIERS['src/views']
    return TIERS.get(folder)


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
faults = []
for top in ('src', 'sim'):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if not re.search(r'\.(cpp|h)$', name):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root)
            own = folder_of(rel)
            own_tier = tier_of(own)
            if own_tier is None:
                faults.append(f'{rel}:1: {own} is in no tier (add it to scripts/layers.sh and cmake/Layers.cmake)')
                continue
            with open(full, encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    where = f'{rel}:{number}: "{inc}"'
                    if inc in GENERATED:
                        target = 'src/' + inc
                    elif inc.startswith('sim/') and os.path.exists(os.path.join(root, inc)):
                        target = inc
                    elif os.path.exists(os.path.join(root, 'src', inc)):
                        target = 'src/' + inc
                    else:
                        faults.append(f'{where}: write includes by path from src/ '
                                      f'(e.g. "core/session/ModuleSession.h")')
                        continue
                    to = folder_of(target)
                    if to == own:
                        continue
                    to_tier = tier_of(to)
                    if own == 'sim':
                        if to not in SIM_USES:
                            faults.append(f'{where}: the simulator uses only core/link and core/text')
                        continue
                    if to_tier > own_tier:
                        faults.append(f'{where}: {own} (tier {own_tier}) reaches up into {to} (tier {to_tier})')
                    elif to_tier == own_tier and (own, to) not in ALLOWED_SIDEWAYS:
                        faults.append(f'{where}: {own} reaches sideways into {to} (both tier {own_tier})')
for fault in faults:
    print(fault)
if faults:
    print(f'{len(faults)} include(s) break the tiers', file=sys.stderr)
    sys.exit(1)
print('Includes: every one by path and downwards')
PY
