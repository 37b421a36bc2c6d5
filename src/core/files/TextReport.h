#pragma once
// The plain-text report: the grid as a bordered table, UTF-16 little-endian with a byte-order
// mark, every line ending with CR LF.

#include "core/files/ReportResult.h"
#include "core/files/ReportTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The lines without their line ends: title, empty line, border, header, "=" border, one line
// per data row, border.
QStringList BuildTextReportLines(const TReportTable& table);
// The pieces of those lines: a border of `fill` and a row of cells for the columns' widths (each
// its longest text plus 3).
QString TextReportBorder(const std::vector<qsizetype>& widths, QChar fill);
QString TextReportRow(const std::vector<qsizetype>& widths, const QStringList& cells);
// Text as the file holds it: UTF-16 little-endian.
QByteArray TextReportBytes(const QString& text);
// The file's bytes: FF FE, then the lines in UTF-16LE, each followed by CR LF.
QByteArray BuildTextReport(const TReportTable& table);
// Replaces the file at path; a failure leaves nothing new behind and any old file as it was.
TReportResult WriteTextReport(const TReportTable& table, const QString& path);
