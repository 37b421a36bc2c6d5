/*
 * Runs a commissioning round from a dialog. The user ticks probe ports and picks a template, a
 * module list and a key to match modules by; Start passes these to a TCommissionRound that works
 * on the dialog's own session. PrepareRound checks the setup on a worker thread while a local
 * event loop keeps the dialog answering. Install and Run then proceed on the window's thread, and
 * the round reports through onLine, onRow and onModuleDone, which update the status line, the grid
 * and the count. Stop and reject only set flags during the check, and Start acts on them once the
 * check returns.
 */
#include "views/commission/CommissionDialog.h"

#include "core/commission/CommissionTexts.h"
#include "core/files/CompareTexts.h"
#include "core/files/ConfigVerify.h"
#include "core/link/PortList.h"
#include "widgets/FitScrollArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Puts an edit and its button in one row with no margins, with the edit taking the spare width.
QWidget* WithBrowse(QLineEdit* edit, QPushButton* browse) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    return row;
}

// The colour a state shows in: done green, failed red, busy yellow.
QColor StateColour(TRowState state) {
    switch (state) {
    case TRowState::Written:
    case TRowState::Verified:
    case TRowState::DoneBefore:
        return QColor(0xC8, 0xF0, 0xC8);
    case TRowState::Failed:
        return QColor(0xF8, 0xC0, 0xC0);
    case TRowState::Reading:
    case TRowState::Writing:
    case TRowState::Verifying:
        return QColor(0xFF, 0xF4, 0xB0);
    case TRowState::Waiting:
        break;
    }
    // Waiting gives an invalid colour, which ShowRow turns into the default background.
    return QColor();
}

} // namespace

