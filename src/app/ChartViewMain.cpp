// The charts module's entry: the window loads it the first time a consumption chart is shown or
// saved, so that Qt Charts and what it draws with stay out of the window's start.

#include "views/charts/ChartModuleTable.h"

#define KVT_CHART_MODULE_EXPORT __attribute__((visibility("default")))

extern "C" KVT_CHART_MODULE_EXPORT const TChartModule* KvtChartModule() {
    return &ChartModuleTable();
}
