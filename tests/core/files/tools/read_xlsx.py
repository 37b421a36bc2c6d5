"""Reads an .xlsx workbook with zipfile and ElementTree and prints what the report tests
check, as JSON in the same shape as read_xls.py, with each cell's kind ("n" a number, "s" a
text, "" a blank) beside."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
BUILTIN_FORMATS = {0: "General", 49: "@"}
ALIGN = {None: 0, "left": 1, "center": 2, "right": 3}
LINE = {None: 0, "thin": 1}


def cell_ref(ref):
    letters, digits = re.fullmatch(r"([A-Z]+)(\d+)", ref).groups()
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch) - 64
    return int(digits) - 1, col - 1


def text_of(node):
    return "".join(t.text or "" for t in node.iter(NS + "t"))


def main():
    z = zipfile.ZipFile(sys.argv[1])
    assert z.testzip() is None
    names = z.namelist()
    wb = ET.fromstring(z.read("xl/workbook.xml"))
    sheets = [s.get("name") for s in wb.find(NS + "sheets")]
    sst = []
    if "xl/sharedStrings.xml" in names:
        sst = [text_of(si) for si in ET.fromstring(z.read("xl/sharedStrings.xml"))
               .findall(NS + "si")]

    st = ET.fromstring(z.read("xl/styles.xml"))
    formats = dict(BUILTIN_FORMATS)
    if st.find(NS + "numFmts") is not None:
        for f in st.find(NS + "numFmts"):
            formats[int(f.get("numFmtId"))] = f.get("formatCode")
    fonts = []
    for f in st.find(NS + "fonts"):
        sz = f.find(NS + "sz")
        name = f.find(NS + "name")
        fonts.append({
            "font": name.get("val") if name is not None else "",
            "height": round(float(sz.get("val")) * 20) if sz is not None else 0,
            "weight": 700 if f.find(NS + "b") is not None else 400,
            "underline": 1 if f.find(NS + "u") is not None else 0,
        })
    borders = []
    for b in st.find(NS + "borders"):
        borders.append([LINE[b.find(NS + side).get("style")]
                        if b.find(NS + side) is not None else 0
                        for side in ("left", "right", "top", "bottom")])
    xfs = []
    for xf in st.find(NS + "cellXfs"):
        al = xf.find(NS + "alignment")
        s = dict(fonts[int(xf.get("fontId", 0))])
        s["format"] = formats.get(int(xf.get("numFmtId", 0)), "?")
        s["align"] = ALIGN[al.get("horizontal") if al is not None else None]
        s["borders"] = borders[int(xf.get("borderId", 0))]
        xfs.append(s)

    ws = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    cells = {}
    kinds = {}
    nrows = ncols = 0
    for c in ws.iter(NS + "c"):
        r, col = cell_ref(c.get("r"))
        v = c.find(NS + "v")
        if c.get("t") == "s":
            value, kind = sst[int(v.text)], "s"
        elif c.get("t") in ("inlineStr", "str"):
            value, kind = text_of(c) if c.get("t") == "inlineStr" else v.text, "s"
        elif v is not None and c.get("t", "n") == "n":
            value, kind = v.text, "n"
        else:
            value, kind = (v.text if v is not None else ""), ""
        cells[(r, col)] = (value, int(c.get("s", 0)))
        kinds[(r, col)] = kind
        nrows, ncols = max(nrows, r + 1), max(ncols, col + 1)
    pane = ws.find(".//" + NS + "pane")
    columns = {}
    for col in ws.iter(NS + "col"):
        for c in range(int(col.get("min")) - 1, int(col.get("max"))):
            columns[str(c)] = {"width": float(col.get("width")),
                               "style": xfs[int(col.get("style", 0))]}
    out = {
        "sheets": sheets,
        "nrows": nrows,
        "ncols": ncols,
        "cells": [[cells.get((r, c), ("", 0))[0] for c in range(ncols)] for r in range(nrows)],
        "kinds": [[kinds.get((r, c), "") for c in range(ncols)] for r in range(nrows)],
        "styles": [[xfs[cells.get((r, c), ("", 0))[1]] for c in range(ncols)]
                   for r in range(nrows)],
        "frozen": pane is not None and pane.get("state") == "frozen",
        "horzSplit": int(float(pane.get("ySplit", 0))) if pane is not None else 0,
        "columns": columns,
        "rowHeights": {str(int(r.get("r")) - 1): round(float(r.get("ht")) * 20)
                       for r in ws.iter(NS + "row") if r.get("ht")},
    }
    json.dump(out, sys.stdout)


main()
