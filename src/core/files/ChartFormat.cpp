/*
 * Picks the chart format from the path's ending alone: "x.PNG" gives Png and "x.jpg" gives None.
 */
#include "core/files/ChartFormat.h"

TChartFormat ChartFormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return TChartFormat::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return TChartFormat::Svg;
    return TChartFormat::None;
}
