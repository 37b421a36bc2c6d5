#!/usr/bin/env python3
"""The README's and the user guide's pictures and links.

Each picture they name is one the window's tour makes (scripts/screenshots.sh, run here with the
built program into a temporary folder, in every shipped language) and lies in docs/pictures/,
where scripts/guide-pictures.sh copies it; docs/pictures/ holds no picture that neither names;
every other file they link to exists, and every link to a heading finds it.

    pictures_test.py SOURCE_DIR BUILD_DIR [DOCUMENT...]

DOCUMENT defaults to README.md and docs/guide.md. Exit 0 when all holds, 1 with a line per fault.
"""
import os
import re
import subprocess
import sys
import tempfile

LINK = re.compile(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^(```|~~~)")


def slug(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, blanks as hyphens."""
    text = re.sub(r"[`*_]", "", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_lines(path):
    """The document's lines outside fenced code blocks, with their numbers."""
    fenced = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if not fenced:
                yield number, line


def headings(path):
    """The anchors of the document's headings."""
    return {slug(m.group(1)) for _, line in prose_lines(path) for m in [HEADING.match(line)] if m}


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, build = (os.path.abspath(a) for a in sys.argv[1:3])
    documents = [os.path.abspath(d) for d in sys.argv[3:]] or [
        os.path.join(source, "README.md"),
        os.path.join(source, "docs", "guide.md"),
    ]
    pictures_dir = os.path.join(source, "docs", "pictures")
    faults = []
    named = {}  # picture file name -> where it is first named

    for document in documents:
        lines = list(prose_lines(document))
        anchors = headings(document)
        for number, line in lines:
            for target in LINK.findall(line):
                where = f"{os.path.relpath(document, source)}:{number}"
                if re.match(r"^[a-z]+:", target):
                    continue  # a web address
                path, _, fragment = target.partition("#")
                if not path:
                    if fragment not in anchors:
                        faults.append(f"{where}: no heading for the link #{fragment}")
                    continue
                resolved = os.path.normpath(os.path.join(os.path.dirname(document), path))
                if path.endswith(".png"):
                    if os.path.dirname(resolved) != pictures_dir:
                        faults.append(f"{where}: the picture {path} is not in docs/pictures/")
                    named.setdefault(os.path.basename(resolved), where)
                if not os.path.exists(resolved):
                    faults.append(f"{where}: {path} does not exist")
                elif fragment and resolved.endswith(".md") and fragment not in headings(resolved):
                    faults.append(f"{where}: {path} has no heading for #{fragment}")

    if len(sys.argv) == 3 and os.path.isdir(pictures_dir):
        for name in sorted(os.listdir(pictures_dir)):
            if name not in named:
                faults.append(f"docs/pictures/{name}: no document names it")

    with tempfile.TemporaryDirectory() as work:
        shots = os.path.join(work, "shots")
        environment = dict(os.environ, BUILD_DIR=build,
                           XDG_DATA_HOME=os.path.join(work, "data"),
                           XDG_CONFIG_HOME=os.path.join(work, "config"))
        run = subprocess.run([os.path.join(source, "scripts", "screenshots.sh"), shots],
                             env=environment, stdout=subprocess.DEVNULL)
        if run.returncode != 0:
            faults.append(f"scripts/screenshots.sh ended with {run.returncode}")
        made = set(os.listdir(shots)) if os.path.isdir(shots) else set()
        if not made:
            faults.append("the window's tour made no picture")
        for name, where in sorted(named.items()):
            if name not in made:
                faults.append(f"{where}: the window's tour makes no picture {name}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