TCommissionDialog::TCommissionDialog(const TModuleSession& window, TJournalWriter* journal,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CommissionDialog"));
    setWindowTitle(Tr(kCommissionCaption));
    // Only the port settings and the default password come from the window; the round works on
    // this dialog's own session.
    session.portSettings = window.portSettings;
    session.access.defaultPassword = window.access.defaultPassword;
    round = std::make_unique<TCommissionRound>(session);
    round->journal = journal;
    round->origin = TJournalOrigin::Window;
    round->onLine = [this](const QString& line) { LineLabel->setText(line); };
    // Refreshes the row and the count together, so the progress bar follows each row's change of
    // state.
    round->onRow = [this](int row) {
        ShowRow(row);
        ShowCount();
    };
    round->onModuleDone = [](int) { QApplication::beep(); };

    PortList = new QListWidget(this);
    PortList->setObjectName(QStringLiteral("PortList"));
    // Keeps the port list to about five text lines high.
    PortList->setMaximumHeight(PortList->fontMetrics().height() * 5);
    FillPorts(window.portSettings.portName);
    PortEdit = new QLineEdit(this);
    PortEdit->setObjectName(QStringLiteral("PortEdit"));
    AddPortBtn = new QPushButton(Tr(kCommissionAddPortCaption), this);
    AddPortBtn->setObjectName(QStringLiteral("AddPortBtn"));
    // Adding a port from the edit ticks it, even if it is already listed, and then empties the
    // edit.
    connect(AddPortBtn, &QPushButton::clicked, this, [this] {
        AddPort(PortEdit->text().trimmed(), true);
        PortEdit->clear();
    });

    TemplateEdit = new QLineEdit(this);
    TemplateEdit->setObjectName(QStringLiteral("TemplateEdit"));
    ListEdit = new QLineEdit(this);
    ListEdit->setObjectName(QStringLiteral("ListEdit"));
    auto* templateBrowse = new QPushButton(Tr(kCommissionBrowseCaption), this);
    auto* listBrowse = new QPushButton(Tr(kCommissionBrowseCaption), this);
    connect(templateBrowse, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
    connect(listBrowse, &QPushButton::clicked, this, [this] { ChooseList(); });
    // Typing a list path reloads the match keys once editing ends, just as choosing a list with
    // Browse does.
    connect(ListEdit, &QLineEdit::editingFinished, this, [this] { FillMatchKeys(); });
    MatchBox = new QComboBox(this);
    MatchBox->setObjectName(QStringLiteral("MatchBox"));
    // Item 0 stands for matching by no key and carries empty data; FillMatchKeys keeps this item
    // and replaces all the others.
    MatchBox->addItem(Tr(kCommissionMatchNoneItem), QString());
    VerifyBox = new QCheckBox(Tr(kCommissionVerifyCaption), this);
    VerifyBox->setObjectName(QStringLiteral("VerifyBox"));
    VerifyBox->setChecked(true);
    IgnoreJournalBox = new QCheckBox(Tr(kCommissionIgnoreJournalCaption), this);
    IgnoreJournalBox->setObjectName(QStringLiteral("IgnoreJournalBox"));

    auto* form = new QFormLayout;
    form->addRow(Tr(kCommissionProbesCaption), PortList);
    form->addRow(QString(), WithBrowse(PortEdit, AddPortBtn));
    form->addRow(Tr(kCommissionTemplateCaption), WithBrowse(TemplateEdit, templateBrowse));
    form->addRow(Tr(kCommissionListCaption), WithBrowse(ListEdit, listBrowse));
    form->addRow(Tr(kCommissionMatchCaption), MatchBox);
    form->addRow(QString(), VerifyBox);
    form->addRow(QString(), IgnoreJournalBox);

    RowGrid = new QTableWidget(this);
    RowGrid->setObjectName(QStringLiteral("RowGrid"));
    RowGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowGrid->setSelectionMode(QAbstractItemView::NoSelection);
    RowGrid->setFocusPolicy(Qt::NoFocus);
    RowGrid->setWordWrap(false);
    RowGrid->verticalHeader()->hide();
    RowGrid->horizontalHeader()->setStretchLastSection(true);
    // Small enough that the dialog, scaled up for a small step, still fits an 800 px screen:
    // WidenToRows gives the columns the room they need where the screen has it.
    RowGrid->setMinimumSize(360, 120);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    // Stays at 0 of 1 until FillRows sets the range to the row count.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    LineLabel = new QLabel(this);
    LineLabel->setObjectName(QStringLiteral("LineLabel"));
    LineLabel->setWordWrap(true);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(Progress, 1);
    progressRow->addWidget(CountLabel);

    StartBtn = new QPushButton(Tr(kCommissionStartCaption), this);
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    StopBtn = new QPushButton(Tr(kCommissionStopCaption), this);
    StopBtn->setObjectName(QStringLiteral("StopBtn"));
    CloseBtn = new QPushButton(Tr(kCommissionCloseCaption), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(StartBtn, QDialogButtonBox::ActionRole);
    buttons->addButton(StopBtn, QDialogButtonBox::ActionRole);
    buttons->addButton(CloseBtn, QDialogButtonBox::RejectRole);
    connect(StartBtn, &QPushButton::clicked, this, [this] { Start(); });
    connect(StopBtn, &QPushButton::clicked, this, [this] { Stop(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(RowGrid, 1);
    layout->addLayout(progressRow);
    layout->addWidget(LineLabel);
    layout->addWidget(buttons);
    // Starts idle, with Start enabled, Stop disabled and every input editable.
    SetRunning(false);
}

TCommissionDialog::~TCommissionDialog() = default;

void TCommissionDialog::ChooseTemplate() {
    const QString path =
        QFileDialog::getOpenFileName(this, Tr(kCommissionTemplateCaption), TemplateEdit->text(),
                                     Tr(kCommissionTemplateFilterText));
    // Cancelling the file dialog keeps the old path.
    if (!path.isEmpty()) TemplateEdit->setText(path);
}

void TCommissionDialog::ChooseList() {
    const QString path = QFileDialog::getOpenFileName(
        this, Tr(kCommissionListCaption), ListEdit->text(), Tr(kCommissionListFilterText));
    if (path.isEmpty()) return;
    ListEdit->setText(path);
    FillMatchKeys();
}

// The list's header keys, offered to match modules by; a list that cannot be read offers none
// (Start says why).
void TCommissionDialog::FillMatchKeys() {
    // The chosen key is remembered by its data and chosen again after the reload if the new list
    // still has it; otherwise item 0 is chosen.
    const QString chosen = MatchBox->currentData().toString();
    while (MatchBox->count() > 1)
        MatchBox->removeItem(1);
    QFile file(ListEdit->text());
    if (!file.open(QIODevice::ReadOnly)) return;
    const TListParse parse = ParseModuleList(file.readAll(), ConfigListRules(QString()));
    // A file that cannot be opened or parsed leaves only the no-key item.
    if (!parse.ok) return;
    for (const QString& key : parse.list.keys)
        MatchBox->addItem(key, key);
    const int index = MatchBox->findData(chosen);
    MatchBox->setCurrentIndex(index >= 0 ? index : 0);
}

void TCommissionDialog::FillPorts(const QString& own) {
    QStringList names;
    for (const TPortEntry& port : AvailablePorts())
        names << port.name;
    // The window's port is listed even when the system does not report it, and it is placed first.
    if (!own.isEmpty() && !names.contains(own)) names.prepend(own);
    for (const QString& name : std::as_const(names))
        AddPort(name, name == own);
}

// A port listed already is ticked, not listed twice.
void TCommissionDialog::AddPort(const QString& name, bool checked) {
    if (name.isEmpty()) return;
    const QList<QListWidgetItem*> found = PortList->findItems(name, Qt::MatchExactly);
    QListWidgetItem* item = found.isEmpty() ? new QListWidgetItem(name, PortList) : found.first();
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A new item gets the given state. An existing item can only be ticked here, never unticked.
    if (found.isEmpty() || checked) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

TCommissionChoices TCommissionDialog::Choices() const {
    TCommissionChoices choices;
    choices.ports = CheckedPorts();
    choices.templatePath = TemplateEdit->text();
    choices.listPath = ListEdit->text();
    choices.matchKey = MatchBox->currentData().toString();
    choices.verify = VerifyBox->isChecked();
    return choices;
}

void TCommissionDialog::SetChoices(const TCommissionChoices& choices) {
    // Saved ports replace the ticks only when there are some; an empty saved list leaves the
    // window's port ticked as FillPorts set it. Saved ports that are not yet listed are added.
    if (!choices.ports.isEmpty()) {
        for (int i = 0; i < PortList->count(); ++i)
            PortList->item(i)->setCheckState(Qt::Unchecked);
        for (const QString& port : choices.ports)
            AddPort(port, true);
    }
    TemplateEdit->setText(choices.templatePath);
    ListEdit->setText(choices.listPath);
    // The keys must be loaded before the saved key can be looked up among them; a key that is not
    // found selects item 0.
    if (!choices.listPath.isEmpty()) FillMatchKeys();
    const int match = MatchBox->findData(choices.matchKey);
    MatchBox->setCurrentIndex(match >= 0 ? match : 0);
    VerifyBox->setChecked(choices.verify);
}

QStringList TCommissionDialog::CheckedPorts() const {
    QStringList ports;
    for (int i = 0; i < PortList->count(); ++i)
        if (PortList->item(i)->checkState() == Qt::Checked) ports << PortList->item(i)->text();
    return ports;
}

void TCommissionDialog::ShowRows(const TModuleList& list, const QList<TRowStatus>& states) {
    // While shownStates is not empty, ShowRow and ShowCount read from it instead of from the
    // round; Start clears it.
    shownStates = states;
    FillRows(list);
}

void TCommissionDialog::FillRows(const TModuleList& list) {
    QStringList headers;
    // The columns are the line number, one per list key, then probe and state, so probe and state
    // are always found by counting from the end.
    headers << Tr(kCommissionLineHeaderCaption) << list.keys << Tr(kCommissionProbeHeaderCaption)
            << Tr(kCommissionStateHeaderCaption);
    // clear removes the items and the headers, so every row and header is rebuilt here.
    RowGrid->clear();
    RowGrid->setColumnCount(int(headers.size()));
    RowGrid->setHorizontalHeaderLabels(headers);
    RowGrid->setRowCount(int(list.rows.size()));
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const TListRow& row = list.rows.at(r);
        RowGrid->setItem(int(r), 0, new QTableWidgetItem(QString::number(row.line)));
        for (qsizetype c = 0; c < row.values.size(); ++c)
            RowGrid->setItem(int(r), int(c) + 1, new QTableWidgetItem(row.values.at(c)));
        // These empty probe and state cells are filled in by ShowRow right after.
        RowGrid->setItem(int(r), int(headers.size()) - 2, new QTableWidgetItem);
        RowGrid->setItem(int(r), int(headers.size()) - 1, new QTableWidgetItem);
        ShowRow(int(r));
    }
    RowGrid->resizeColumnsToContents();
    WidenToRows();
    Progress->setRange(0, int(list.rows.size()));
    ShowCount();
}

void TCommissionDialog::ShowRow(int row) {
    // With saved states, value() gives a default status for a row beyond them; otherwise the row's
    // status comes live from the round.
    const TRowStatus status = shownStates.isEmpty() ? round->Row(row) : shownStates.value(row);
    const int stateColumn = RowGrid->columnCount() - 1;
    QTableWidgetItem* item = RowGrid->item(row, stateColumn);
    // A row whose cells are not filled yet has nothing to show.
    if (item == nullptr) return;
    if (QTableWidgetItem* probe = RowGrid->item(row, stateColumn - 1)) probe->setText(status.probe);
    QString text = RowStateText(status);
    if (!status.serial.isEmpty() && status.state != TRowState::Waiting)
        text = status.serial + QStringLiteral(": ") + text;
    item->setText(text);
    QStringList tip;
    // Each configuration difference becomes one tooltip line, labelled with the written and read
    // captions.
    for (const TConfigDifference& d : status.differences)
        tip << DifferenceLine(d, Tr(kDifferencesFormWrittenCaption),
                              Tr(kDifferencesFormReadCaption));
    item->setToolTip(tip.join(QLatin1Char('\n')));
    const QColor colour = StateColour(status.state);
    for (int c = 0; c < RowGrid->columnCount(); ++c)
        if (QTableWidgetItem* cell = RowGrid->item(row, c))
            cell->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
    // A state grows from "waiting" to a failure's reason, and the probe is known only once a
    // module is on it: both columns follow.
    RowGrid->resizeColumnToContents(stateColumn - 1);
    RowGrid->resizeColumnToContents(stateColumn);
    WidenToRows();
    // The grid scrolls to a row only once the row has left Waiting, so it follows the module being
    // worked on.
    if (status.state != TRowState::Waiting) RowGrid->scrollToItem(item);
}

void TCommissionDialog::WidenToRows() {
    // The columns side by side, the state's as wide as its longest text (the header stretches
    // it to the table's edge, so its width says nothing), and room for a vertical scroll bar.
    const int last = RowGrid->columnCount() - 1;
    // With no columns there is nothing to measure.
    if (last < 0) return;
    int needed = 2 * RowGrid->frameWidth() +
                 RowGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, RowGrid);
    for (int c = 0; c < last; ++c)
        needed += RowGrid->columnWidth(c);
    // The last column's width is the greater of its header's size hint and its contents' size
    // hint.
    needed += std::max(RowGrid->horizontalHeader()->sectionSizeHint(last),
                       static_cast<const QAbstractItemView*>(RowGrid)->sizeHintForColumn(last));
    // Example: if the columns need 700 px and the table is 600 wide, the dialog grows by 100, but
    // no wider than the available window width. The dialog never shrinks here.
    const int missing = needed - RowGrid->width();
    if (missing <= 0) return;
    const int width = std::min(this->width() + missing, AvailableWindowSize(this).width());
    if (width > this->width()) resize(width, height());
}

void TCommissionDialog::ShowCount() {
    // With saved states, the summary is counted again from them: Failed counts as failed, Written,
    // Verified and DoneBefore count as done, and other states count as neither.
    TRoundSummary summary = round->Summary();
    if (!shownStates.isEmpty()) {
        summary = TRoundSummary();
        summary.rows = int(shownStates.size());
        for (const TRowStatus& status : shownStates) {
            if (status.state == TRowState::Failed)
                ++summary.failed;
            else if (status.state == TRowState::Written || status.state == TRowState::Verified ||
                     status.state == TRowState::DoneBefore)
                ++summary.done;
        }
    }
    // Progress counts the finished rows, done or failed, against the row count that FillRows set.
    Progress->setValue(summary.done + summary.failed);
    CountLabel->setText(Tr(kCommissionDoneCountText)
                            .arg(QString::number(summary.done), QString::number(summary.rows)));
}

void TCommissionDialog::SetRunning(bool on) {
    // Close is not in this list, so it stays usable during a round and routes through reject.
    running = on;
    StartBtn->setEnabled(!on);
    StopBtn->setEnabled(on);
    for (QWidget* field :
         {static_cast<QWidget*>(PortList), static_cast<QWidget*>(PortEdit),
          static_cast<QWidget*>(AddPortBtn), static_cast<QWidget*>(TemplateEdit),
          static_cast<QWidget*>(ListEdit), static_cast<QWidget*>(MatchBox),
          static_cast<QWidget*>(VerifyBox), static_cast<QWidget*>(IgnoreJournalBox)})
        field->setEnabled(!on);
}

// The check of a long list takes a while: it runs on a thread of its own while the window keeps
// answering. It is given copies of what it needs and shares nothing with the round, which takes
// its result here, on the window's thread, once the thread has ended.
bool TCommissionDialog::PrepareRound(const TRoundSetup& setup) {
    // The local loop runs until the worker's finished signal quits it; the queued connection
    // delivers that quit on this thread.
    QEventLoop loop;
    TPreparedRound prepared;
    checking = true;
    const std::unique_ptr<QThread> worker(QThread::create(
        [&prepared, setup, journal = round->journal, spoolFolder = round->spoolFolder]() mutable {
            prepared = TCommissionRound::Check(std::move(setup), journal, std::move(spoolFolder));
        }));
    worker->setObjectName(QStringLiteral("CommissionCheck"));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    // wait ensures the thread has ended before prepared is read and the QThread is destroyed.
    worker->wait();
    checking = false;
    // Install runs on this thread with the checked result; false means the setup was refused, and
    // round->Error() gives the reason.
    return round->Install(std::move(prepared));
}

void TCommissionDialog::Start() {
    // Start does nothing while a round is running or being checked.
    if (running) return;
    const QStringList ports = CheckedPorts();
    // With no ticked port, the reason goes both to the status line and to a warning box, and
    // nothing starts.
    if (ports.isEmpty()) {
        LineLabel->setText(Tr(kCommissionNoProbeText));
        QMessageBox::warning(this, Tr(kCommissionCaption), Tr(kCommissionNoProbeText));
        return;
    }
    round->SetPorts(ports);
    TRoundSetup setup;
    setup.templatePath = TemplateEdit->text();
    setup.listPath = ListEdit->text();
    setup.matchKey = MatchBox->currentData().toString();
    setup.verify = VerifyBox->isChecked();
    setup.ignoreJournal = IgnoreJournalBox->isChecked();
    // The inputs are locked from here on, and stopWhenChecked is cleared, so only a Stop during
    // this check counts.
    SetRunning(true);
    stopWhenChecked = false;
    const bool prepared = PrepareRound(setup);
    // A failed check, or a Stop or close requested during it, ends the start here without running
    // the round. A close requested during the check closes the dialog once the check is over, and
    // shows no warning box.
    if (!prepared || stopWhenChecked) {
        SetRunning(false);
        if (!prepared) {
            LineLabel->setText(round->Error());
            if (!closeWhenDone) QMessageBox::warning(this, Tr(kCommissionCaption), round->Error());
        }
        if (closeWhenDone) QDialog::reject();
        return;
    }
    // From here on the rows show the round's live states instead of saved ones.
    shownStates.clear();
    FillRows(round->List());
    // Rows done before cannot be known: the round writes every module, and says so first.
    if (!round->Warning().isEmpty())
        QMessageBox::warning(this, Tr(kCommissionCaption), round->Warning());
    // Run returns once the round is over; the count and the summary line then show its outcome.
    round->Run();
    SetRunning(false);
    ShowCount();
    LineLabel->setText(round->SummaryText());
    // A close requested during the round takes effect now.
    if (closeWhenDone) QDialog::reject();
}

void TCommissionDialog::Stop() {
    // During the check the round cannot be stopped yet, so the request is kept for Start to act
    // on; during a run it goes straight to the round.
    if (checking)
        stopWhenChecked = true;
    else if (running)
        round->Stop();
}

// Closing while a module is being written ends the round after it, then closes.
void TCommissionDialog::reject() {
    // When idle, the dialog closes at once. Otherwise closeWhenDone makes Start close it after the
    // check or the round ends.
    if (!running) {
        QDialog::reject();
        return;
    }
    closeWhenDone = true;
    Stop();
}
