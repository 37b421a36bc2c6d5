/*
 * Drives the main window through its views and hands each one to a visitor callback. ReadEveryView
 * fills the views from the module first. Each view is brought up by the same button, action or
 * call a user would trigger, Settle lets it lay out and paint, and then the visitor runs. Modal
 * dialogs are caught by a 10 ms timer that fires inside the dialog's own event loop while the
 * opening call blocks. They are then rejected or closed so that the call returns. The tour ends on
 * the Device page of the configuration tab.
 */
#include "app/window/ViewTour.h"

#include "app/window/MainForm.h"
#include "core/files/CompareTexts.h"
#include "core/journal/JournalWriter.h"
#include "core/session/OperationHost.h"
#include "core/session/RunnerTexts.h"
#include "core/session/SessionRequests.h"
#include "core/text/Plural.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "views/archives/StateDialog.h"
#include "views/commission/CommissionDialog.h"
#include "views/config/ParamsPage.h"
#include "views/dialogs/DifferencesDlg.h"
#include "views/dialogs/PasswordDlg.h"
#include "views/journal/JournalDetails.h"
#include "views/journal/JournalView.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/PageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

// Lets layouts, resizes and the paint of a newly shown view take effect.
void Settle() {
    // Several passes, because events handled in one pass can post more, such as a layout posting a
    // resize that posts a paint.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs `open`, which shows a modal dialog and returns once it is closed; the dialog is visited
// as soon as it is up and then rejected, as the Cancel button or Esc would.
void VisitModal(const QString& view, const TViewVisitor& visit, const std::function<void()>& open,
                const std::function<void(QDialog*)>& fill = {}) {
    // The timer fires inside the nested loop that open() runs for the modal dialog; it ticks every
    // 10 ms until a visible QDialog is the active modal widget.
    QTimer watcher;
    bool seen = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // seen stops a second visit when the timer ticks again before the dialog's loop has ended.
        if (seen || !dialog || !dialog->isVisible()) return;
        seen = true;
        // fill runs before Settle, so the contents it adds are laid out and painted when the
        // visitor sees the dialog.
        if (fill) fill(dialog);
        Settle();
        visit(view, dialog);
        // Rejecting ends the dialog's exec loop, which lets open() return and the watcher go out
        // of scope.
        dialog->reject();
    });
    watcher.start(10);
    open();
}

void VisitStatusDialog(TMainForm& form, const TViewVisitor& visit) {
    QTimer watcher;
    bool seen = false;
    // The dialog is visited once the first snapshot has filled it.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        TStateDialog* dialog = form.stateDialog;
        // The status dialog's time field stays empty until the first snapshot arrives; visiting
        // earlier would show blank fields.
        if (seen || !dialog || dialog->CurTimeEdit->text().isEmpty()) return;
        seen = true;
        Settle();
        visit(QStringLiteral("status"), dialog);
        dialog->close();
    });
    watcher.start(10);
    form.StateBtn->click();
}

