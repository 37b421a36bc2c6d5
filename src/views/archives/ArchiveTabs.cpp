/*
 * Builds the Accumulations and Events tabs and fills their archive grids from the session's
 * archive records. TAccumulationsTab holds one sheet per kind (1 day, 2 month, 3 year). Each sheet
 * has a weight box, a note, a grid/chart/both switch and a splitter whose chart is made lazily
 * from a chart module. TEventsTab holds the state summary grid, the event archive grid and the
 * event mask check list. Both tabs read TModuleSession, take scale by reference for column widths,
 * and refit their columns on every resize.
 */
#include "views/archives/ArchiveTabs.h"

#include "core/files/ArchiveReport.h"
#include "core/session/AccSeries.h"
#include "core/session/ArchiveTexts.h"
#include "core/session/ModuleSession.h"
#include "core/session/NumberText.h"
#include "views/archives/ArchiveGrid.h"
#include "views/charts/ChartTexts.h"
#include "widgets/ChartModule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Column counts of the three grid kinds; the resize code shares the width among column 1 onward,
// that is 4 and 8 columns.
constexpr int kAccColumns = 5;
constexpr int kEventStateColumns = 9;
constexpr int kEventArcColumns = 5;

// Guards the width divisions against a scale of 0 or below.
int Divisor(int scale) {
    return std::max(1, scale);
}

} // namespace

// --- Accumulations ---

TAccumulationsTab::TAccumulationsTab(TModuleSession& session, const int& scale, QWidget* parent)
    : QWidget(parent), session(session), scale(scale) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AccPageControl = new TSubPageControl(this);
    AccPageControl->setObjectName(QStringLiteral("AccPageControl"));
    layout->addWidget(AccPageControl);
    // The kind number given here becomes the sheet's Tag and, as kind - 1, the index into every
    // per-kind array.
    AccDayTabSheet = MakeSheet(sgAccDay, cbDailyWithWeight, 1);
    AccMonthTabSheet = MakeSheet(sgAccMonth, cbMonthlyWithWeight, 2);
    AccYearTabSheet = MakeSheet(sgAccYear, cbYearlyWithWeight, 3);
    AccDayTabSheet->setObjectName(QStringLiteral("AccDayTabSheet"));
    AccMonthTabSheet->setObjectName(QStringLiteral("AccMonthTabSheet"));
    AccYearTabSheet->setObjectName(QStringLiteral("AccYearTabSheet"));
    sgAccDay->setObjectName(QStringLiteral("sgAccDay"));
    sgAccMonth->setObjectName(QStringLiteral("sgAccMonth"));
    sgAccYear->setObjectName(QStringLiteral("sgAccYear"));
    cbDailyWithWeight->setObjectName(QStringLiteral("cbDailyWithWeight"));
    cbMonthlyWithWeight->setObjectName(QStringLiteral("cbMonthlyWithWeight"));
    cbYearlyWithWeight->setObjectName(QStringLiteral("cbYearlyWithWeight"));
    AccPageControl->setCurrentWidget(AccMonthTabSheet);
}

