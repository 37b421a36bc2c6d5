"""Reads an .xls workbook with xlrd and prints what the report tests check, as JSON."""
import json
import sys

import xlrd


def style(bk, xf_index):
    xf = bk.xf_list[xf_index]
    font = bk.font_list[xf.font_index]
    b = xf.border
    return {
        "font": font.name,
        "height": font.height,
        "weight": font.weight,
        "underline": font.underline_type,
        "format": bk.format_map[xf.format_key].format_str,
        "align": xf.alignment.hor_align,
        "borders": [b.left_line_style, b.right_line_style, b.top_line_style,
                    b.bottom_line_style],
        "colours": [b.left_colour_index, b.right_colour_index, b.top_colour_index,
                    b.bottom_colour_index],
    }


def main():
    path = sys.argv[1]
    with_styles = "--no-styles" not in sys.argv
    bk = xlrd.open_workbook(path, formatting_info=True)
    sh = bk.sheet_by_index(0)
    out = {
        "biff": bk.biff_version,
        "sheets": bk.sheet_names(),
        "nrows": sh.nrows,
        "ncols": sh.ncols,
        "cells": [[sh.cell_value(r, c) for c in range(sh.ncols)] for r in range(sh.nrows)],
        "types": [[sh.cell_type(r, c) for c in range(sh.ncols)] for r in range(sh.nrows)],
        "frozen": bool(sh.panes_are_frozen),
        "horzSplit": sh.horz_split_pos,
        "vertSplit": sh.vert_split_pos,
        "columns": {str(c): {"width": ci.width, "style": style(bk, ci.xf_index)}
                    for c, ci in sh.colinfo_map.items()},
        "rowHeights": {str(r): ri.height for r, ri in sh.rowinfo_map.items()},
    }
    if with_styles:
        out["styles"] = [[style(bk, sh.cell_xf_index(r, c)) for c in range(sh.ncols)]
                         for r in range(sh.nrows)]
    json.dump(out, sys.stdout)


main()
