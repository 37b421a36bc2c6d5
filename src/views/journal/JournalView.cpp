/*
 * Shows the journal in a dialog: filters on top, a paged list of records, and the selected
 * record's details below, in a splitter. It also has commands to export the list and to save or
 * load a record's configuration. Every filter change goes through Refresh, which stores the filter
 * in `listed`, asks the query for the first page and the count, and holds the model so no page of
 * the old list is asked for. Answers return through ShowFound, ShowCount and ShowRecordRead, and
 * the selection asks for the full record. Scrolling to the end calls FetchAfter for the next page
 * under the same `listed` filter. The export opens its own connection on a separate thread, and a
 * local event loop keeps the window live.
 */
#include "views/journal/JournalView.h"

#include "core/files/AtomicFile.h"
#include "core/files/FileDialogStart.h"
#include "core/files/FileTexts.h"
#include "core/files/ReportFile.h"
#include "core/files/SaveFailure.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalTexts.h"
#include "core/session/ResultMessage.h"
#include "core/session/SessionRequests.h"
#include "core/text/CommonTexts.h"
#include "views/journal/JournalDetails.h"
#include "views/journal/JournalListModel.h"
#include "views/journal/JournalQuery.h"
#include "views/journal/JournalViewTexts.h"
#include "widgets/FileRequests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

