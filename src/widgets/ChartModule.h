#pragma once
// The consumption charts come from a module of their own (Qt Charts and what it draws with), so
// that the window starts without them: the archives ask for a chart pane and the report for a
// chart picture here, and the module is loaded the first time either is asked for. A window that
// cannot load it shows why in place of the chart and keeps every other view.

#include "core/files/ReportResult.h"
#include "core/text/TextDef.h"

#include <QString>
#include <functional>

class QWidget;
struct TAccSeries;
struct TArchiveRecords;

// A chart beside an accumulation grid, as the archives use it.
class TChartPane {
public:
    virtual ~TChartPane() = default;
    virtual QWidget* Widget() = 0;
    // Shows the series under the title until the next call.
    virtual void ShowSeries(const TAccSeries& series, const QString& title) = 0;
    virtual const TAccSeries& Series() const = 0;
};

// What the module gives: its panes, its pictures, and the host's texts to speak in.
struct TChartModule {
    // A new pane owned by `parent`.
    TChartPane* (*createPane)(QWidget* parent);
    // As WriteChartFile: the chart of accumulation archive `kind` as a .png or .svg.
    TReportResult (*writeChartFile)(const TArchiveRecords& records, int kind, const QString& path);
    // Makes the module's texts those of the host's current language.
    void (*setTextLookup)(TextLookup lookup);
};

// The module's file name and its entry, `const TChartModule* KvtChartModule()`.
inline constexpr char kChartViewModuleName[] = "libkvt-nbiot-charts.so";
inline constexpr char kChartViewEntryName[] = "KvtChartModule";

// Finds the module: null, with the reason in `error`, when it cannot be had.
using TChartModuleLoader = std::function<const TChartModule*(QString* error)>;

// Installs the loader (the window module's finds the module beside itself; a program that links
// the charts gives their table at once). Forgets a module loaded before.
void SetChartModuleLoader(TChartModuleLoader loader);

// The module, loaded on the first call; null when it cannot be loaded, `error` then saying what
// is missing (the same text on every later call; the module is tried once).
const TChartModule* ChartModule(QString* error = nullptr);

// The message shown in place of a chart when the module is missing.
inline constexpr TextDef kChartModuleMissingText{"MainForm/ChartModuleMissingText",
                                                 "The consumption charts could not be loaded: %1"};
// Its reason in a program built without the charts.
inline constexpr TextDef kChartModuleNotBuiltText{"MainForm/ChartModuleNotBuiltText",
                                                  "the program was built without them"};
