#!/usr/bin/env python3
"""The program's localised texts: every key with its English default, read from the sources
(the TextDef constants and tables, and the parameter catalogue rows), and the language files in lang/.

  texts.py list                         key, tab, default for every text
  texts.py write FILE NAME [TSV]        writes a language file named NAME: the texts of TSV
                                        (key, tab, text a line) or the English defaults
  texts.py tsv FILE                     key, tab, text for every entry of a language file
  texts.py check FILE...                every key in each file and nothing else, and no key in
                                        the code without its default; exit 1 if not
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APP_TAG = "kvt-nbiot"

STRING = r'"(?:[^"\\]|\\.)*"'
# A TextDef: a named constant or an element of a table, {"Family/Name", "default"}.
TEXTDEF = re.compile(r'\{\s*("[A-Za-z_]+/[A-Za-z0-9_]+")\s*,\s*((?:' + STRING + r'\s*)+)\}')
CATALOGUE = re.compile(r'"((?:KVT_NBIOT|Common)/Param[0-9_]+)"\s*,\s*((?:' + STRING + r'\s*)+),')
# Any other literal shaped like a text key: a key the code uses or builds without a TextDef.
# "%1" and the like stand for a piece the code fills in at run time.
LOOSE_KEY = re.compile(r'"([A-Z][A-Za-z_]*/[A-Za-z0-9_%]+(?:Caption|Hint|Text|Title|Item[0-9%]*))"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape(match):
    code = match.group(1)
    if code[0] in "ux" and len(code) > 1:
        return chr(int(code[1:], 16))
    return ESCAPES.get(code, code)


def unquote(literals):
    """The value of adjacent C string literals (UTF-8 source)."""
    text = ""
    for literal in re.findall(STRING, literals):
        body = literal[1:-1]
        text += re.sub(r'\\(u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]{2}|.)', unescape, body)
    return text


def source_files():
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def default_texts():
    """Every key with its default, in the order the sources give them."""
    texts = {}
    for path in sorted(source_files()):
        with open(path, encoding="utf-8") as f:
            source = f.read()
        for pattern in (TEXTDEF, CATALOGUE):
            for match in pattern.finditer(source):
                key = match.group(1).strip('"') if pattern is TEXTDEF else match.group(1)
                text = unquote(match.group(2))
                if key in texts and texts[key] != text:
                    raise SystemExit("%s: key %s has two defaults" % (path, key))
                texts[key] = text
    return texts


def loose_keys(defaults):
    """Keys written in the code outside a TextDef that have no default: each with its place.
    A key built at run time ("Family/Name%1Text") matches the defaults it can become."""
    found = []
    for path in sorted(source_files()):
        with open(path, encoding="utf-8") as f:
            source = f.read()
        defined = {m.start(1) for p in (TEXTDEF, CATALOGUE) for m in p.finditer(source)}
        for match in LOOSE_KEY.finditer(source):
            if match.start() in defined:
                continue
            key = match.group(1)
            if "%" in key:
                pattern = re.compile(re.sub(r"%[0-9]+", "[0-9A-Za-z_]+", re.escape(key).replace("\\%", "%")) + "$")
                if any(pattern.match(k) for k in defaults):
                    continue
            elif key in defaults:
                continue
            line = source.count("\n", 0, match.start()) + 1
            found.append("%s:%d: %s" % (os.path.relpath(path, ROOT), line, key))
    return found


def file_texts(path):
    """Key and text of every entry of a language file, and its language name."""
    root = ET.parse(path).getroot()
    if root.tag != "doc" or root.get("app") != APP_TAG or root.get("id") != "language":
        raise SystemExit("%s: not a language file" % path)
    texts = {}

    def walk(element, prefix):
        for child in element:
            key = prefix + child.tag
            if child.get("text") is not None:
                texts[key] = child.get("text")
            walk(child, key + "/")

    walk(root, "")
    return root.get("name", ""), texts


def write(path, name, texts):
    root = ET.Element("doc", {"app": APP_TAG, "id": "language", "ver": "1.0", "name": name})
    groups = {}
    for key, text in texts.items():
        parts = key.split("/")
        parent = root
        for depth in range(1, len(parts)):
            prefix = "/".join(parts[:depth])
            if prefix not in groups:
                groups[prefix] = ET.SubElement(parent, parts[depth - 1])
            parent = groups[prefix]
        # The store trims what it reads; a text cannot keep outer blanks.
        ET.SubElement(parent, parts[-1], {"text": text.strip()})
    ET.indent(root, space="\t")
    data = ET.tostring(root, encoding="unicode")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n' + data + "\n")


def read_tsv(path):
    texts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if "\t" not in line:
                raise SystemExit("%s:%d: no tab" % (path, number))
            key, text = line.split("\t", 1)
            texts[key.strip()] = text.replace("\\n", "\n")
    return texts


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    defaults = default_texts()
    if argv[1] == "list":
        for key, text in defaults.items():
            print("%s\t%s" % (key, text.replace("\n", "\\n")))
        return 0
    if argv[1] == "write" and len(argv) in (4, 5):
        texts = dict(defaults)
        if len(argv) == 5:
            given = read_tsv(argv[4])
            missing = [key for key in defaults if key not in given]
            extra = [key for key in given if key not in defaults]
            if missing or extra:
                raise SystemExit("missing: %s\nnot a text of the program: %s" % (missing, extra))
            texts = {key: given[key] for key in defaults}
        write(argv[2], argv[3], texts)
        return 0
    if argv[1] == "tsv" and len(argv) == 3:
        for key, text in file_texts(argv[2])[1].items():
            print("%s\t%s" % (key, text.replace("\n", "\\n")))
        return 0
    if argv[1] == "check" and len(argv) > 2:
        loose = loose_keys(defaults)
        for place in loose:
            print("key without a default in the code: " + place)
        failed = bool(loose)
        for path in argv[2:]:
            name, texts = file_texts(path)
            missing = sorted(set(defaults) - set(texts))
            extra = sorted(set(texts) - set(defaults))
            empty = sorted(key for key, text in texts.items() if defaults.get(key, "").strip() and not text.strip())
            print("%s (%s): %d keys of %d" % (os.path.basename(path), name, len(texts), len(defaults)))
            for key in missing:
                print("  missing: " + key)
            for key in extra:
                print("  not a text of the program: " + key)
            for key in empty:
                print("  empty: " + key)
            failed = failed or bool(missing or extra or empty or not name)
        return 1 if failed else 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