QWidget* TAccumulationsTab::MakeSheet(QTableWidget*& grid, QCheckBox*& box, int kind) {
    auto* sheet = new QWidget(AccPageControl);
    sheet->setProperty("Tag", kind);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    box = new QCheckBox(sheet);
    box->setChecked(true);
    // Sets the session's flag to match the box's first tick before any toggle can fire; it is
    // stored with release order, paired with the acquire load in WithWeight.
    session.accWithWeight[kind - 1].store(true, std::memory_order_release);
    // cbDailyWithWeightClick, cbMonthlyWithWeightClick, cbYearlyWithWeightClick.
    connect(box, &QCheckBox::toggled, this, [this, kind](bool checked) {
        session.accWithWeight[kind - 1].store(checked, std::memory_order_release);
        ShowWeightNote(kind);
    });
    // weightNotes, viewButtons, splitters, chartPanes, charts, chartTried and chartPending are all
    // indexed by kind - 1.
    QLabel*& note = weightNotes[size_t(kind - 1)];
    note = new QLabel(sheet);
    note->setObjectName(QStringLiteral("AccWeightNote%1").arg(kind));
    // On the hint colours, so that it stands out from the captions around it.
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setForegroundRole(QPalette::ToolTipText);
    note->setFrameShape(QFrame::Box);
    note->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(box);
    top->addStretch(1);
    auto* group = new QButtonGroup(sheet);
    const size_t k = size_t(kind - 1);
    for (TAccView which : {TAccView::Grid, TAccView::Chart, TAccView::Both}) {
        auto* button = new QToolButton(sheet);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Each sheet starts with the current view's button checked, and the exclusive group keeps
        // only one checked.
        button->setChecked(which == view);
        button->setObjectName(QStringLiteral("AccView%1Button%2").arg(int(which)).arg(kind));
        group->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, which] { SetView(which); });
        viewButtons[k][size_t(which)] = button;
        top->addWidget(button);
    }
    layout->addLayout(top);
    // On a line of its own: beside the view switch it would not fit in every language and scale.
    layout->addWidget(note, 0, Qt::AlignLeft);
    QSplitter*& splitter = splitters[k];
    splitter = new QSplitter(Qt::Horizontal, sheet);
    // Neither pane can be dragged to zero width.
    splitter->setChildrenCollapsible(false);
    grid = MakeArchiveGrid(splitter, kAccColumns, &scale);
    splitter->addWidget(grid);
    chartPanes[k] = new QWidget(splitter);
    chartPanes[k]->setObjectName(QStringLiteral("AccChartPane%1").arg(kind));
    auto* paneLayout = new QVBoxLayout(chartPanes[k]);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    chartPanes[k]->setVisible(view != TAccView::Grid);
    splitter->addWidget(chartPanes[k]);
    // The grid's columns follow the pane it is given.
    connect(splitter, &QSplitter::splitterMoved, this, [this, k] {
        for (QSplitter* other : splitters)
            if (other != splitters[k]) other->setSizes(splitters[k]->sizes());
        AccPanelResize();
    });
    layout->addWidget(splitter);
    AccPageControl->addTab(sheet, QString());
    return sheet;
}

TChartPane* TAccumulationsTab::Chart(int kind) {
    if (kind < 1 || kind > 3) return nullptr;
    const size_t k = size_t(kind - 1);
    // A chart is made on its first request and shown at once; a failed attempt is not repeated, so
    // the result then stays null.
    if (!charts[k] && MakeChart(kind)) ShowChart(kind);
    return charts[k];
}

bool TAccumulationsTab::MakeChart(int kind) {
    const size_t k = size_t(kind - 1);
    // One attempt per kind: after a failure the missing-module label stays, and false is returned
    // from then on.
    if (chartTried[k]) return charts[k] != nullptr;
    chartTried[k] = true;
    QString error;
    const TChartModule* module = ChartModule(&error);
    QWidget* pane = chartPanes[k];
    if (!module) {
        // With no chart module, the pane shows the error text instead, selectable by mouse.
        auto* missing = new QLabel(Tr(kChartModuleMissingText).arg(error), pane);
        missing->setObjectName(QStringLiteral("AccChartMissing%1").arg(kind));
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pane->layout()->addWidget(missing);
        return false;
    }
    charts[k] = module->createPane(pane);
    charts[k]->Widget()->setObjectName(QStringLiteral("AccChart%1").arg(kind));
    pane->layout()->addWidget(charts[k]->Widget());
    return true;
}

QToolButton* TAccumulationsTab::ViewButton(int kind, TAccView which) const {
    return kind >= 1 && kind <= 3 ? viewButtons[size_t(kind - 1)][size_t(which)] : nullptr;
}