// Lets events through until `done` or the time is up.
void WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Each round handles events for up to 10 ms and then sleeps 2 ms. On timeout it returns
    // without any sign, and the caller goes on with whatever is shown.
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// The journal view with the tour's own reads listed and the newest one's details shown.
void VisitJournalView(TMainForm& form, const TViewVisitor& visit) {
    // The journal writer is waited for first, so the tour's own reads are in the journal before
    // the view reads it.
    if (TJournalWriter* writer = form.Journal()) writer->WaitIdle(10000);
    form.JournalAction->trigger();
    TJournalView* view = form.journalView;
    if (!view) return;
    WaitUntil([view] { return !view->Reading(); }, 10000);
    // With no records, the details wait is skipped, because it could never succeed.
    if (!view->Records().isEmpty()) {
        view->Grid->selectRow(0);
        WaitUntil([view] { return view->Details->Record().has_value(); }, 10000);
    }
    Settle();
    visit(QStringLiteral("journal"), view);
    // The configuration read's record, its configuration as a table of fields and values.
    const QList<TJournalRecord>& records = view->Records();
    // Only the first configuration-read record is shown; break ends the search there.
    for (qsizetype row = 0; row < records.size(); ++row) {
        if (records[row].operation != OpReadConfig) continue;
        view->Grid->selectRow(int(row));
        WaitUntil(
            [view] {
                return view->Details->Record() &&
                       view->Details->Record()->operation == OpReadConfig;
            },
            10000);
        // Index 1 is the details' configuration table tab; setting index 0 afterwards leaves the
        // details as they opened.
        view->Details->Tabs->setCurrentIndex(1);
        Settle();
        visit(QStringLiteral("journal-configuration"), view);
        view->Details->Tabs->setCurrentIndex(0);
        break;
    }
    view->close();
    // Pending deferred deletions run now, so objects that the close scheduled with deleteLater are
    // gone before the next dialog opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The commissioning dialog's table with a row in each state a round gives, a failure's reason
// and a serial number on those a module has reached.
void ShowEveryRowState(TCommissionDialog& dialog) {
    TModuleList list;
    list.keys = {QStringLiteral("Device/Setting/UserID"), QStringLiteral("Setting/Operator/APN")};
    QList<TRowStatus> states;
    const TRowState all[] = {TRowState::Waiting,   TRowState::Reading,   TRowState::Writing,
                             TRowState::Verifying, TRowState::Written,   TRowState::Verified,
                             TRowState::Failed,    TRowState::DoneBefore};
    for (const TRowState state : all) {
        // n is read before the append, so it equals the state's index. For Verifying, n is 3,
        // which gives row 5 and UserID U-45.
        const int n = int(states.size());
        list.rows.append({2 + n, {QStringLiteral("U-%1").arg(42 + n), QStringLiteral("internet")}});
        TRowStatus status;
        status.state = state;
        // Waiting and DoneBefore rows get no serial and no probe. The others get serial
        // 20231100+n; Failed, at n 6, gets 20231106.
        if (state != TRowState::Waiting && state != TRowState::DoneBefore) {
            status.serial = QStringLiteral("%1").arg(20231100 + n);
            status.probe = QStringLiteral("/dev/ttyUSB0");
        }
        if (state == TRowState::Failed) status.reason = TrCount(kMainFormVerificationFailedText, 3);
        states.append(status);
    }
    dialog.ShowRows(list, states);
}

void VisitSubTabs(TSubPageControl* tabs, const QStringList& views, const TViewVisitor& visit,
                  QWidget* window) {
    // Stops at the shorter of the tab count and the name list, so extra tabs go unvisited and
    // extra names are ignored.
    for (int i = 0; i < tabs->count() && i < views.size(); ++i) {
        tabs->setCurrentIndex(i);
        Settle();
        visit(views[i], window);
    }
}

} // namespace

void ReadEveryView(TMainForm& form) {
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    form.RunOperation(OpReadConfig);
    for (int i = 0; i < form.AccTab()->AccPageControl->count(); ++i) {
        form.AccTab()->AccPageControl->setCurrentIndex(i);
        // archiveSelector is set to the tag of the sub-tab just made current before each read, so
        // every sub-tab gets its own read.
        form.archiveSelector = form.AccTab()->ActiveTag();
        form.RunOperation(OpReadAcc);
    }
    for (int i = 0; i < form.EventsTab()->EventPageControl->count(); ++i) {
        form.EventsTab()->EventPageControl->setCurrentIndex(i);
        form.archiveSelector = form.EventsTab()->ActiveTag();
        form.RunOperation(OpReadEvents);
    }
    // Back to the first sub-tabs, so the tour starts where the window opens.
    form.AccTab()->AccPageControl->setCurrentIndex(0);
    form.EventsTab()->EventPageControl->setCurrentIndex(0);
    // The yearly records stay as read with pulse weight: its grid shows the note that says so.
    form.AccTab()->cbYearlyWithWeight->setChecked(false);
}

