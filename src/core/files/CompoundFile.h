#pragma once
// An OLE2 compound file (version 3, 512-byte sectors) holding one stream: the container of an
// Excel 97-2003 workbook, written without libgsf so that Windows builds it the same way.

#include <QByteArray>
#include <QString>

// Streams shorter than this would belong in the mini stream, which this writer does not make.
inline constexpr qsizetype kCompoundMinStreamSize = 4096;

// Wraps the stream into a compound file under the given name (at most 31 UTF-16 units, e.g.
// "Workbook"). False, with nothing written to file, for a stream shorter than
// kCompoundMinStreamSize, an empty or too long name, or a stream too large for the format.
bool BuildCompoundFile(const QString& streamName, const QByteArray& stream, QByteArray* file);
