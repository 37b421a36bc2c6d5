/*
 * Builds the Accumulations and Events tabs and fills their grids from module replies. Each tab is
 * a TSubPageControl with three sheets tagged 1 to 3 in a "Tag" property; ActiveTag reads the tag
 * back, and the numbers match the archive kinds the operations use. Accumulations has daily,
 * monthly and yearly grids, each with a with-weight box mirrored into the session's atomic
 * accWithWeight flags. Events has a summary grid with one row per event kind, a record grid and a
 * checkable mask list. The Show methods decode replies through the ArchiveTexts helpers. Until
 * ApplyTexts runs, EventName gives empty names, since the names are read back from the summary
 * grid. The resize handlers spread column widths over the panel according to the scale.
 */
#include "ArchiveTabs.h"

#include "ArchiveGrid.h"
#include "ArchiveTexts.h"
#include "ModuleSession.h"
#include "NumberText.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kAccColumns = 5;
constexpr int kEventStateColumns = 9;
constexpr int kEventArcColumns = 5;

// A scale of 0 or below would divide by zero or give negative widths, so it counts as 1.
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
    // The kind is both the sheet's tag and, minus one, the index into accWithWeight.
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
    // The monthly sheet is the one shown first.
    AccPageControl->setCurrentWidget(AccMonthTabSheet);
}

QWidget* TAccumulationsTab::MakeSheet(QTableWidget*& grid, QCheckBox*& box, int kind) {
    auto* sheet = new QWidget(AccPageControl);
    // ActiveTag reads this property to tell which archive the visible sheet holds.
    sheet->setProperty("Tag", kind);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    box = new QCheckBox(sheet);
    // The box is checked before its signal is connected, so the session flag is set to match by
    // hand on the next line.
    box->setChecked(true);
    session.accWithWeight[kind - 1].store(true, std::memory_order_release);
    // cbDailyWithWeightClick, cbMonthlyWithWeightClick, cbYearlyWithWeightClick.
    connect(box, &QCheckBox::toggled, this, [this, kind](bool checked) {
        // The release store pairs with the acquire load in WithWeight, which the read loop calls
        // for each record.
        session.accWithWeight[kind - 1].store(checked, std::memory_order_release);
    });
    layout->addWidget(box);
    // The grid keeps this address and reads the scale at each hint, so scale changes reach the
    // hints without rebuilding.
    grid = MakeArchiveGrid(sheet, kAccColumns, &scale);
    layout->addWidget(grid);
    AccPageControl->addTab(sheet, QString());
    return sheet;
}

void TAccumulationsTab::ApplyTexts() {
    AccPageControl->setTabText(AccPageControl->indexOf(AccDayTabSheet),
                               Tr(kMainFormAccDayTabSheetCaption));
    AccPageControl->setTabText(AccPageControl->indexOf(AccMonthTabSheet),
                               Tr(kMainFormAccMonthTabSheetCaption));
    AccPageControl->setTabText(AccPageControl->indexOf(AccYearTabSheet),
                               Tr(kMainFormAccYearTabSheetCaption));
    // The three grids share one set of headings from kAccColumnTexts.
    for (QTableWidget* grid : {sgAccDay, sgAccMonth, sgAccYear})
        for (int column = 0; column < kAccColumns; ++column)
            SetCellText(grid, 0, column, Tr(*kAccColumnTexts[column]));
    // One caption for the three boxes.
    cbDailyWithWeight->setText(Tr(kMainFormWithWeightCaption));
    // The other two boxes copy the daily box's text instead of translating it again.
    cbMonthlyWithWeight->setText(cbDailyWithWeight->text());
    cbYearlyWithWeight->setText(cbDailyWithWeight->text());
}

