/*
 * A non-modal status dialog that shows read-only fields and passes the user's requests to a worker
 * through the atomic flags of a TStatusRequests. The fields and labels are laid out in a
 * fixed-size grid, and ApplyTexts fills in their captions. The Reset and Send buttons and the
 * weight box write restartRequested, transmitRequested and withWeight. Showing the dialog sets
 * polling, and a hide that the program asks for clears it. Each Refreshed signal compares the
 * worker's taken counters with the counts already shown, and puts a timestamped note under the
 * fields when one has moved.
 */
#include "views/archives/StateDialog.h"

#include "core/session/StatusTexts.h"
#include "widgets/DefaultTexts.h"
#include "widgets/FieldWidth.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

namespace {

// The button ends the polling and closes the dialog: nothing is undone, so it is not "Cancel".
inline constexpr TextDef kStateFormCloseBtnCaption{"StateForm/CloseBtnCaption", "Close"};

// Makes a label for symbol text that is never translated, so ApplyTexts leaves these labels alone.
QLabel* Fixed(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

} // namespace

TStateDialog::TStateDialog(QWidget* owner, TStatusRequests* requests)
    : QDialog(owner), requests(requests != nullptr ? requests : &ownRequests) {
    setObjectName(QStringLiteral("StateDialog"));
    // The fixed-size hint matches the grid's SetFixedSize constraint: the dialog takes the size
    // its fields need and cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    // The widths are only starting widths. NewField links each field to WidenToFit, so a field
    // grows when its value needs more room.
    CurTimeEdit = NewField("CurTimeEdit", 125);
    TotalTimeEdit = NewField("TotalTimeEdit", 80, Qt::AlignRight);
    AlarmEdit = NewField("AlarmEdit", 125);
    ActivatedEdit = NewField("ActivatedEdit", 60, Qt::AlignHCenter);
    CurStateEdit = NewField("CurStateEdit", 30, Qt::AlignHCenter);
    CurStateDescrEdit = NewField("CurStateDescrEdit", 300);
    FailStateEdit = NewField("FailStateEdit", 30, Qt::AlignHCenter);
    FailStateDescrEdit = NewField("FailStateDescrEdit", 300);
    SuccessCountEdit = NewField("SuccessCountEdit", 80);
    CSQEdit = NewField("CSQEdit", 40);
    FailCountEdit = NewField("FailCountEdit", 80);
    CGATTEdit = NewField("CGATTEdit", 40);
    Counter1Edit = NewField("Counter1Edit", 140);
    Time1Edit = NewField("Time1Edit", 125);
    Counter2Edit = NewField("Counter2Edit", 140);
    Time2Edit = NewField("Time2Edit", 125);
    DifferenceEdit = NewField("DifferenceEdit", 140);
    DifferenceTimeEdit = NewField("DifferenceTimeEdit", 125);
    Battery1HourEdit = NewField("Battery1HourEdit", 60);
    Battery1CurEdit = NewField("Battery1CurEdit", 80);
    Battery1MaxEdit = NewField("Battery1MaxEdit", 80);
    Battery1Edit = NewField("Battery1Edit", 35, Qt::AlignHCenter);
    Battery2HourEdit = NewField("Battery2HourEdit", 60);
    Battery2CurEdit = NewField("Battery2CurEdit", 80);
    Battery2MaxEdit = NewField("Battery2MaxEdit", 80);
    Battery2Edit = NewField("Battery2Edit", 35, Qt::AlignHCenter);
    PointerEdit = NewField("PointerEdit", 60);
    PointerPrevEdit = NewField("PointerPrevEdit", 60);
    // The pointer fields stay in the bottom row of the layout but are never visible. Their values
    // can still be set.
    PointerEdit->hide();
    PointerPrevEdit->hide();

    cbWithWeight = new QCheckBox(this);
    cbWithWeight->setObjectName(QStringLiteral("cbWithWeight"));
    // The box starts checked to match the withWeight value stored just below. Because the signal
    // is connected later, this setChecked call does not run cbWithWeightClick.
    cbWithWeight->setChecked(true);
    // A new dialog starts with nothing asked of the worker and counters with weight.
    this->requests->restartRequested.store(false, std::memory_order_release);
    this->requests->transmitRequested.store(false, std::memory_order_release);
    this->requests->withWeight.store(true, std::memory_order_release);
    ResetBtn = new QPushButton(this);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    SendBtn = new QPushButton(this);
    SendBtn->setObjectName(QStringLiteral("SendBtn"));
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Pressing Enter in the dialog then cannot trigger a restart or a transmit through a default
    // button.
    for (QPushButton* button : {ResetBtn, SendBtn, CancelBtn})
        button->setAutoDefault(false);

    CurTimeLabel = new QLabel(this);
    AlarmTimeLabel = new QLabel(this);
    ActivatedLabel = new QLabel(this);
    CurStateLabel = new QLabel(this);
    FailStateLabel = new QLabel(this);
    SuccessCountLabel = new QLabel(this);
    FailCountLabel = new QLabel(this);
    CountersLabel = new QLabel(this);
    Battery1Label = new QLabel(this);
    Battery2Label = new QLabel(this);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Puts the caption in column 0 and the fields in one horizontal line in column 1. The trailing
    // stretch keeps the fields packed to the left. A null caption leaves column 0 empty.
    auto row = [grid](int r, QWidget* caption, std::initializer_list<QWidget*> fields) {
        if (caption) grid->addWidget(caption, r, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        for (QWidget* field : fields)
            line->addWidget(field);
        line->addStretch(1);
        grid->addLayout(line, r, 1);
    };
    row(0, CurTimeLabel, {CurTimeEdit, TotalTimeEdit});
    row(1, AlarmTimeLabel, {AlarmEdit});
    row(2, ActivatedLabel, {ActivatedEdit});
    row(3, CurStateLabel, {CurStateEdit, CurStateDescrEdit});
    row(4, FailStateLabel, {FailStateEdit, FailStateDescrEdit});
    row(5, SuccessCountLabel, {SuccessCountEdit, Fixed(this, QStringLiteral("CSQ:")), CSQEdit});
    row(6, FailCountLabel, {FailCountEdit, Fixed(this, QStringLiteral("CGATT:")), CGATTEdit});
    row(7, CountersLabel, {Fixed(this, QStringLiteral("1:")), Counter1Edit, Time1Edit});
    // The weight box stands in the caption column of the second counter row.
    row(8, cbWithWeight, {Fixed(this, QStringLiteral("2:")), Counter2Edit, Time2Edit});
    row(9, nullptr,
        {Fixed(this, QString::fromUtf16(u"\u0394:")), DifferenceEdit, DifferenceTimeEdit});
    row(10, Battery1Label,
        {Fixed(this, QStringLiteral("+")), Battery1HourEdit,
         Fixed(this, QString::fromUtf16(u"\u2013")), Battery1CurEdit,
         Fixed(this, QStringLiteral("/")), Battery1MaxEdit, Fixed(this, QStringLiteral("=")),
         Battery1Edit, Fixed(this, QStringLiteral("%"))});
    row(11, Battery2Label,
        {Fixed(this, QStringLiteral("+")), Battery2HourEdit,
         Fixed(this, QString::fromUtf16(u"\u2013")), Battery2CurEdit,
         Fixed(this, QStringLiteral("/")), Battery2MaxEdit, Fixed(this, QStringLiteral("=")),
         Battery2Edit, Fixed(this, QStringLiteral("%"))});
    // Reset spans rows 0 to 2 and Send spans rows 5 and 6, both in column 2 beside the fields.
    grid->addWidget(ResetBtn, 0, 2, 3, 1);
    grid->addWidget(SendBtn, 5, 2, 2, 1);
    CommandTakenLabel = new QLabel(this);
    CommandTakenLabel->setObjectName(QStringLiteral("CommandTakenLabel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PointerEdit);
    bottom->addWidget(PointerPrevEdit);
    bottom->addWidget(CommandTakenLabel);
    bottom->addStretch(1);
    bottom->addWidget(CancelBtn);
    // The bottom row spans all three columns, so Close sits at the far right under the Reset and
    // Send column.
    grid->addLayout(bottom, 12, 0, 1, 3);

    connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    connect(cbWithWeight, &QCheckBox::toggled, this, [this] { cbWithWeightClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Each Refreshed emission checks the worker's taken counters again.
    connect(this, &TStateDialog::Refreshed, this, &TStateDialog::ShowCommandsTaken);
    // These start values are a baseline, so commands taken before this dialog existed produce no
    // note.
    restartsShown = this->requests->restartsTaken.load(std::memory_order_acquire);
    transmitsShown = this->requests->transmitsTaken.load(std::memory_order_acquire);

    ApplyTexts();
}

// A note is shown only when a counter has changed since the last check. Example: restartsShown is
// 2 and restartsTaken is now 3, so the label shows the restart text with the current time and
// restartsShown becomes 3. If both counters moved, the transmit text wins because it is set
// second. The label is never cleared; it keeps its last note.
void TStateDialog::ShowCommandsTaken() {
    const int restarts = requests->restartsTaken.load(std::memory_order_acquire);
    const int transmits = requests->transmitsTaken.load(std::memory_order_acquire);
    const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (restarts != restartsShown)
        CommandTakenLabel->setText(Tr(kStateFormRestartTakenText).arg(now));
    if (transmits != transmitsShown)
        CommandTakenLabel->setText(Tr(kStateFormTransmitTakenText).arg(now));
    restartsShown = restarts;
    transmitsShown = transmits;
}

// The sample lists set the starting width for the fields that show dates and times or state texts.
// The final loop then widens every line edit, including the hidden ones, to fit its current text.
void TStateDialog::FitFields() {
    // The widest value each field can show: a date and time, a state text; fields of numbers
    // widen with the numbers they are given.
    const QStringList dateTime = {QStringLiteral("00-00-0000 00:00:00")};
    QStringList states;
    for (const TStateText& state : kStateTexts)
        states << Tr(state.text);
    for (QLineEdit* edit : {CurTimeEdit, AlarmEdit, Time1Edit, Time2Edit, DifferenceTimeEdit})
        WidenToFit(edit, dateTime);
    for (QLineEdit* edit : {CurStateDescrEdit, FailStateDescrEdit})
        WidenToFit(edit, states);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        WidenToFit(edit);
}

// A read-only field whose base colour is taken from the button colour. The given alignment is
// combined with vertical centring.
QLineEdit* TStateDialog::NewField(const char* name, int width, Qt::Alignment alignment) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    connect(edit, &QLineEdit::textChanged, this, [edit] { WidenToFit(edit); });
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    return edit;
}

// Sets every translated caption and tool tip again. The symbol labels made by Fixed are not
// touched.
void TStateDialog::ApplyTexts() {
    setWindowTitle(Tr(kStateFormCaption));
    CurTimeLabel->setText(TrColon(kStateFormCurTimeLabelCaption));
    AlarmTimeLabel->setText(TrColon(kStateFormAlarmTimeLabelCaption));
    ActivatedLabel->setText(TrColon(kStateFormActivatedLabelCaption));
    CurStateLabel->setText(TrColon(kStateFormCurStateLabelCaption));
    FailStateLabel->setText(TrColon(kStateFormFailStateLabelCaption));
    SuccessCountLabel->setText(TrColon(kStateFormSuccessCountLabelCaption));
    FailCountLabel->setText(TrColon(kStateFormFailCountLabelCaption));
    CountersLabel->setText(TrColon(kStateFormCountersLabelCaption));
    cbWithWeight->setText(Tr(kStateFormWithWeightCaption));
    Battery1Label->setText(TrColon(kMainFormBattery1LabelCaption));
    Battery2Label->setText(TrColon(kMainFormBattery2LabelCaption));
    ResetBtn->setText(Tr(kStateFormResetBtnCaption));
    SendBtn->setText(Tr(kStateFormSendBtnCaption));
    CancelBtn->setText(Tr(kStateFormCloseBtnCaption));
    Battery1HourEdit->setToolTip(Tr(kMainFormBattery1HourEditHint));
    Battery2HourEdit->setToolTip(Tr(kMainFormBattery2HourEditHint));
    Battery1MaxEdit->setToolTip(Tr(kMainFormBattery1MaxEditHint));
    Battery2MaxEdit->setToolTip(Tr(kMainFormBattery2MaxEditHint));
    Battery1CurEdit->setToolTip(Tr(kMainFormBattery1CurEditHint));
    Battery2CurEdit->setToolTip(Tr(kMainFormBattery2CurEditHint));
    Battery1Edit->setToolTip(Tr(kMainFormBattery1EditHint));
    Battery2Edit->setToolTip(Tr(kMainFormBattery2EditHint));
}

// Only raises the flag. The dialog learns that the request was acted on through restartsTaken in
// ShowCommandsTaken.
void TStateDialog::ResetBtnClick() {
    requests->restartRequested.store(true, std::memory_order_release);
}

// Like ResetBtnClick, but for a transmit, which is reported through transmitsTaken.
void TStateDialog::SendBtnClick() {
    requests->transmitRequested.store(true, std::memory_order_release);
}

// Runs on every toggle, so withWeight always follows the box's current state.
void TStateDialog::cbWithWeightClick() {
    requests->withWeight.store(cbWithWeight->isChecked(), std::memory_order_release);
}

// Closing hides the dialog. That hide is not spontaneous, so hideEvent clears polling.
void TStateDialog::CancelBtnClick() {
    close();
}

// The fields are fitted before the dialog appears. Polling is set on every show, including when
// the window system shows the dialog again.
void TStateDialog::showEvent(QShowEvent* event) {
    // Shown at its scale: the fields take the room their values need in the scaled font.
    FitFields();
    requests->polling.store(true, std::memory_order_release);
    QDialog::showEvent(event);
}

// Only a hide the program asks for, such as close(), stops the polling.
void TStateDialog::hideEvent(QHideEvent* event) {
    // A window system hide (the owner minimised) is not a close.
    if (!event->spontaneous()) requests->polling.store(false, std::memory_order_release);
    QDialog::hideEvent(event);
}
