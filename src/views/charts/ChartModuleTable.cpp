/*
 * Builds the table once, on the first call, and returns that same instance every time.
 */
#include "views/charts/ChartModuleTable.h"

#include "views/charts/ChartFile.h"
#include "views/charts/ConsumptionChartView.h"

const TChartModule& ChartModuleTable() {
    static const TChartModule table{
        [](QWidget* parent) -> TChartPane* { return new TConsumptionChartView(parent); },
        WriteChartFile, SetTextLookup};
    return table;
}
