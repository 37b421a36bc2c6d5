/*
 * Runs the serial port settings dialog. RunPortDialog builds it, scales it and preselects the
 * current settings, then runs it modally. On OK it merges Choice() into the settings through
 * ApplyPortDialogChoice, which fills in fallbacks for any empty list or timeout. Each
 * program-triggered show fills the editable port list from portSource. It then watches
 * deviceFolder so that ports plugged in or pulled out refresh the list while the dialog is open. A
 * name with no device is flagged beside the buttons. The two timeout edits are checked on every
 * change: an edit out of range gets a red frame, and OK is disabled. Picking a baud rate by hand
 * proposes a packet timeout.
 */
#include "views/dialogs/PortDialog.h"

#include "views/dialogs/DialogTexts.h"
#include "widgets/DefaultTexts.h"
#include "widgets/DialogFrame.h"
#include "widgets/ModalResult.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>

namespace {

// ApplyPortDialogChoice uses these when the baud list has no selection, or when a timeout's text
// is not a decimal number.
constexpr int kFallbackBaudIndex = 6;
constexpr int kFallbackReadTimeout = 4000;
constexpr int kFallbackBreakTimeout = 40;

// RangeHint's %1 and %2 take a timeout's low bound and kTimeoutHigh. For the read timeout the
// tooltip line reads "Allowed: 100 to 65535 ms".
inline constexpr TextDef kPortFormRangeHint{"PortForm/RangeHint", "Allowed: %1 to %2 ms"};
inline constexpr TextDef kPortFormNoSuchPort{"PortForm/NoSuchPort", "No such port"};
// The parity list in the order of ParityNames.
inline constexpr TextDef kParityItems[] = {
    {"PortForm/ParityItem0", "No"},    {"PortForm/ParityItem1", "Odd"},
    {"PortForm/ParityItem2", "Even"},  {"PortForm/ParityItem3", "Mark"},
    {"PortForm/ParityItem4", "Space"},
};

// Any negative index, including the -1 of a list with no selection, becomes the fallback.
int IndexOrFallback(int index, int fallback) {
    return index < 0 ? fallback : index;
}

// The text is read as base 10. Empty or non-numeric text takes the fallback. The cast keeps the
// low 16 bits, so "70000" becomes 4464.
uint16_t TimeoutFromText(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return static_cast<uint16_t>(ok ? value : fallback);
}

QComboBox* NewList(const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

QLineEdit* NewDigitsEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // The validator lets only digits through, and an empty text too. A sign therefore cannot be
    // typed, but a number above the range still can.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace

// The port name is taken as it stands, even when empty. Every field the dialog does not show keeps
// its value from current.
TPortSettings ApplyPortDialogChoice(const TPortSettings& current, const TPortDialogChoice& choice) {
    TPortSettings result = current;
    result.portName = choice.portName;
    result.dataBitsIndex = IndexOrFallback(choice.dataBitsIndex, 0);
    result.parityIndex = IndexOrFallback(choice.parityIndex, 0);
    result.stopBitsIndex = IndexOrFallback(choice.stopBitsIndex, 0);
    result.baudIndex = IndexOrFallback(choice.baudIndex, kFallbackBaudIndex);
    result.readTimeout = TimeoutFromText(choice.readTimeoutText, kFallbackReadTimeout);
    result.breakTimeout = TimeoutFromText(choice.breakTimeoutText, kFallbackBreakTimeout);
    result.frameEnd = choice.frameEnd;
    return result;
}

// The rate is read from the table's text. The first step whose rate is at least that rate gives
// the timeout. For example, 1200 gives 80 and 2000 gives 40, while 4800 and 9600 give 20. A text
// that is not a number reads as 0 and gets 900.
int ProposedBreakTimeout(int baudIndex) {
    const QStringList& rates = BaudRateTexts();
    if (baudIndex < 0 || baudIndex >= rates.size()) return -1;
    const int baud = rates[baudIndex].toInt();
    struct Step {
        int baud;
        int timeout;
    };
    static constexpr std::array<Step, 5> kSlowRates{
        {{110, 900}, {300, 320}, {600, 160}, {1200, 80}, {2400, 40}}};
    for (const Step& step : kSlowRates)
        if (baud <= step.baud) return step.timeout;
    return 20;
}

TComDialog::TComDialog(QWidget* owner) : QDialog(owner) {
    // Without WindowCloseButtonHint the title bar has no close button. Escape still reaches
    // reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    PortLabel = new QLabel(this);
    PortComboBox = new QComboBox(this);
    PortComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Any port can be named: a pseudo-terminal, /dev/serial/by-id/…, rfcomm0, ttyAMA0. No
    // completer: it would put an item's description into the name, and pop up while typing.
    PortComboBox->setEditable(true);
    // A typed name never becomes a list item. Only FillPortList adds items.
    PortComboBox->setInsertPolicy(QComboBox::NoInsert);
    PortComboBox->setCompleter(nullptr);
    PortNoteLabel = new QLabel(this);
    PortNoteLabel->setObjectName(QStringLiteral("PortNoteLabel"));
    // Its room stays when hidden, so the dialog keeps its size while a name is typed.
    QSizePolicy notePolicy = PortNoteLabel->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    PortNoteLabel->setSizePolicy(notePolicy);
    PortNoteLabel->hide();
    DatabitsLabel = new QLabel(this);
    DatabitsComboBox = NewList(DataBitsTexts(), this);
    ParityLabel = new QLabel(this);
    ParityComboBox = NewList(ParityNames(), this);
    StopbitsLabel = new QLabel(this);
    StopbitsComboBox = NewList(StopBitsTexts(), this);
    BaudrateLabel = new QLabel(this);
    BaudrateComboBox = NewList(BaudRateTexts(), this);
    ReadTimeoutLabel = new QLabel(this);
    ReadTimeoutEdit = NewDigitsEdit(this);
    BreakTimeoutLabel = new QLabel(this);
    BreakTimeoutEdit = NewDigitsEdit(this);
    cbFrameEnd = new QCheckBox(this);
    cbFrameEnd->setObjectName(QStringLiteral("cbFrameEnd"));
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    OKBtn->setDefault(true);

    auto* grid = new QGridLayout;
    // The grid shows the rows in this order. Each label becomes its field's buddy, so the label's
    // mnemonic moves the focus to that field.
    const std::array<std::pair<QLabel*, QWidget*>, 7> rows{{
        {PortLabel, PortComboBox},
        {DatabitsLabel, DatabitsComboBox},
        {ParityLabel, ParityComboBox},
        {StopbitsLabel, StopbitsComboBox},
        {BaudrateLabel, BaudrateComboBox},
        {ReadTimeoutLabel, ReadTimeoutEdit},
        {BreakTimeoutLabel, BreakTimeoutEdit},
    }};
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        rows[row].first->setBuddy(rows[row].second);
        grid->addWidget(rows[row].first, row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    // The check box takes the row after the seven pairs and spans both columns.
    grid->addWidget(cbFrameEnd, int(rows.size()), 0, 1, 2);
    grid->setColumnMinimumWidth(1, 120);
    auto* buttons = new QHBoxLayout;
    // Beside the buttons, whose row is there anyway.
    buttons->addWidget(PortNoteLabel);
    // The stretches on both sides keep OK and Cancel centred. The note label sits left of them.
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Only a rate the user picks proposes a packet timeout; preselecting must not.
    connect(BaudrateComboBox, &QComboBox::activated, this, &TComDialog::BaudrateComboBoxChange);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // A click while a timeout is out of range leaves the dialog open. MarkTimeouts normally
        // keeps OK disabled in that case.
        if (TimeoutsAllowed()) done(mrOk);
    });
    connect(ReadTimeoutEdit, &QLineEdit::textChanged, this, &TComDialog::MarkTimeouts);
    connect(BreakTimeoutEdit, &QLineEdit::textChanged, this, &TComDialog::MarkTimeouts);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A picked item puts its port's name into the edit, without what the port is.
    connect(PortComboBox, &QComboBox::activated, this, [this](int index) {
        // Item data holds the bare port name, while the item text also says what the port is.
        PortComboBox->setEditText(PortComboBox->itemData(index).toString());
    });
    connect(PortComboBox, &QComboBox::editTextChanged, this, &TComDialog::MarkMissingPort);

    ApplyTexts();
    // The size is fixed to the first layout. FitToPorts may later grow it but never shrink it.
    setFixedSize(sizeHint());
}

void TComDialog::ApplyTexts() {
    setWindowTitle(Tr(kPortFormCaption));
    PortLabel->setText(TrColon(kPortFormPortLabelCaption));
    PortComboBox->setToolTip(Tr(kPortFormPortComboBoxHint));
    PortNoteLabel->setText(Tr(kPortFormNoSuchPort));
    DatabitsLabel->setText(TrColon(kPortFormDatabitsLabelCaption));
    DatabitsComboBox->setToolTip(Tr(kPortFormDatabitsComboBoxHint));
    ParityLabel->setText(TrColon(kPortFormParityLabelCaption));
    ParityComboBox->setToolTip(Tr(kPortFormParityComboBoxHint));
    // The parity items are replaced by position with their texts in the current language. Both
    // counts bound the loop.
    for (int i = 0; i < ParityComboBox->count() && i < int(std::size(kParityItems)); ++i)
        ParityComboBox->setItemText(i, Tr(kParityItems[i]));
    StopbitsLabel->setText(TrColon(kPortFormStopbitsLabelCaption));
    StopbitsComboBox->setToolTip(Tr(kPortFormStopbitsComboBoxHint));
    BaudrateLabel->setText(TrColon(kPortFormBaudrateLabelCaption));
    BaudrateComboBox->setToolTip(Tr(kPortFormBaudrateComboBoxHint));
    ReadTimeoutLabel->setText(TrColon(kPortFormReadTimeoutLabelCaption));
    ReadTimeoutEdit->setToolTip(Tr(kPortFormReadTimeoutEditHint) + u'\n' +
                                Tr(kPortFormRangeHint).arg(kReadTimeoutLow).arg(kTimeoutHigh));
    BreakTimeoutLabel->setText(TrColon(kPortFormBreakTimeoutLabelCaption));
    BreakTimeoutEdit->setToolTip(Tr(kPortFormBreakTimeoutEditHint) + u'\n' +
                                 Tr(kPortFormRangeHint).arg(kBreakTimeoutLow).arg(kTimeoutHigh));
    cbFrameEnd->setText(Tr(kPortFormFrameEndCheckBoxCaption));
    cbFrameEnd->setToolTip(Tr(kPortFormFrameEndCheckBoxHint));
    OKBtn->setText(Tr(kCommonBtnOKText));
    CancelBtn->setText(Tr(kCommonBtnCancelText));
}

void TComDialog::SetSettings(const TPortSettings& settings) {
    // Only stored here. FormShow fills the port list and selects this name when the dialog is
    // shown.
    currentPortName = settings.portName;
    // An index outside its table leaves the list without a selection.
    DatabitsComboBox->setCurrentIndex(
        settings.dataBitsIndex < DatabitsComboBox->count() ? settings.dataBitsIndex : -1);
    ParityComboBox->setCurrentIndex(
        settings.parityIndex < ParityComboBox->count() ? settings.parityIndex : -1);
    StopbitsComboBox->setCurrentIndex(
        settings.stopBitsIndex < StopbitsComboBox->count() ? settings.stopBitsIndex : -1);
    BaudrateComboBox->setCurrentIndex(
        settings.baudIndex < BaudrateComboBox->count() ? settings.baudIndex : -1);
    // Setting the text fires textChanged, so MarkTimeouts runs at once. A stored timeout out of
    // range shows its red frame, and OK starts disabled.
    ReadTimeoutEdit->setText(QString::number(settings.readTimeout));
    BreakTimeoutEdit->setText(QString::number(settings.breakTimeout));
    cbFrameEnd->setChecked(settings.frameEnd);
}

TPortDialogChoice TComDialog::Choice() const {
    TPortDialogChoice choice;
    // The name comes from the edit, not from the current index, so a typed name no list item has
    // is kept.
    choice.portName = SelectedPortName(PortComboBox);
    choice.dataBitsIndex = DatabitsComboBox->currentIndex();
    choice.parityIndex = ParityComboBox->currentIndex();
    choice.stopBitsIndex = StopbitsComboBox->currentIndex();
    choice.baudIndex = BaudrateComboBox->currentIndex();
    choice.readTimeoutText = ReadTimeoutEdit->text();
    choice.breakTimeoutText = BreakTimeoutEdit->text();
    choice.frameEnd = cbFrameEnd->isChecked();
    return choice;
}

void TComDialog::FormShow() {
    // Without a portSource the list stays empty, and the current name stays in the edit only.
    FillPortList(PortComboBox, portSource ? portSource() : QList<TPortEntry>(), currentPortName);
    MarkMissingPort();
    // The items say what each port is: the dialog grows to show them whole.
    FitToPorts();
    CentreOnOwner(this, parentWidget());
    // Device nodes come and go with the adapters; the watcher sleeps on inotify meanwhile.
    if (deviceWatcher == nullptr && !deviceFolder.isEmpty()) {
        deviceWatcher = new QFileSystemWatcher(this);
        connect(deviceWatcher, &QFileSystemWatcher::directoryChanged, this,
                &TComDialog::RefreshPorts);
    }
    // The path is added only while nothing is watched, so a second show does not add it again.
    if (deviceWatcher != nullptr && deviceWatcher->directories().isEmpty())
        deviceWatcher->addPath(deviceFolder);
}

void TComDialog::RefreshPorts() {
    // Device changes while the dialog is hidden are ignored. The next show fills the list anyway.
    if (!isVisible()) return;
    // What the box names stays, typed or picked.
    FillPortList(PortComboBox, portSource ? portSource() : QList<TPortEntry>(),
                 SelectedPortName(PortComboBox));
    MarkMissingPort();
    FitToPorts();
}

void TComDialog::MarkMissingPort() {
    PortNoteLabel->setVisible(PortMissing(SelectedPortName(PortComboBox)));
}

void TComDialog::FitToPorts() {
    layout()->activate();
    // The dialog only grows. For example, a size of 300×250 with a hint of 340×240 becomes
    // 340×250.
    setFixedSize(sizeHint().expandedTo(size()));
}

void TComDialog::BaudrateComboBoxChange(int index) {
    const int timeout = ProposedBreakTimeout(index);
    // An index outside the table changes nothing.
    if (timeout >= 0) BreakTimeoutEdit->setText(QString::number(timeout));
}

// toLongLong lets a long digit string such as "99999999999" read as a number and fail the upper
// bound. Empty text, or a number too large for a long long, fails the read and is rejected.
bool TimeoutAllowed(const QString& text, int low) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value >= low && value <= kTimeoutHigh;
}

