/*
 * Turns whichever archive grid is in front into a report table and writes it to a file.
 * ReportGridInFront picks the grid from the main page and that page's sub-page tag.
 * ReportTableInFront copies a title, heading row 0 and data rows 1 onward into a TReportTable.
 * WriteReport writes that table under a wait cursor. When no archive grid is in front, nothing is
 * written and success is returned.
 */
#include "Report.h"

#include "ArchiveGrid.h"
#include "ArchiveTabs.h"
#include "MainForm.h"
#include "PageControl.h"
#include "ReportFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>

namespace {

// Tag property values of the Events sub-pages: 1 is the state summary grid and 2 the event archive
// grid; any other tag, such as the mask page's, has no grid.
enum EventTag { EventStateTag = 1, EventArchiveTag = 2 };

QString ItemText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString CurrentTabText(const QTabWidget* tabs) {
    return tabs->tabText(tabs->currentIndex());
}

QString PageCaption(const TMainForm& form, QWidget* sheet) {
    return form.PageControl->tabText(form.PageControl->indexOf(sheet));
}

// Restores the cursor however the write ends.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

QTableWidget* ReportGridInFront(const TMainForm& form) {
    QWidget* page = form.PageControl->currentWidget();
    if (page == form.AccTabSheet && form.accTab != nullptr)
        return form.accTab->Grid(form.accTab->ActiveTag());
    if (page == form.EventsTabSheet && form.eventsTab != nullptr) {
        switch (form.eventsTab->ActiveTag()) {
        case EventStateTag:
            return form.eventsTab->sgEventState;
        case EventArchiveTag:
            return form.eventsTab->sgEventArc;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

bool ReportTableInFront(const TMainForm& form, TReportTable* table) {
    const QTableWidget* grid = ReportGridInFront(form);
    if (grid == nullptr) return false;

    if (form.PageControl->currentWidget() == form.AccTabSheet) {
        const QCheckBox* box = form.accTab->WeightBox(form.accTab->ActiveTag());
        table->title = AccumulationReportTitle(
            PageCaption(form, form.AccTabSheet), CurrentTabText(form.accTab->AccPageControl),
            box != nullptr && box->isChecked(), box != nullptr ? box->text() : QString());
    } else {
        table->title = EventReportTitle(PageCaption(form, form.EventsTabSheet),
                                        CurrentTabText(form.eventsTab->EventPageControl));
    }

    table->headers.clear();
    table->rows.clear();
    for (int column = 0; column < grid->columnCount(); ++column)
        table->headers << ItemText(grid, 0, column);
    // Row 0 holds the headings, so data rows start at 1; a cell without an item becomes an empty
    // string.
    for (int row = 1; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << ItemText(grid, row, column);
        table->rows << cells;
    }
    return true;
}

TReportResult WriteReport(TMainForm& form, const QString& path) {
    TReportTable table;
    // Having nothing in front to report is not an error: nothing is written and success comes
    // back.
    if (!ReportTableInFront(form, &table)) return TReportResult::Success();
    TWaitCursor wait;
    return WriteReportFile(table, path);
}
