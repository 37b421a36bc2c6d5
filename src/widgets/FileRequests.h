#pragma once
// The file dialogs' requests shared by the window's file commands and the journal view:
// configuration files, and reports in the writers' formats.

#include "widgets/FileDialogs.h"

// Load or save of a configuration file (.cfg).
TFileDialogRequest ConfigFileRequest(bool save);
// Save of a report: .txt, .xls, .xlsx, .csv; with `chart` also the chart pictures.
TFileDialogRequest ReportFileRequest(bool chart);