namespace {

// The serial edit restarts the single-shot timer on each keystroke, so a serial typed quickly, say
// eight characters, produces one read instead of eight.
constexpr int kTypingPauseMs = 300;
// The export's progress bar in steps of a thousandth.
constexpr int kProgressSteps = 1000;
// Columns of the journal's report table.
constexpr int kPortColumn = 3;
constexpr int kLineColumn = 4;
// The operation filter lists every operation from 0 up to and including this one.
constexpr int kLastOperation = OpDebugBuf;
// The operation that clears the events or sets their mask, by its selector.
constexpr int kEventMaskSelector = 3;

// The export reads the journal on a connection of its own, on the calling thread.
TReportResult ExportRecords(const TJournalLocation& location, const TJournalFilter& filter,
                            const QString& path, const TJournalExportProgress& progress) {
    // Receives the reason when no database can be made, and that reason becomes the failure's
    // message.
    QString missing;
    const std::unique_ptr<TJournalDatabase> store = NewJournalDatabase(&missing);
    if (!store) return TReportResult::Failure(TReportStatus::Stopped, missing);
    // Opens read-only. A failure is reported as Stopped, with the database's own error text.
    if (!store->OpenForReading(location))
        return TReportResult::Failure(TReportStatus::Stopped, store->Error());
    return ExportJournal(*store, filter, path, progress);
}

// Gives local midnight of the day in epoch milliseconds. Filter uses it for both bounds.
qint64 DayStartMs(const QDate& day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

// The combo's label beside its control.
QLabel* Buddy(QWidget* parent, QWidget* control, const char* name) {
    // The label is named so ApplyTexts can find it by object name and set its text. The buddy link
    // lets the label's mnemonic move focus to the control.
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(control);
    return label;
}

} // namespace

TJournalView::TJournalView(TJournalViewHost hostPieces, QWidget* owner)
    : QDialog(owner), host(std::move(hostPieces)) {
    setObjectName(QStringLiteral("JournalView"));
    // A view to keep open beside the window while working, as large as the user likes.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    BuildFilters(layout);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("JournalSplitter"));
    splitter->setChildrenCollapsible(false);
    auto* listPanel = new QWidget(splitter);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    Grid = new QTableView(listPanel);
    Grid->setObjectName(QStringLiteral("JournalGrid"));
    // The model is parented to the grid, so it is destroyed with it. Its fetch callback sends the
    // grid's page requests to FetchAfter.
    model = new TJournalListModel(Grid);
    model->fetch = [this](const TJournalKey& after) { FetchAfter(after); };
    Grid->setModel(model);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    // Rows are a little taller than one line of text.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setHighlightSections(false);
    listLayout->addWidget(Grid, 1);
    NoteLabel = new QLabel(listPanel);
    NoteLabel->setObjectName(QStringLiteral("JournalNoteLabel"));
    NoteLabel->setWordWrap(true);
    NoteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    listLayout->addWidget(NoteLabel);
    Details = new TJournalDetails(splitter);
    splitter->addWidget(listPanel);
    splitter->addWidget(Details);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Half for the list, half for the details: the fields show whole at the first look.
    splitter->setSizes({1000, 1000});
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setAutoDefault(false);
    bottom->addWidget(CloseBtn);
    layout->addLayout(bottom);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(Details->LoadPagesBtn, &QPushButton::clicked, this, [this] { LoadPagesBtnClick(); });
    connect(Details->SaveConfigBtn, &QPushButton::clicked, this, [this] { SaveConfigBtnClick(); });
    // A new selection asks the query for the full record, which the list's rows do not carry.
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        // A second look at a record goes to what it keeps: its configuration or its archive.
        if (const auto& record = Details->Record(); record && !record->archive.isEmpty())
            Details->Tabs->setCurrentIndex(2);
        else if (record && !record->configuration.isEmpty())
            Details->Tabs->setCurrentIndex(1);
    });

    // ApplyTexts and the disabled state below need the controls in place, so this setup comes
    // after they are built.
    typing = new QTimer(this);
    typing->setSingleShot(true);
    typing->setInterval(kTypingPauseMs);
    connect(typing, &QTimer::timeout, this, [this] { Refresh(); });
    connect(SerialEdit, &QLineEdit::textChanged, typing, qOverload<>(&QTimer::start));
    const auto refreshNow = [this] { Refresh(); };
    // Ticking a date box enables its edit and refreshes. Changing a date refreshes only while its
    // box is ticked, because Filter ignores a day whose box is clear.
    connect(FromCheck, &QCheckBox::toggled, FromEdit, &QWidget::setEnabled);
    connect(ToCheck, &QCheckBox::toggled, ToEdit, &QWidget::setEnabled);
    connect(FromCheck, &QCheckBox::toggled, this, refreshNow);
    connect(ToCheck, &QCheckBox::toggled, this, refreshNow);
    connect(FromEdit, &QDateEdit::dateChanged, this, [this] {
        if (FromCheck->isChecked()) Refresh();
    });
    connect(ToEdit, &QDateEdit::dateChanged, this, [this] {
        if (ToCheck->isChecked()) Refresh();
    });
    // FillOperations and FillResults block these signals while rebuilding, so a change of language
    // does not refresh the list.
    connect(OperationCombo, &QComboBox::currentIndexChanged, this, refreshNow);
    connect(ResultCombo, &QComboBox::currentIndexChanged, this, refreshNow);

    ApplyTexts();
    resize(1000, 640);

    // With the journal off, no query is created and `query` stays null, so Refresh, FetchAfter and
    // Reading do nothing.
    if (host.location.IsOff()) {
        // Nothing to read: the controls stay, disabled, under the note that says why.
        for (QWidget* control :
             std::initializer_list<QWidget*>{SerialEdit, FromCheck, ToCheck, OperationCombo,
                                             ResultCombo, RefreshBtn, ExportBtn, Grid})
            control->setEnabled(false);
        ShowNote(Tr(kJournalOffText), false);
        return;
    }
    // The query is parented to the dialog. Its answers come back on this thread through the three
    // callbacks.
    query = new TJournalQuery(host.location, this);
    query->found = [this](const TJournalFound& found) { ShowFound(found); };
    query->recordRead = [this](const TJournalRecordRead& read) { ShowRecordRead(read); };
    query->counted = [this](const TJournalCounted& counted) { ShowCount(counted); };
    Refresh();
}

TJournalView::~TJournalView() {
    // The reading thread ends before the controls its answers would go to.
    delete query;
}

