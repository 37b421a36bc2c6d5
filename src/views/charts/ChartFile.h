#pragma once
// The consumption chart of an accumulation archive saved as a picture: the chart the archive
// tab shows, drawn by the same function, with the report's title. Needs a QApplication.

#include "core/files/ReportResult.h"

#include <QSize>
#include <QString>

struct TArchiveRecords;

// The picture's size in pixels (.png) or in its view box (.svg).
inline constexpr QSize kChartFileSize(1280, 720);

// Writes the chart of accumulation archive `kind` (1 to 3) as it was read to path, as a .png or
// .svg by its extension; any other name is refused with BadInput. As the other report writers,
// it replaces an existing file only once the new one is complete.
TReportResult WriteChartFile(const TArchiveRecords& records, int kind, const QString& path);
