#pragma once
// Writes a whole file or nothing: the bytes go to a temporary file in the target's folder,
// which replaces the target only when it is complete.

#include "ReportResult.h"

#include <QByteArray>
#include <QString>

TReportResult SaveFileAtomically(const QString& path, const QByteArray& bytes);