void TAccumulationsTab::SetView(TAccView newView) {
    view = newView;
    for (int kind = 1; kind <= 3; ++kind) {
        const size_t k = size_t(kind - 1);
        // Checking the button in every sheet keeps the three switches in step, including sheets
        // not in front.
        viewButtons[k][size_t(view)]->setChecked(true);
        Grid(kind)->setVisible(view != TAccView::Chart);
        chartPanes[k]->setVisible(view != TAccView::Grid);
        if (view == TAccView::Both) {
            // In Both view the splitter is halved, at least 1 pixel each: a 600-pixel splitter
            // gives 300 and 300.
            const int half = std::max(1, splitters[k]->width() / 2);
            splitters[k]->setSizes({half, half});
        }
        // Only a visible chart is refreshed; a grid-only view leaves the charts alone until they
        // are shown.
        if (view != TAccView::Grid) ShowChart(kind);
    }
    AccPanelResize();
}

void TAccumulationsTab::ScheduleChart(int kind) {
    const size_t k = size_t(kind - 1);
    if (chartPending[k]) return;
    chartPending[k] = true;
    // Requests made within one event loop pass collapse into one redraw: chartPending stays set
    // until the queued ShowChart runs.
    QTimer::singleShot(0, this, [this, kind] { ShowChart(kind); });
}

void TAccumulationsTab::ShowChart(int kind) {
    const size_t k = size_t(kind - 1);
    chartPending[k] = false;
    // A chart not in view is made when it comes into view.
    if (!charts[k] && (view == TAccView::Grid || !MakeChart(kind))) return;
    const TArchiveRecords& records = session.archive;
    charts[k]->ShowSeries(AccumulationSeries(records.accBytes[k], kind, records.accWithWeight[k]),
                          AccumulationReport(records, kind).title);
}

int TAccumulationsTab::GridPanelWidth() const {
    if (view != TAccView::Both) return width();
    // In Both view the grid's width is the active sheet's left pane plus whatever the tab takes
    // beyond the splitter; with tag 0 the first sheet's splitter is used. For example, an 800-wide
    // tab, a 780-wide splitter and a 400-pixel left pane give 420.
    const QSplitter* splitter = splitters[size_t(std::max(0, ActiveTag() - 1))];
    const QList<int> sizes = splitter->sizes();
    // Before the splitter has been laid out, the whole tab width is used.
    if (sizes.isEmpty() || splitter->width() <= 0) return width();
    return sizes.front() + (width() - splitter->width());
}

void TAccumulationsTab::ApplyTexts() {
    AccPageControl->setTabText(AccPageControl->indexOf(AccDayTabSheet),
                               Tr(kMainFormAccDayTabSheetCaption));
    AccPageControl->setTabText(AccPageControl->indexOf(AccMonthTabSheet),
                               Tr(kMainFormAccMonthTabSheetCaption));
    AccPageControl->setTabText(AccPageControl->indexOf(AccYearTabSheet),
                               Tr(kMainFormAccYearTabSheetCaption));
    for (QTableWidget* grid : {sgAccDay, sgAccMonth, sgAccYear})
        for (int column = 0; column < kAccColumns; ++column)
            SetCellText(grid, 0, column, Tr(*kAccColumnTexts[column]));
    // One caption for the three boxes.
    cbDailyWithWeight->setText(Tr(kMainFormWithWeightCaption));
    cbMonthlyWithWeight->setText(cbDailyWithWeight->text());
    cbYearlyWithWeight->setText(cbDailyWithWeight->text());
    const TextDef* const viewCaptions[] = {
        &kMainFormAccGridViewCaption, &kMainFormAccChartViewCaption, &kMainFormAccBothViewCaption};
    for (int kind = 1; kind <= 3; ++kind) {
        ShowWeightNote(kind);
        for (size_t which = 0; which < 3; ++which)
            viewButtons[size_t(kind - 1)][which]->setText(Tr(*viewCaptions[which]));
        // The chart's title and captions are in the language too.
        ScheduleChart(kind);
        // A pane still showing the missing-module label gets its text again, with ChartModule
        // asked afresh for the error to quote.
        if (auto* missing = chartPanes[size_t(kind - 1)]->findChild<QLabel*>(
                QStringLiteral("AccChartMissing%1").arg(kind))) {
            QString error;
            ChartModule(&error);
            missing->setText(Tr(kChartModuleMissingText).arg(error));
        }
    }
}