void TJournalView::BuildFilters(QVBoxLayout* layout) {
    SerialEdit = new QLineEdit(this);
    SerialEdit->setObjectName(QStringLiteral("SerialEdit"));
    SerialEdit->setClearButtonEnabled(true);
    SerialEdit->setMinimumWidth(160);
    FromCheck = new QCheckBox(this);
    FromCheck->setObjectName(QStringLiteral("FromCheck"));
    ToCheck = new QCheckBox(this);
    ToCheck->setObjectName(QStringLiteral("ToCheck"));
    const QDate today = QDate::currentDate();
    const auto dateEdit = [this](const char* name, const QDate& date) {
        auto* edit = new QDateEdit(date, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // A day is a filter only while its box is ticked.
        edit->setEnabled(false);
#ifdef Q_OS_WIN
        // The Windows style's size for a date edit with a calendar button leaves the year's last
        // digit under the button: the button's width once more.
        edit->setMinimumWidth(
            edit->sizeHint().width() +
            edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit));
#endif
        return edit;
    };
    // From starts a month back and To starts at today. Both stay disabled until their box is
    // ticked.
    FromEdit = dateEdit("FromEdit", today.addMonths(-1));
    ToEdit = dateEdit("ToEdit", today);
    OperationCombo = new QComboBox(this);
    OperationCombo->setObjectName(QStringLiteral("OperationCombo"));
    // As wide as its longer captions; the list that drops down shows the longest whole.
    OperationCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The closed combo is at least twenty characters wide.
    OperationCombo->setMinimumContentsLength(20);
    ResultCombo = new QComboBox(this);
    ResultCombo->setObjectName(QStringLiteral("ResultCombo"));
    ResultCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RefreshBtn = new QPushButton(this);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    // Not made the dialog's default button, so focusing it does not change what Enter does.
    RefreshBtn->setAutoDefault(false);
    ExportBtn = new QPushButton(this);
    ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
    ExportBtn->setAutoDefault(false);

    // Two rows: the module and the operation; the days, the result and the commands.
    auto* module = new QHBoxLayout;
    module->addWidget(Buddy(this, SerialEdit, "SerialLabel"));
    module->addWidget(SerialEdit, 1);
    module->addSpacing(12);
    module->addWidget(Buddy(this, OperationCombo, "OperationLabel"));
    module->addWidget(OperationCombo);
    auto* days = new QHBoxLayout;
    days->addWidget(FromCheck);
    days->addWidget(FromEdit);
    days->addSpacing(12);
    days->addWidget(ToCheck);
    days->addWidget(ToEdit);
    days->addSpacing(12);
    days->addWidget(Buddy(this, ResultCombo, "ResultLabel"));
    days->addWidget(ResultCombo);
    days->addStretch(1);
    days->addWidget(RefreshBtn);
    days->addWidget(ExportBtn);
    layout->addLayout(module);
    layout->addLayout(days);
}

// The captions are found by the object names Buddy gave them. The combos are rebuilt because their
// item texts are translated too.
void TJournalView::ApplyTexts() {
    setWindowTitle(Tr(kJournalTitleText));
    findChild<QLabel*>(QStringLiteral("SerialLabel"))->setText(Tr(kJournalSerialFilterText));
    findChild<QLabel*>(QStringLiteral("OperationLabel"))->setText(Tr(kJournalOperationFilterText));
    findChild<QLabel*>(QStringLiteral("ResultLabel"))->setText(Tr(kJournalResultFilterText));
    FromCheck->setText(Tr(kJournalFromText));
    ToCheck->setText(Tr(kJournalToText));
    RefreshBtn->setText(Tr(kJournalRefreshText));
    ExportBtn->setText(Tr(kJournalExportText));
    CloseBtn->setText(Tr(kJournalCloseText));
    FillOperations();
    FillResults();
    Details->ApplyTexts();
    // The headings and the origin column are in the language too.
    model->Retranslate();
}

