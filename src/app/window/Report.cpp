/*
 * Finds the archive grid in front from the main window's current tab and sub-tab, builds a report
 * table from the session's archive records for it, and writes that table, or an accumulation
 * chart, to a file. ReportGridInFront decides whether any report exists. ReportTableInFront
 * depends on it before it touches the tab objects. WriteReport depends on ReportTableInFront
 * before it chooses between the chart writer and the table writer.
 */
#include "app/window/Report.h"

#include "app/window/MainForm.h"
#include "core/files/ArchiveReport.h"
#include "core/files/ChartFormat.h"
#include "core/files/ReportFile.h"
#include "views/archives/ArchiveTabs.h"
#include "widgets/ChartModule.h"
#include "widgets/PageControl.h"

#include <QApplication>
#include <QTableWidget>

namespace {

// Tags that the Events tab's ActiveTag returns for its state and archive sub-tabs; any other tag
// gives no grid.
enum EventTag { EventStateTag = 1, EventArchiveTag = 2 };

// Restores the cursor however the write ends.
class TWaitCursor {
public:
    // The constructor pushes the wait cursor and the destructor pops it, so every return from
    // WriteReport restores it. Copying is deleted so that one override is never popped twice.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

QTableWidget* ReportGridInFront(const TMainForm& form) {
    QWidget* page = form.PageControl->currentWidget();
    // A null MadeAccTab or MadeEventsTab means no grid is in front, so those tabs are never
    // reached through null.
    if (page == form.AccTabSheet && form.MadeAccTab() != nullptr)
        return form.MadeAccTab()->Grid(form.MadeAccTab()->ActiveTag());
    if (page == form.EventsTabSheet && form.MadeEventsTab() != nullptr) {
        switch (form.MadeEventsTab()->ActiveTag()) {
        case EventStateTag:
            return form.MadeEventsTab()->sgEventState;
        case EventArchiveTag:
            return form.MadeEventsTab()->sgEventArc;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

bool ReportTableInFront(const TMainForm& form, TReportTable* table) {
    if (ReportGridInFront(form) == nullptr) return false;
    // ReportGridInFront was non-null, so a non-accumulation page here must be the Events page, and
    // its MadeEventsTab is non-null.
    if (form.PageControl->currentWidget() == form.AccTabSheet) {
        // The records' own form, not the box: a box changed since the read reads nothing anew.
        *table = AccumulationReport(form.session.archive, form.MadeAccTab()->ActiveTag());
    } else {
        *table = EventReport(form.session.archive, form.MadeEventsTab()->ActiveTag());
    }
    return true;
}

TReportResult WriteReport(TMainForm& form, const QString& path) {
    TReportTable table;
    // No grid in front counts as Success with nothing written, so the caller reports no error.
    if (!ReportTableInFront(form, &table)) return TReportResult::Success();
    TWaitCursor wait;
    // Only the accumulation page can write a chart; an Events report with a picture extension goes
    // to WriteReportFile.
    if (form.PageControl->currentWidget() == form.AccTabSheet &&
        ChartFormatOf(path) != TChartFormat::None) {
        QString error;
        const TChartModule* charts = ChartModule(&error);
        if (!charts)
            return TReportResult::Failure(TReportStatus::BuildFailed,
                                          Tr(kChartModuleMissingText).arg(error));
        return charts->writeChartFile(form.session.archive, form.AccTab()->ActiveTag(), path);
    }
    return WriteReportFile(table, path);
}
