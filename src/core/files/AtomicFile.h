#pragma once
// The writers' end: a whole file or nothing (see WholeFile.h), told as a report result whose
// detail is the system's reason.

#include "core/files/ReportResult.h"

#include <QByteArray>
#include <QString>

TReportResult SaveFileAtomically(const QString& path, const QByteArray& bytes);
