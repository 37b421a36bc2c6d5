// The Windows build draws no charts: a .png or .svg of one is refused with the reason.

#include "views/charts/ChartFile.h"

#include "views/charts/ChartTexts.h"

TReportResult WriteChartFile(const TArchiveRecords&, int, const QString&) {
    return TReportResult::Failure(TReportStatus::BuildFailed, Tr(kMainFormAccChartMissingText));
}
