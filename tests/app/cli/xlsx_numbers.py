#!/usr/bin/python3
"""Reads an .xlsx workbook with zipfile and xml.etree, readers of its own, and checks that every
number in it is one a spreadsheet program reads: the cells' values, the columns' widths, the
rows' heights, the fonts' sizes and the page margins. Prints each number that is not, and exits
1 when there is one; else prints every entry but docProps/core.xml (which holds the time the
workbook was written), so that two workbooks can be compared.

usage: xlsx_numbers.py FILE.xlsx
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
NUMBERS = {
    "v": None,  # a cell's value: the element's text
    "col": ["width"],
    "row": ["ht"],
    "sz": ["val"],
    "pageMargins": ["left", "right", "top", "bottom", "header", "footer"],
    "sheetFormatPr": ["defaultRowHeight"],
}


def faults(name, text):
    found = []
    if not name.endswith(".xml") or name.endswith("sharedStrings.xml"):
        return found
    for element in ET.fromstring(text).iter():
        tag = element.tag.replace(MAIN, "")
        if tag not in NUMBERS:
            continue
        values = [element.text] if NUMBERS[tag] is None else [
            element.get(attribute) for attribute in NUMBERS[tag]]
        for value in values:
            if value is None:
                continue
            try:
                float(value)
            except ValueError:
                found.append(f"{name}: <{tag}> {value!r} is no number")
    return found


def main():
    found = []
    entries = []
    with zipfile.ZipFile(sys.argv[1]) as book:
        for name in sorted(book.namelist()):
            text = book.read(name).decode("utf-8")
            found += faults(name, text)
            if name != "docProps/core.xml":
                entries.append(f"== {name}\n{text}")
    if found:
        print("\n".join(found))
        return 1
    print("\n".join(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
