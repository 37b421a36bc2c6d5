#pragma once
// The Accumulations and Events tabs of the main window: their sub-pages, grids, weight check
// boxes, the event mask check list, and the display steps that put replies into them.

#include "core/session/ArchiveDecode.h"

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QSplitter;
class QTableWidget;
class QToolButton;
class TChartPane;
class TModuleSession;
class TSubPageControl;

class TAccumulationsTab : public QWidget {
    Q_OBJECT
public:
    TAccumulationsTab(TModuleSession& session, const int& scale, QWidget* parent);
    void ApplyTexts();
    // Tag of the sub-page in front: 1 daily, 2 monthly, 3 yearly.
    int ActiveTag() const;

    // Grid, check box and with-weight flag of an archive kind (1 to 3); null / false otherwise.
    QTableWidget* Grid(int kind) const;
    QCheckBox* WeightBox(int kind) const;
    bool WithWeight(int kind) const; // any thread
    // The note beside the grid, shown while its records were read in another form than the box
    // now shows, until the next read.
    QLabel* WeightNote(int kind) const;

    // Display step 9 for the kind: count 0 resets the grid, count k >= 1 shows the session's
    // record k in the k-th row.
    void ShowRecord(int kind, int count);

    // What each sub-tab shows: its grid, its consumption chart, or both side by side. One
    // choice for the three sub-tabs.
    enum class TAccView { Grid, Chart, Both };
    TAccView View() const { return view; }
    void SetView(TAccView newView);
    // The kind's chart, loading the charts and showing the records read when first asked for;
    // null when the charts cannot be loaded (their pane then says why).
    TChartPane* Chart(int kind);
    // The buttons of the grid, chart and both views on the sub-tab of the kind.
    QToolButton* ViewButton(int kind, TAccView which) const;

    TSubPageControl* AccPageControl = nullptr;
    QWidget* AccDayTabSheet = nullptr;
    QWidget* AccMonthTabSheet = nullptr;
    QWidget* AccYearTabSheet = nullptr;
    QTableWidget* sgAccDay = nullptr;
    QTableWidget* sgAccMonth = nullptr;
    QTableWidget* sgAccYear = nullptr;
    QCheckBox* cbDailyWithWeight = nullptr;
    QCheckBox* cbMonthlyWithWeight = nullptr;
    QCheckBox* cbYearlyWithWeight = nullptr;
    std::array<QLabel*, 3> weightNotes{};

    // Column widths and tab widths from the panel width and the scale step.
    void AccPanelResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakeSheet(QTableWidget*& grid, QCheckBox*& box, int kind);
    void ShowWeightNote(int kind);
    // Builds the kind's chart anew from the session's records, once the current display steps
    // are done (a read shows its records one at a time).
    void ScheduleChart(int kind);
    void ShowChart(int kind);
    // Puts the kind's chart, or the reason there is none, into its pane; false without a chart.
    bool MakeChart(int kind);
    // The width the grid columns share: the tab's, less the chart's pane when both are shown.
    int GridPanelWidth() const;

    TAccView view = TAccView::Grid;
    std::array<QSplitter*, 3> splitters{};
    // The chart's pane in the splitter, and the chart once made (the charts are loaded only
    // when a chart is first shown).
    std::array<QWidget*, 3> chartPanes{};
    std::array<TChartPane*, 3> charts{};
    std::array<bool, 3> chartTried{};
    std::array<std::array<QToolButton*, 3>, 3> viewButtons{};
    std::array<bool, 3> chartPending{};

    TModuleSession& session;
    const int& scale; // the main window's scale step
    // The boxes' with-weight flags (their tags): set on the user-interface thread, read by the
    // worker as a read starts.
};

class TEventsTab : public QWidget {
    Q_OBJECT
public:
    TEventsTab(TModuleSession& session, const int& scale, QWidget* parent);
    void ApplyTexts();
    // Tag of the sub-page in front: 1 status, 2 archive, 3 masks.
    int ActiveTag() const;

    // Display steps 4 to 6: the session's records shown (row 0: every summary row; count 0:
    // the archive grid reset).
    void ShowSummaryRow(int row);
    void ShowArchiveRecord(int count);
    void ShowMask();
    void CollectMask();
    // Ticks the check list from bits 0 to 27 of the mask.
    void ShowMaskChecks();

    TSubPageControl* EventPageControl = nullptr;
    QWidget* EventStateTabSheet = nullptr;
    QWidget* EventArcTabSheet = nullptr;
    QWidget* EventMaskTabSheet = nullptr;
    QTableWidget* sgEventState = nullptr;
    QTableWidget* sgEventArc = nullptr;
    QListWidget* lbEventMask = nullptr;

    // The mask the module is given: bits 0 to 27 follow the check list when it is written; the
    // other bits keep their opening value.
    std::array<uint8_t, kEventMaskSize> eventMask = kOpeningEventMask;

    void EventsPanelResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TModuleSession& session;
    const int& scale; // the main window's scale step
};
