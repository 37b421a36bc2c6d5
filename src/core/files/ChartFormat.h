#pragma once
// The picture formats an accumulation archive's chart is saved in, told by the file's name.
// Qt Core only: the command line decides by it whether to load the chart drawing at all.

#include <QString>

enum class TChartFormat { None, Png, Svg };

// ".png" and ".svg" in any letter case; None for every other name.
TChartFormat ChartFormatOf(const QString& path);
