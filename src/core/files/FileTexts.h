#pragma once
// Texts of the configuration file and report actions: dialog titles, filter names and the
// status-line and error-box messages.

#include "core/text/TextDef.h"

inline constexpr TextDef kMainFormSaveCfgDialogTitle{"MainForm/SaveCfgDialogTitle",
                                                     "Save configuration"};
inline constexpr TextDef kMainFormSaveReportDialogTitle{"MainForm/SaveReportDialogTitle",
                                                        "Save report"};
inline constexpr TextDef kMainFormLoadCfgDialogTitle{"MainForm/LoadCfgDialogTitle",
                                                     "Load configuration"};

inline constexpr TextDef kMainFormSaveDialogCfgFiles{"MainForm/SaveDialogCfgFiles",
                                                     "Configuration files"};
inline constexpr TextDef kMainFormSaveDialogTxtFiles{"MainForm/SaveDialogTxtFiles",
                                                     "Text report files"};
inline constexpr TextDef kMainFormSaveDialogXlsFiles{"MainForm/SaveDialogXlsFiles",
                                                     "Excel report files"};
// The two report formats offered beside the text and .xls reports.
inline constexpr TextDef kMainFormSaveDialogXlsxFiles{"MainForm/SaveDialogXlsxFiles",
                                                      "Excel 2007 report files"};
inline constexpr TextDef kMainFormSaveDialogCsvFiles{"MainForm/SaveDialogCsvFiles",
                                                     "CSV report files"};
// The chart pictures an accumulation archive is also saved as.
inline constexpr TextDef kMainFormSaveDialogPngFiles{"MainForm/SaveDialogPngFiles",
                                                     "PNG chart pictures"};
inline constexpr TextDef kMainFormSaveDialogSvgFiles{"MainForm/SaveDialogSvgFiles",
                                                     "SVG chart pictures"};
inline constexpr TextDef kMainFormSaveDialogAllFiles{"MainForm/SaveDialogAllFiles", "All files"};

// Added to a report's title: the module the records came from and the unit of the counters.
inline constexpr TextDef kMainFormReportModuleText{"MainForm/ReportModuleText", "module %1"};
inline constexpr TextDef kMainFormReportPulsesText{"MainForm/ReportPulsesText",
                                                   "counters in pulses"};
inline constexpr TextDef kMainFormReportWeightedText{"MainForm/ReportWeightedText",
                                                     "counters in pulses × pulse weight"};
// The two columns of a configuration shown as a table.
inline constexpr TextDef kMainFormConfigFieldCaption{"MainForm/ConfigFieldCaption", "Field"};
inline constexpr TextDef kMainFormConfigValueCaption{"MainForm/ConfigValueCaption", "Value"};

inline constexpr TextDef kMainFormFileSavedText{"MainForm/FileSavedText", "File saved"};
// Every writer that fails: the file's name and the reason, in the system's words where the
// system gave one.
inline constexpr TextDef kMainFormFileNotSavedText{"MainForm/FileNotSavedText",
                                                   "File not saved: %1: %2"};
// Reasons of the program's own.
inline constexpr TextDef kMainFormFileTooLargeText{
    "MainForm/FileTooLargeText", "more rows, columns or characters than the file format holds"};
inline constexpr TextDef kMainFormNotConfigFileText{"MainForm/NotConfigFileText",
                                                    "not a configuration file of this program"};
inline constexpr TextDef kMainFormFileLoadedText{"MainForm/FileLoadedText", "File loaded"};
inline constexpr TextDef kMainFormFileNotLoadedText{"MainForm/FileNotLoadedText",
                                                    "File not loaded"};
// A load that fails: the file's name and the reason, as a save that fails says them.
inline constexpr TextDef kMainFormFileNotLoadedReasonText{"MainForm/FileNotLoadedReasonText",
                                                          "File not loaded: %1: %2"};
