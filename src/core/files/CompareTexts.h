#pragma once
// Texts of the comparisons of configurations: verification after writing, the pages against a
// file, the module or one file against another.

#include "core/text/TextDef.h"

// Counted (Plural.h).
inline constexpr TextDef kMainFormDifferencesText{"MainForm/DifferencesText",
                                                  "%1 value differs|%1 values differ"};
inline constexpr TextDef kMainFormNoDifferencesText{"MainForm/NoDifferencesText",
                                                    "No value differs"};
// The information line after the pages were compared with a file: "Compared with a.cfg: 2
// values differ".
inline constexpr TextDef kMainFormComparedText{"MainForm/ComparedText", "Compared with %1: %2"};
inline constexpr TextDef kMainFormCompareActionHint{"MainForm/CompareActionHint",
                                                    "Compare the pages with a file…"};
inline constexpr TextDef kMainFormCompareCfgDialogTitle{"MainForm/CompareCfgDialogTitle",
                                                        "Compare with configuration file"};
inline constexpr TextDef kMainFormVerifyCheckCaption{"MainForm/VerifyCheckCaption",
                                                     "Verify after writing"};
inline constexpr TextDef kMainFormVerifyCheckHint{
    "MainForm/VerifyCheckHint",
    "After each configuration write, read the configuration back and compare every value "
    "written"};

// The list of differing values.
inline constexpr TextDef kDifferencesFormVerifyCaption{"DifferencesForm/VerifyCaption",
                                                       "Verification after writing"};
inline constexpr TextDef kDifferencesFormCompareCaption{"DifferencesForm/CompareCaption",
                                                        "Comparison with a file"};
inline constexpr TextDef kDifferencesFormKeyCaption{"DifferencesForm/KeyCaption", "Value"};
inline constexpr TextDef kDifferencesFormWrittenCaption{"DifferencesForm/WrittenCaption",
                                                        "Written"};
inline constexpr TextDef kDifferencesFormReadCaption{"DifferencesForm/ReadCaption", "Read back"};
inline constexpr TextDef kDifferencesFormPagesCaption{"DifferencesForm/PagesCaption",
                                                      "On the pages"};
inline constexpr TextDef kDifferencesFormFileCaption{"DifferencesForm/FileCaption", "In the file"};