int TAccumulationsTab::ActiveTag() const {
    const QWidget* page = AccPageControl->currentWidget();
    // With no current page the tag is 0, which matches no archive kind.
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

bool TAccumulationsTab::WithWeight(int kind) const {
    // Kinds outside 1 to 3 read as without weight and never index past accWithWeight.
    if (kind < 1 || kind > 3) return false;
    return session.accWithWeight[kind - 1].load(std::memory_order_acquire);
}

void TAccumulationsTab::ShowRecord(int kind, int count, bool withWeight, const uint8_t* data,
                                   int length) {
    QTableWidget* grid = Grid(kind);
    if (!grid) return;
    // Count 0, sent before the first read, cuts the grid back to one empty data row.
    if (count <= 0) {
        ResetArchiveGrid(grid);
        return;
    }
    // Record k lands on row k; for example, the third record read grows the grid to 4 rows and
    // fills row 3.
    const int row = ArchiveRecordRow(grid, count);
    const auto texts = AccRecordTexts(data, length, withWeight);
    for (int column = 0; column < kAccColumns; ++column)
        SetCellText(grid, row, column, texts[column]);
}

void TAccumulationsTab::AccPanelResize() {
    const int panel = width();
    // Tabs share the panel, less 15 each: a 600-pixel panel with 3 tabs gives 185.
    AccPageControl->SubTabBar()->SetTabWidth(std::max(0, panel / AccPageControl->count() - 15));
    // At scale 40 on a 600-pixel panel, the first column gets 5000 / 40 = 125 and each of the
    // other four (600 - 125 - 35) / 4 = 110.
    const int first = 5000 / Divisor(scale);
    const int rest = std::max(0, (panel - first - 35) / 4);
    for (QTableWidget* grid : {sgAccDay, sgAccMonth, sgAccYear}) {
        grid->setColumnWidth(0, first);
        for (int column = 1; column < kAccColumns; ++column)
            grid->setColumnWidth(column, rest);
    }
}

void TAccumulationsTab::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so width() in AccPanelResize is already the new one.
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
    // Rows are fixed: one per event kind, with the kind's code as its row number; the grid never
    // grows or resets.
    sgEventState->setRowCount(kEventKindCount + 1);
    // Items are created for every cell up front, so later writes only set text.
    for (int row = 1; row <= kEventKindCount; ++row)
        for (int column = 0; column < kEventStateColumns; ++column)
            SetCellText(sgEventState, row, column, QString());
    EventStateTabSheet->layout()->addWidget(sgEventState);

    sgEventArc = MakeArchiveGrid(EventArcTabSheet, kEventArcColumns, &scale);
    sgEventArc->setObjectName(QStringLiteral("sgEventArc"));
    EventArcTabSheet->layout()->addWidget(sgEventArc);

    lbEventMask = new QListWidget(EventMaskTabSheet);
    lbEventMask->setObjectName(QStringLiteral("lbEventMask"));
    // List item i stands for event kind i + 1 and for bit i of the mask.
    for (int i = 0; i < kEventKindCount; ++i) {
        auto* item = new QListWidgetItem(lbEventMask);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    EventMaskTabSheet->layout()->addWidget(lbEventMask);

    // The opening mask, shown in the check list; ApplyTexts only renames the items.
    eventMask = kOpeningEventMask;
    // Value 1 makes ShowMask take the bits from eventMask rather than clearing them.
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
    SetCellText(sgEventArc, 0, 0, Tr(kMainFormEventArcCol0Text));
    SetCellText(sgEventArc, 0, 1, Tr(kMainFormEventArcCol1Text));
    // The marker column's heading is not translated.
    SetCellText(sgEventArc, 0, 2, QString::fromUtf16(kEventMarkerText));
    SetCellText(sgEventArc, 0, 3, Tr(kMainFormEventArcCol3Text));
    SetCellText(sgEventArc, 0, 4, Tr(kMainFormEventArcCol4Text));
    // The names go into the summary grid's first column and from there into the check list.
    for (int code = 1; code <= kEventKindCount; ++code)
        SetCellText(sgEventState, code, 0, Tr(*kEventNames[code - 1]));
    // Item i takes its name from summary row i + 1, so both show the same names in the same order.
    for (int i = 0; i < kEventKindCount; ++i)
        lbEventMask->item(i)->setText(CellText(sgEventState, i + 1, 0));
}

int TEventsTab::ActiveTag() const {
    const QWidget* page = EventPageControl->currentWidget();
    return page ? page->property("Tag").toInt() : 0;
}

QString TEventsTab::EventName(int code) const {
    // Codes outside 1 to kEventKindCount get kMissingText.
    if (code < 1 || code > kEventKindCount) return kMissingText;
    return CellText(sgEventState, code, 0);
}

void TEventsTab::ShowSummaryRow(int row, const uint8_t* data, int length) {
    if (row < 0 || row > kEventKindCount) return;
    // Row 0 empties columns 1 and up of every row and keeps the event names in column 0.
    if (row == 0) {
        for (int r = 1; r <= kEventKindCount; ++r)
            for (int column = 1; column < kEventStateColumns; ++column)
                SetCellText(sgEventState, r, column, QString());
        return;
    }
    const auto texts = EventSummaryTexts(data, length);
    // texts[column - 1], since column 0 holds the event name and is not written here.
    for (int column = 1; column < kEventStateColumns; ++column)
        SetCellText(sgEventState, row, column, texts[column - 1]);
}

void TEventsTab::ShowArchiveRecord(int count, const uint8_t* data, int length) {
    if (count <= 0) {
        ResetArchiveGrid(sgEventArc);
        return;
    }
    const int row = ArchiveRecordRow(sgEventArc, count);
    const TEventRecordView record = EventRecordView(data, length);
    SetCellText(sgEventArc, row, 0, record.order);
    SetCellText(sgEventArc, row, 1, record.time);
    SetCellText(sgEventArc, row, 2, record.marker);
    SetCellText(sgEventArc, row, 3, record.code);
    // A negative event code shows kMissingText; any other code has its name looked up in the
    // summary grid and combined with the record.
    SetCellText(sgEventArc, row, 4,
                record.eventCode < 0 ? kMissingText
                                     : EventRecordName(EventName(record.eventCode), record));
}

void TEventsTab::ShowMask(int value, const uint8_t* data, int length) {
    for (int i = 0; i < lbEventMask->count(); ++i) {
        // Any value other than 1 unchecks every item, whatever the data holds.
        const bool on = value == 1 && EventMaskBit(data, length, i);
        lbEventMask->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TEventsTab::CollectMask() {
    for (int i = 0; i < lbEventMask->count(); ++i)
        SetEventMaskBit(eventMask, i, lbEventMask->item(i)->checkState() == Qt::Checked);
}

void TEventsTab::ShowMaskChecks() {
    // The check list is made to show the tab's own eventMask.
    ShowMask(1, eventMask.data(), static_cast<int>(eventMask.size()));
}

void TEventsTab::EventsPanelResize() {
    const int panel = width();
    const int divisor = Divisor(scale);
    EventPageControl->SubTabBar()->SetTabWidth(std::max(0, panel / EventPageControl->count() - 15));

    // At scale 40 on an 800-pixel panel, the name column gets 15000 / 40 = 375 and each of the
    // eight others (800 - 375 - 35) / 8 = 48.
    const int stateFirst = 15000 / divisor;
    const int stateRest = std::max(0, (panel - stateFirst - 35) / 8);
    sgEventState->setColumnWidth(0, stateFirst);
    for (int column = 1; column < kEventStateColumns; ++column)
        sgEventState->setColumnWidth(column, stateRest);

    // At scale 40 the fixed columns are 125, 312, 37 and 125, 599 pixels in all; on an 800-pixel
    // panel the last column gets 800 - 599 - 35 = 166, or 0 if the panel is too narrow.
    const int widths[4] = {5000 / divisor, 12500 / divisor, 1500 / divisor, 5000 / divisor};
    int used = 0;
    for (int column = 0; column < 4; ++column) {
        sgEventArc->setColumnWidth(column, widths[column]);
        used += widths[column];
    }
    sgEventArc->setColumnWidth(4, std::max(0, panel - used - 35));
}

void TEventsTab::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so width() in EventsPanelResize is already the new one.
    QWidget::resizeEvent(event);
    EventsPanelResize();
}