void TJournalView::FillOperations() {
    // The choice is kept by its value, not by its row; -1 means all operations. On the very first
    // fill the combo is empty and this also gives -1.
    const int chosen =
        OperationCombo->currentIndex() < 0 ? -1 : OperationCombo->currentData().toInt();
    // Signals are blocked so that clearing and refilling the combo does not call Refresh through
    // currentIndexChanged.
    const QSignalBlocker blocker(OperationCombo);
    OperationCombo->clear();
    OperationCombo->addItem(Tr(kJournalAllOperationsText), -1);
    for (int op = 0; op <= kLastOperation; ++op) {
        QString caption = OperationCaption(op, 0);
        // One operation clears the events or sets their mask: the journal keeps its number.
        if (op == OpEventMaskOrClear)
            caption += QStringLiteral(" / ") + OperationCaption(op, kEventMaskSelector);
        OperationCombo->addItem(caption, op);
    }
    // findData returns -1 when the value is missing. The max turns that into row 0, all
    // operations.
    OperationCombo->setCurrentIndex(std::max(0, OperationCombo->findData(chosen)));
    // The dropped-down list is as wide as its widest caption plus a scroll bar, while the closed
    // combo stays near twenty characters.
    OperationCombo->view()->setMinimumWidth(
        OperationCombo->view()->sizeHintForColumn(0) +
        OperationCombo->view()->verticalScrollBar()->sizeHint().width());
}

void TJournalView::FillResults() {
    // The choice is kept by row. Filter casts the row index to TJournalFilter::Outcome, so these
    // three rows must stay in that enum's order.
    const int chosen = std::max(0, ResultCombo->currentIndex());
    const QSignalBlocker blocker(ResultCombo);
    ResultCombo->clear();
    ResultCombo->addItem(Tr(kJournalAllResultsText));
    ResultCombo->addItem(Tr(kJournalSucceededText));
    ResultCombo->addItem(Tr(kJournalFailedText));
    ResultCombo->setCurrentIndex(chosen);
}

TJournalFilter TJournalView::Filter() const {
    TJournalFilter filter;
    // Trimmed, so spaces around a pasted serial do not change the filter.
    filter.serialOrDevice = SerialEdit->text().trimmed();
    if (FromCheck->isChecked()) filter.sinceMs = DayStartMs(FromEdit->date());
    // The upper bound is the start of the day after the To day, so day D gives midnight at the
    // start of D+1.
    if (ToCheck->isChecked()) filter.untilMs = DayStartMs(ToEdit->date().addDays(1));
    filter.operation = OperationCombo->currentData().toInt();
    filter.outcome = static_cast<TJournalFilter::Outcome>(ResultCombo->currentIndex());
    return filter;
}

// True while typed text waits out its pause, or while a page or the count is still being read.
bool TJournalView::Reading() const {
    return query != nullptr && (typing->isActive() || query->Finding() || query->Counting());
}

const QList<TJournalRecord>& TJournalView::Records() const {
    return model->Records();
}

void TJournalView::Refresh() {
    if (!query) return;
    // Stopping the pause here means a refresh caused by another filter also covers the pending
    // typed text, so it is not read twice.
    typing->stop();
    listed = Filter();
    // No page of the list before is asked for while the new one is read.
    model->Hold();
    TJournalFilter first = listed;
    // Only the Find request is limited to a page. Count is asked with the filter as listed,
    // without this limit.
    first.limit = kPageSize;
    query->Find(first);
    query->Count(listed);
    ShowNote(Tr(kJournalReadingText), false);
}

void TJournalView::FetchAfter(const TJournalKey& after) {
    if (!query) return;
    // Later pages reuse `listed`, the filter of the list on screen, not the controls as they are
    // now. Text still in its typing pause therefore cannot mix two filters into one list.
    TJournalFilter next = listed;
    next.limit = kPageSize;
    next.after = after;
    query->Find(next);
}

