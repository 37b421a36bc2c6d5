#pragma once
// Where the .xlsx writer comes from. It brings libxlsxwriter with zlib, minizip and libcrypto,
// so the program and its window module load it from a module of its own with the first .xlsx
// file; the command line's chart module, the tests and the Windows build have it linked in.

#include "core/files/ReportResult.h"
#include "core/files/Sheet.h"
#include "core/text/TextDef.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

struct TReportSource;

// The writers of XlsxWriter.h: a whole sheet (WriteXlsxFile), and a report whose rows come as
// they are read (WriteXlsxReportStream).
struct TXlsxWriters {
    TReportResult (*file)(const TSheet& sheet, const QString& path);
    TReportResult (*stream)(const TReportSource& source, const QString& path);
};
using TXlsxFileWriter = const TXlsxWriters*;

// Write the workbook with the writers that XlsxFileWriter gives; writers that cannot be had are
// a failure saying what is missing, and nothing is written.
TReportResult WriteXlsxSheet(const TSheet& sheet, const QString& path);
TReportResult WriteXlsxStream(const TReportSource& source, const QString& path);

// The writer: from the loader that SetXlsxWriterLoader installed, else ProgramXlsxFileWriter;
// null, with what is missing in `error`, when it cannot be had.
TXlsxFileWriter XlsxFileWriter(QString* error);

using TXlsxWriterLoader = std::function<TXlsxFileWriter(QString* error)>;
// Replaces where the writer comes from (a test points it at a module file); empty: the
// program's own again.
void SetXlsxWriterLoader(TXlsxWriterLoader loader);

// The program's own writer. The library's definition (XlsxWriterLinked.cpp) gives the writer
// linked in; the program and its window module define their own, which load the sheets module,
// and so link neither the writer nor libxlsxwriter: a static library's file is linked only for
// names that nothing before it defines.
TXlsxFileWriter ProgramXlsxFileWriter(QString* error);

// The sheets module: its file, and its entry `TXlsxFileWriter KvtXlsxFileWriter()` (writers that
// live as long as the module).
inline constexpr char kSheetsModuleName[] = "libkvt-nbiot-sheets.so";
inline constexpr char kSheetsModuleEntryName[] = "KvtXlsxFileWriter";
using TSheetsModuleEntry = TXlsxFileWriter (*)();

// The writer from the first of `paths` (absolute) that loads; null, with each path's reason in
// `error`, when none does.
TXlsxFileWriter LoadSheetsModule(const std::vector<std::string>& paths, QString* error);

// What a .xlsx file's failure says when the writer's module cannot be loaded.
inline constexpr TextDef kSheetsModuleMissingText{"MainForm/SheetsModuleMissingText",
                                                  "The .xlsx writer could not be loaded: %1"};
