/*
 * Builds the report tables for the archive tabs from records already read. Each table gets a title
 * that names the module when a serial number is known, translated headings and rows. Accumulation
 * reports index the per-kind arrays by kind minus one. An out-of-range kind or tag yields an empty
 * table, and a grid without records still gets one blank row.
 */
#include "core/files/ArchiveReport.h"

#include "core/files/FileTexts.h"
#include "core/session/ArchiveTexts.h"

namespace {

// A grid shows one empty row until the first record arrives.
QList<QStringList> RowsOrOneEmpty(const QList<QStringList>& records, int columns) {
    if (!records.isEmpty()) return records;
    // With three headings and no records this gives one row of three empty cells, so the table
    // keeps its width.
    return {QStringList(columns, QString())};
}

QString ModuleText(const QString& serialNumber) {
    // An empty serial number gives no module text at all, rather than the module phrase with a
    // blank in it.
    return serialNumber.isEmpty() ? QString() : Tr(kMainFormReportModuleText).arg(serialNumber);
}

} // namespace

TReportTable AccumulationReport(const TArchiveRecords& records, int kind) {
    static constexpr const TextDef* kSubTabs[] = {&kMainFormAccDayTabSheetCaption,
                                                  &kMainFormAccMonthTabSheetCaption,
                                                  &kMainFormAccYearTabSheetCaption};
    TReportTable table;
    // Guards the kind-minus-one index into the three per-kind arrays; kind 2 (monthly) reads index
    // 1.
    if (kind < 1 || kind > 3) return table;
    const bool withWeight = records.accWithWeight[size_t(kind - 1)];
    table.title = TitleWithModule(
        AccumulationReportTitle(Tr(kMainFormAccTabSheetCaption), Tr(*kSubTabs[kind - 1]),
                                withWeight, Tr(kMainFormWithWeightCaption)),
        ModuleText(records.accSerial[size_t(kind - 1)]),
        Tr(withWeight ? kMainFormReportWeightedText : kMainFormReportPulsesText));
    for (const TextDef* heading : kAccColumnTexts)
        table.headers << Tr(*heading);
    table.rows = RowsOrOneEmpty(records.acc[size_t(kind - 1)], int(kAccColumnTexts.size()));
    return table;
}

TReportTable EventReport(const TArchiveRecords& records, int tag) {
    TReportTable table;
    if (tag == 1) {
        table.title = TitleWithModule(EventReportTitle(Tr(kMainFormEventsTabSheetCaption),
                                                       Tr(kMainFormEventStateTabSheetCaption)),
                                      ModuleText(records.eventSummarySerial), QString());
        for (const TextDef* heading : kEventStateColumnTexts)
            table.headers << Tr(*heading);
        for (int code = 1; code <= kEventKindCount; ++code) {
            QStringList row{EventKindName(code)};
            const QStringList& cells = records.eventSummary[size_t(code - 1)];
            // Column 0 holds the event kind's name, so heading column n takes summary cell n-1;
            // value() gives an empty text where the summary has fewer cells.
            for (int column = 1; column < int(kEventStateColumnTexts.size()); ++column)
                row << cells.value(column - 1);
            table.rows << row;
        }
    } else if (tag == 2) {
        table.title = TitleWithModule(EventReportTitle(Tr(kMainFormEventsTabSheetCaption),
                                                       Tr(kMainFormEventArcTabSheetCaption)),
                                      ModuleText(records.eventArchiveSerial), QString());
        table.headers = {Tr(kMainFormEventArcCol0Text), Tr(kMainFormEventArcCol1Text),
                         QString::fromUtf16(kEventMarkerText), Tr(kMainFormEventArcCol3Text),
                         Tr(kMainFormEventArcCol4Text)};
        table.rows = RowsOrOneEmpty(records.eventArchive, int(table.headers.size()));
    }
    return table;
}
