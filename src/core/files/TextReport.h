#pragma once
// The plain-text report: the grid as a bordered table, UTF-16 little-endian with a byte-order
// mark, every line ending with CR LF.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines without their line ends: title, empty line, border, header, "=" border, one line
// per data row, border.
QStringList BuildTextReportLines(const TReportTable& table);
// The file's bytes: FF FE, then the lines in UTF-16LE, each followed by CR LF.
QByteArray BuildTextReport(const TReportTable& table);
// Replaces the file at path; a failure leaves nothing new behind and any old file as it was.
TReportResult WriteTextReport(const TReportTable& table, const QString& path);