bool TComDialog::TimeoutsAllowed() const {
    return TimeoutAllowed(ReadTimeoutEdit->text(), kReadTimeoutLow) &&
           TimeoutAllowed(BreakTimeoutEdit->text(), kBreakTimeoutLow);
}

void TComDialog::MarkTimeouts() {
    // Each edit is checked against its own low bound. An allowed text clears the style sheet and
    // so drops the red frame.
    for (const auto& [edit, low] : {std::pair{ReadTimeoutEdit, kReadTimeoutLow},
                                    std::pair{BreakTimeoutEdit, kBreakTimeoutLow}})
        edit->setStyleSheet(TimeoutAllowed(edit->text(), low)
                                ? QString()
                                : QStringLiteral("QLineEdit { border: 2px solid #FF0000; }"));
    // OK is enabled only while both edits hold allowed values.
    OKBtn->setEnabled(TimeoutsAllowed());
}

void TComDialog::reject() {
    // Escape ends the dialog with mrCancel, so RunPortDialog leaves the settings untouched.
    done(mrCancel);
}

void TComDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program makes refill the list. A window-system show does not.
    if (!event->spontaneous()) FormShow();
}

bool RunPortDialog(QWidget* owner, TPortSettings& settings) {
    TComDialog dialog(owner);
    ScaleDialog(&dialog);
    dialog.SetSettings(settings);
    // Anything other than mrOk returns false with settings unchanged.
    if (dialog.exec() != mrOk) return false;
    settings = ApplyPortDialogChoice(settings, dialog.Choice());
    return true;
}