void TJournalView::ShowFound(const TJournalFound& found) {
    // A page is full when it reached its limit. With a limit of 100, a page of 100 records may
    // have more after it, while a page of 37 ends the list.
    const bool full = found.ok && found.limit > 0 && found.records.size() >= found.limit;
    if (found.continued) {
        if (found.ok) {
            model->Append(found.records, full);
        } else {
            // The list stays as far as it was read; Refresh tries again.
            model->Hold();
            ShowNote(Tr(kJournalNotReadText).arg(host.location.Display(), found.error), true);
        }
        return;
    }
    // The selected id is read before the reset, because the new list decides whether it stays
    // selected.
    const qint64 keep = selectedId;
    // ShowCount checks this, so that a count arriving later does not replace the failure note.
    failure = found.ok ? QString() : found.error;
    model->Reset(found.ok ? found.records : QList<TJournalRecord>(), full);
    // After a failed first page, the empty list asks for no page until the next Refresh.
    if (!found.ok) model->Hold();
    // The port and its long line settings go last: the module and the result come first. (A
    // new list puts the header's sections back in the model's order.)
    QHeaderView* header = Grid->horizontalHeader();
    for (const int column : {kPortColumn, kLineColumn})
        header->moveSection(header->visualIndex(column), model->columnCount() - 1);
    Grid->resizeColumnsToContents();
    if (!found.ok)
        ShowNote(Tr(kJournalNotReadText).arg(host.location.Display(), found.error), true);

    // The record shown stays selected while the first page holds it.
    const QList<TJournalRecord>& records = model->Records();
    qsizetype row = -1;
    // A `keep` of 0 means nothing was selected, so the loop does not run.
    for (qsizetype i = 0; i < records.size() && keep != 0; ++i)
        if (records[i].id == keep) row = i;
    if (row >= 0) {
        // selectRow triggers SelectionChanged, which reads nothing when this record is already
        // shown.
        Grid->selectRow(int(row));
    } else {
        selectedId = 0;
        // Clears the details when the selected record is not on the first page, including after a
        // failed read.
        Details->ShowRecord(std::nullopt);
    }
}

void TJournalView::ShowCount(const TJournalCounted& counted) {
    // A list that could not be read says so already.
    if (!failure.isEmpty()) return;
    if (!counted.count) {
        ShowNote(Tr(kJournalNotReadText).arg(host.location.Display(), counted.error), true);
        return;
    }
    ShowNote(Tr(kJournalCountText).arg(*counted.count), false);
}

void TJournalView::SelectionChanged() {
    const QModelIndexList rows = Grid->selectionModel()->selectedRows();
    const QList<TJournalRecord>& records = model->Records();
    if (rows.isEmpty() || rows.first().row() >= records.size()) {
        selectedId = 0;
        Details->ShowRecord(std::nullopt);
        return;
    }
    const qint64 id = records[rows.first().row()].id;
    // Selecting again the record already shown, as ShowFound does after a new list, reads nothing.
    if (id == selectedId && Details->Record() && Details->Record()->id == id) return;
    selectedId = id;
    // The answer arrives in ShowRecordRead. Only the newest request of this kind is answered.
    query->Record(id);
}

void TJournalView::ShowRecordRead(const TJournalRecordRead& read) {
    // A failed read clears the details and shows the reason, whichever record it was for.
    if (!read.record) {
        Details->ShowRecord(std::nullopt,
                            Tr(kJournalNotReadText).arg(host.location.Display(), read.error));
        return;
    }
    // A record read for an earlier selection is dropped.
    if (read.record->id != selectedId) return;
    Details->ShowRecord(read.record);
}