void VisitEveryView(TMainForm& form, const TViewVisitor& visit) {
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    // pageButtons and pageViews are parallel by index, and the loop counts pageViews, so the two
    // must keep the same length, seven each.
    QToolButton* const pageButtons[] = {
        form.DeviceButton,  form.ProtocolButton, form.ParamsButton,  form.TimeButton,
        form.BatteryButton, form.CountersButton, form.TimeoutsButton};
    const QStringList pageViews = {QStringLiteral("device"),  QStringLiteral("protocol"),
                                   QStringLiteral("params"),  QStringLiteral("time"),
                                   QStringLiteral("battery"), QStringLiteral("counters"),
                                   QStringLiteral("timeouts")};
    for (int i = 0; i < pageViews.size(); ++i) {
        pageButtons[i]->click();
        Settle();
        visit(pageViews[i], &form);
    }
    // A comparison's marks on the page and its side button.
    form.MarkDifferences({QStringLiteral("Setting/Server/Port"),
                          QStringLiteral("Setting/Cipher/Enable"),
                          QStringLiteral("Timeout/Period")});
    form.ProtocolButton->click();
    Settle();
    visit(QStringLiteral("protocol-differs"), &form);
    // The marks are cleared so that no later view shows them.
    form.ClearDifferenceMarks();

    form.PageControl->setCurrentWidget(form.AccTabSheet);
    VisitSubTabs(form.AccTab()->AccPageControl,
                 {QStringLiteral("daily"), QStringLiteral("monthly"), QStringLiteral("yearly")},
                 visit, &form);
    // The daily archive's consumption chart, then the grids again as the window opens.
    form.AccTab()->AccPageControl->setCurrentWidget(form.AccTab()->AccDayTabSheet);
    // The chart is shown and then switched back to the grid, so the later views show the
    // accumulation grid as the window opens it.
    form.AccTab()->SetView(TAccumulationsTab::TAccView::Chart);
    Settle();
    visit(QStringLiteral("daily-chart"), &form);
    form.AccTab()->SetView(TAccumulationsTab::TAccView::Grid);
    form.PageControl->setCurrentWidget(form.EventsTabSheet);
    VisitSubTabs(form.EventsTab()->EventPageControl,
                 {QStringLiteral("event-summary"), QStringLiteral("event-archive"),
                  QStringLiteral("event-mask")},
                 visit, &form);
    // The debug view is visited only when its tab is visible; otherwise no "debug" view is
    // reported.
    if (form.PageControl->isTabVisible(form.PageControl->indexOf(form.DebugTabSheet))) {
        form.PageControl->setCurrentWidget(form.DebugTabSheet);
        Settle();
        visit(QStringLiteral("debug"), &form);
    }
    // The traffic panel with the frames of the reads above, under the daily archive.
    form.PageControl->setCurrentWidget(form.AccTabSheet);
    // The same action shows the panel and, triggered again below, hides it. Drain runs before
    // Settle so the visited panel holds the frames.
    form.TrafficAction->trigger();
    form.trafficPanel->Drain();
    Settle();
    visit(QStringLiteral("traffic"), &form);
    form.TrafficAction->trigger();
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    form.DeviceButton->click();
    Settle();

    // Dialogs come after the pages, on the Device page, so each dialog opens over the same window
    // state.
    VisitStatusDialog(form, visit);
    VisitModal(QStringLiteral("port"), visit, [&] { form.ComBtn->click(); });
    VisitModal(QStringLiteral("change-password"), visit, [&] { form.PasswordBtn->click(); });
    VisitModal(QStringLiteral("password"), visit, [&] {
        // The longest of the prompts the password request shows.
        RunPasswordPrompt(&form, form.access.enterMainOrAlternativeText + QLatin1Char(':'));
    });
    VisitModal(QStringLiteral("message"), visit, [&] { form.AskYesNo(TQuestion::ClearEvents); });
    VisitModal(QStringLiteral("about"), visit, [&] { form.AboutAction->trigger(); });
    VisitJournalView(form, visit);
    VisitModal(QStringLiteral("param"), visit, [&] {
        form.ParamsButton->click();
        QTableWidget* grid = form.ConfigPages().params->SelParamStringGrid;
        // Cell (1,1) is made current so that the edit command has a parameter to open its dialog
        // for.
        grid->setCurrentCell(1, 1);
        form.ConfigPages().params->EditParamMenuItemClick();
    });
    VisitModal(QStringLiteral("differences"), visit, [&] {
        ShowDifferences(
            Tr(kDifferencesFormVerifyCaption), TrCount(kMainFormVerificationFailedText, 3),
            {Tr(kDifferencesFormKeyCaption), Tr(kDifferencesFormWrittenCaption),
             Tr(kDifferencesFormReadCaption)},
            {{QStringLiteral("Setting/Password/Hex"), QStringLiteral("**"), QString()},
             {QStringLiteral("Setting/Operator/APN"), QStringLiteral("internet"),
              QStringLiteral("nbiot")},
             {QStringLiteral("Device/Setting/UserID"), QStringLiteral("U-0042"), QString()}});
    });
    // The fill callback puts a row in every state into the commissioning dialog before it is
    // visited.
    VisitModal(
        QStringLiteral("commission"), visit, [&] { form.CommissionAction->trigger(); },
        [](QDialog* dialog) {
            if (auto* commission = qobject_cast<TCommissionDialog*>(dialog))
                ShowEveryRowState(*commission);
        });
    // The Device page is restored after the last dialog, so the window ends where the dialogs
    // began.
    form.DeviceButton->click();
    Settle();
}
