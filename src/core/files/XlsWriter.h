#pragma once
// Excel 97-2003 workbook (.xls) writer: one sheet of styled text cells in, one file out.
// The BIFF8 records are built here, and so is the OLE2 compound file around the "Workbook"
// stream (CompoundFile.h), the same on every platform. Every text is written as UTF-16, so any
// script (Cyrillic titles and event names) survives.

#include "core/files/ReportResult.h"
#include "core/files/Sheet.h"

#include <QByteArray>
#include <QString>

// Format limits the sheet must respect.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;
inline constexpr int kXlsMaxTextLength = 32767;
inline constexpr int kXlsMaxSheetName = 31;

// The "Workbook" stream alone: workbook globals then the sheet, padded to at least 4096 bytes
// so the stream lives in the compound file's regular sectors.
TReportResult BuildXlsWorkbookStream(const TSheet& sheet, QByteArray* stream);
// The whole file: the stream wrapped in an OLE2 compound file.
TReportResult BuildXlsWorkbook(const TSheet& sheet, QByteArray* file);
// Replaces the file at path; a failure leaves nothing new behind and any old file as it was.
TReportResult WriteXlsFile(const TSheet& sheet, const QString& path);