void TJournalView::ShowNote(const QString& text, bool failed) {
    NoteLabel->setText(text);
    // Failures are red; any other note uses the dialog's own text colour, which undoes an earlier
    // red.
    QPalette palette = NoteLabel->palette();
    palette.setColor(QPalette::WindowText,
                     failed ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    NoteLabel->setPalette(palette);
}

TReportResult TJournalView::ExportTo(const QString& path,
                                     const TJournalExportProgress& progress) const {
    // The export uses `listed`, the filter of the list shown, not the controls as they are now.
    return ExportRecords(host.location, listed, path, progress);
}

TReportResult TJournalView::SaveConfigurationTo(const QString& path) const {
    const std::optional<TJournalRecord>& record = Details->Record();
    // Fails as BadInput, without touching any file, when no record or no configuration is shown.
    if (!record || record->configuration.isEmpty())
        return TReportResult::Failure(TReportStatus::BadInput, QStringLiteral("no configuration"));
    return SaveFileAtomically(path, record->configuration);
}

void TJournalView::ExportBtnClick() {
    TFileDialogRequest request = ReportFileRequest(false);
    const QString serial = SerialEdit->text().trimmed();
    // Without a serial, the name is journal_ followed by today's ISO date, such as
    // journal_YYYY-MM-DD.
    request.fileName =
        serial.isEmpty()
            ? QStringLiteral("journal_") + QDate::currentDate().toString(Qt::ISODate)
            : ProposedFileName(serial, QDate::currentDate(), QStringLiteral("journal"));
    const QString path = ChooseFile(this, request);
    if (path.isEmpty()) return;

    // The journal is read and the file written on a thread of their own; the window stays
    // live under the progress, whose Cancel leaves the old file as it was.
    QProgressDialog progress(Tr(kJournalExportingText), Tr(kCommonBtnCancelText), 0, kProgressSteps,
                             this);
    progress.setObjectName(QStringLiteral("JournalExportProgress"));
    // Window-modal: only this dialog and its parents are blocked while the progress is up.
    progress.setWindowModality(Qt::WindowModal);
    // The progress appears only if the export runs longer than half a second.
    progress.setMinimumDuration(500);
    // Neither closed nor reset at the last step, so it stays until it is closed below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    std::atomic<bool> cancelled{false};
    // Cancel only sets the flag. The worker's progress callback reads it and returns false from
    // then on.
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancelled] { cancelled = true; });
    // The local loop keeps events, progress updates and Cancel running until the worker queues
    // quit.
    QEventLoop loop;
    TReportResult written;
    // The list's filter as it is now: a new list read meanwhile changes no export under way.
    std::thread worker([&, location = host.location, filter = listed] {
        written = ExportRecords(location, filter, path, [&](qint64 done, qint64 total) {
            // Progress is scaled to thousandths: 3 of 8 records gives 3 * 1000 / 8 = 375. With no
            // total, the bar stays at 0.
            const int step = total > 0 ? int(done * kProgressSteps / total) : 0;
            QMetaObject::invokeMethod(
                &progress, [&progress, step] { progress.setValue(step); }, Qt::QueuedConnection);
            return !cancelled.load();
        });
        // Queued to the loop's thread, so quit is handled by loop.exec even if it is posted before
        // exec starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // After join, the thread has finished, so `written` is complete and nothing still uses the
    // locals it captured by reference.
    worker.join();
    // Closing the progress would count as its Cancel.
    const bool stopped = cancelled.load();
    progress.disconnect();
    progress.close();
    // An export that finished despite Cancel still reports the file as saved. A cancelled failure
    // shows no error.
    if (written)
        host.showInfo(Tr(kMainFormFileSavedText));
    else if (!stopped)
        host.showError(FileNotSavedText(path, written));
}

void TJournalView::SaveConfigBtnClick() {
    const std::optional<TJournalRecord>& record = Details->Record();
    if (!record || record->configuration.isEmpty()) return;
    TFileDialogRequest request = ConfigFileRequest(true);
    // The name uses the record's serial and its start day. startedMs is read as UTC and turned
    // into the local date.
    request.fileName = ProposedFileName(
        record->serialNumber,
        QDateTime::fromMSecsSinceEpoch(record->startedMs, Qt::UTC).toLocalTime().date());
    const QString path = ChooseFile(this, request);
    if (path.isEmpty()) return;
    if (const TReportResult written = SaveConfigurationTo(path))
        host.showInfo(Tr(kMainFormFileSavedText));
    else
        host.showError(FileNotSavedText(path, written));
}

void TJournalView::LoadPagesBtnClick() {
    const std::optional<TJournalRecord>& record = Details->Record();
    // Loading needs a shown record that keeps a configuration; the host does the loading.
    if (!record || record->configuration.isEmpty()) return;
    host.loadConfiguration(*record);
}