int TAccumulationsTab::ActiveTag() const {
    const QWidget* page = AccPageControl->currentWidget();
    // The Tag set in MakeSheet: 1 to 3, or 0 when no page is current.
    return page ? page->property("Tag").toInt() : 0;
}

QTableWidget* TAccumulationsTab::Grid(int kind) const {
    switch (kind) {
    case 1:
        return sgAccDay;
    case 2:
        return sgAccMonth;
    case 3:
        return sgAccYear;
    default:
        return nullptr;
    }
}

QCheckBox* TAccumulationsTab::WeightBox(int kind) const {
    switch (kind) {
    case 1:
        return cbDailyWithWeight;
    case 2:
        return cbMonthlyWithWeight;
    case 3:
        return cbYearlyWithWeight;
    default:
        return nullptr;
    }
}

QLabel* TAccumulationsTab::WeightNote(int kind) const {
    return kind >= 1 && kind <= 3 ? weightNotes[size_t(kind - 1)] : nullptr;
}

void TAccumulationsTab::ShowWeightNote(int kind) {
    QLabel* note = WeightNote(kind);
    if (!note) return;
    const size_t k = size_t(kind - 1);
    // session.archive.accWithWeight tells how the shown records were read; the note says so when
    // that differs from the box's current tick.
    const bool readWithWeight = session.archive.accWithWeight[k];
    note->setText(
        Tr(readWithWeight ? kMainFormAccReadWithWeightText : kMainFormAccReadWithoutWeightText));
    // An empty grid holds no value to mistake.
    note->setVisible(!session.archive.acc[k].isEmpty() && readWithWeight != WithWeight(kind));
}

bool TAccumulationsTab::WithWeight(int kind) const {
    if (kind < 1 || kind > 3) return false;
    return session.accWithWeight[kind - 1].load(std::memory_order_acquire);
}

void TAccumulationsTab::ShowRecord(int kind, int count) {
    QTableWidget* grid = Grid(kind);
    if (!grid) return;
    // The note and the chart follow every record, including a reset.
    ShowWeightNote(kind);
    ScheduleChart(kind);
    const QList<QStringList>& records = session.archive.acc[size_t(kind - 1)];
    // A count of 0, or one past the records read, clears the grid back to one empty row.
    if (count <= 0 || count > records.size()) {
        ResetArchiveGrid(grid);
        return;
    }
    // count is 1-based: record 1 is records[0] and is shown in row 1.
    const int row = ArchiveRecordRow(grid, count);
    const QStringList& cells = records[count - 1];
    for (int column = 0; column < kAccColumns && column < cells.size(); ++column)
        SetCellText(grid, row, column, cells[column]);
}

void TAccumulationsTab::AccPanelResize() {
    // Tabs share the width evenly, less 15 pixels each: a 615-pixel tab with 3 sub-pages gives
    // tabs of 190.
    AccPageControl->SubTabBar()->SetTabWidth(std::max(0, width() / AccPageControl->count() - 15));
    const int panel = GridPanelWidth();
    // Column 0 wants 5000/scale pixels, and the other four share what remains after 35 pixels. At
    // scale 50 on a 635-pixel panel, column 0 gets 100 and each other column 125; wider text
    // widens its column.
    const int first = 5000 / Divisor(scale);
    const int rest = std::max(0, (panel - first - 35) / 4);
    for (QTableWidget* grid : {sgAccDay, sgAccMonth, sgAccYear}) {
        SetFittingColumnWidth(grid, 0, first);
        for (int column = 1; column < kAccColumns; ++column)
            SetFittingColumnWidth(grid, column, rest);
    }
}

void TAccumulationsTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AccPanelResize();
}

// --- Events ---

TEventsTab::TEventsTab(TModuleSession& session, const int& scale, QWidget* parent)
    : QWidget(parent), session(session), scale(scale) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    EventPageControl = new TSubPageControl(this);
    EventPageControl->setObjectName(QStringLiteral("EventPageControl"));
    layout->addWidget(EventPageControl);

    auto makeSheet = [this](const char* name, int tag) {
        auto* sheet = new QWidget(EventPageControl);
        sheet->setObjectName(QString::fromLatin1(name));
        sheet->setProperty("Tag", tag);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(2, 2, 2, 2);
        EventPageControl->addTab(sheet, QString());
        return sheet;
    };
    EventStateTabSheet = makeSheet("EventStateTabSheet", 1);
    EventArcTabSheet = makeSheet("EventArcTabSheet", 2);
    EventMaskTabSheet = makeSheet("EventMaskTabSheet", 3);

    sgEventState = MakeArchiveGrid(EventStateTabSheet, kEventStateColumns, &scale);
    sgEventState->setObjectName(QStringLiteral("sgEventState"));
    // One summary row per event kind under the heading row, each filled with empty items before
    // ApplyTexts writes the names into column 0.
    sgEventState->setRowCount(kEventKindCount + 1);
    for (int row = 1; row <= kEventKindCount; ++row)
        for (int column = 0; column < kEventStateColumns; ++column)
            SetCellText(sgEventState, row, column, QString());
    EventStateTabSheet->layout()->addWidget(sgEventState);

    sgEventArc = MakeArchiveGrid(EventArcTabSheet, kEventArcColumns, &scale);
    sgEventArc->setObjectName(QStringLiteral("sgEventArc"));
    EventArcTabSheet->layout()->addWidget(sgEventArc);

    lbEventMask = new QListWidget(EventMaskTabSheet);
    lbEventMask->setObjectName(QStringLiteral("lbEventMask"));
    for (int i = 0; i < kEventKindCount; ++i) {
        auto* item = new QListWidgetItem(lbEventMask);
        // Checkable items, one per event kind, in the same order as the summary grid's rows.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    EventMaskTabSheet->layout()->addWidget(lbEventMask);

    // The opening mask, shown in the check list; ApplyTexts only renames the items.
    eventMask = kOpeningEventMask;
    ShowMaskChecks();
    EventPageControl->setCurrentWidget(EventStateTabSheet);
}

void TEventsTab::ApplyTexts() {
    EventPageControl->setTabText(EventPageControl->indexOf(EventStateTabSheet),
                                 Tr(kMainFormEventStateTabSheetCaption));
    EventPageControl->setTabText(EventPageControl->indexOf(EventArcTabSheet),
                                 Tr(kMainFormEventArcTabSheetCaption));
    EventPageControl->setTabText(EventPageControl->indexOf(EventMaskTabSheet),
                                 Tr(kMainFormEventMaskTabSheetCaption));
    for (int column = 0; column < kEventStateColumns; ++column)
        SetCellText(sgEventState, 0, column, Tr(*kEventStateColumnTexts[column]));
    // Column 2's heading is a fixed marker text and is not translated.
    SetCellText(sgEventArc, 0, 0, Tr(kMainFormEventArcCol0Text));
    SetCellText(sgEventArc, 0, 1, Tr(kMainFormEventArcCol1Text));
    SetCellText(sgEventArc, 0, 2, QString::fromUtf16(kEventMarkerText));
    SetCellText(sgEventArc, 0, 3, Tr(kMainFormEventArcCol3Text));
    SetCellText(sgEventArc, 0, 4, Tr(kMainFormEventArcCol4Text));
    // The names go into the summary grid's first column and from there into the check list.
    for (int code = 1; code <= kEventKindCount; ++code)
        SetCellText(sgEventState, code, 0, Tr(*kEventNames[code - 1]));
    // Runs after the names are set, so list item i takes its name from summary row i + 1.
    for (int i = 0; i < kEventKindCount; ++i)
        lbEventMask->item(i)->setText(CellText(sgEventState, i + 1, 0));
}

int TEventsTab::ActiveTag() const {
    const QWidget* page = EventPageControl->currentWidget();
    return page ? page->property("Tag").toInt() : 0;
}

void TEventsTab::ShowSummaryRow(int row) {
    if (row < 0 || row > kEventKindCount) return;
    // Row 0 refreshes every summary row, while 1 to kEventKindCount refreshes one. Column 0 keeps
    // the name; columns 1 onward come from entries 0 onward, and missing entries are left blank.
    const int first = row == 0 ? 1 : row;
    const int last = row == 0 ? kEventKindCount : row;
    for (int r = first; r <= last; ++r) {
        const QStringList& cells = session.archive.eventSummary[size_t(r - 1)];
        for (int column = 1; column < kEventStateColumns; ++column)
            SetCellText(sgEventState, r, column, cells.value(column - 1));
    }
}

void TEventsTab::ShowArchiveRecord(int count) {
    const QList<QStringList>& records = session.archive.eventArchive;
    // Out-of-range counts reset the grid, as for accumulations.
    if (count <= 0 || count > records.size()) {
        ResetArchiveGrid(sgEventArc);
        return;
    }
    const int row = ArchiveRecordRow(sgEventArc, count);
    const QStringList& cells = records[count - 1];
    for (int column = 0; column < kEventArcColumns; ++column)
        SetCellText(sgEventArc, row, column, cells.value(column));
}

void TEventsTab::ShowMask() {
    // Shows the mask read from the module, not the edited one held in eventMask.
    for (int i = 0; i < lbEventMask->count() && i < kEventKindCount; ++i)
        lbEventMask->item(i)->setCheckState(
            session.archive.eventMaskSet[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

void TEventsTab::CollectMask() {
    // Writes each tick into bit i of eventMask; DispatchArchiveRequest then copies eventMask into
    // the session.
    for (int i = 0; i < lbEventMask->count(); ++i)
        SetEventMaskBit(eventMask, i, lbEventMask->item(i)->checkState() == Qt::Checked);
}

void TEventsTab::ShowMaskChecks() {
    for (int i = 0; i < lbEventMask->count(); ++i)
        lbEventMask->item(i)->setCheckState(
            EventMaskBit(eventMask.data(), int(eventMask.size()), i) ? Qt::Checked : Qt::Unchecked);
}

void TEventsTab::EventsPanelResize() {
    const int panel = width();
    const int divisor = Divisor(scale);
    EventPageControl->SubTabBar()->SetTabWidth(std::max(0, panel / EventPageControl->count() - 15));

    // In the state grid, column 0 wants 15000/scale pixels, and the eight others share the rest
    // after 35 pixels.
    const int stateFirst = 15000 / divisor;
    const int stateRest = std::max(0, (panel - stateFirst - 35) / 8);
    SetFittingColumnWidth(sgEventState, 0, stateFirst);
    for (int column = 1; column < kEventStateColumns; ++column)
        SetFittingColumnWidth(sgEventState, column, stateRest);

    // Archive columns 0 to 3 get fixed wants, and the widths actually set, with text fits
    // included, are summed so column 4 takes what is left after 35 pixels. At scale 50 the wants
    // are 100, 250, 30 and 100, so on a 600-pixel panel column 4 gets 85.
    const int widths[4] = {5000 / divisor, 12500 / divisor, 1500 / divisor, 5000 / divisor};
    int used = 0;
    for (int column = 0; column < 4; ++column) {
        SetFittingColumnWidth(sgEventArc, column, widths[column]);
        used += sgEventArc->columnWidth(column);
    }
    SetFittingColumnWidth(sgEventArc, 4, std::max(0, panel - used - 35));
}

void TEventsTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    EventsPanelResize();
}
