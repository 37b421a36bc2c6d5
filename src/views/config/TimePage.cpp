/*
 * Builds the time page: labelled time fields in a grid, two check boxes that choose which clock is
 * written, and three daylight saving boxes, above a write bar. Controls are bound to TFields, and
 * ShowData and TakeData copy them to and from host.Session().pages.time. The clock boxes exclude
 * each other, and so do the daylight saving boxes, through toggled handlers that ShowData triggers
 * as well. A write takes the data, passes the page refusal check, asks before writing a typed time
 * more than a minute behind the PC clock, then encodes, reshows and starts OpSetTime.
 */
#include "views/config/TimePage.h"

#include "core/session/DateTimeText.h"
#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "core/session/SessionRequests.h"
#include "core/text/CommonTexts.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/PageWidgets.h"
#include "views/config/PageWrite.h"
#include "widgets/MessageDlg.h"
#include "widgets/ModalResult.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name lets the check box be found by name, for example with findChild.
QCheckBox* MakeCheck(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Page-local texts, each a key with its English text, translated through Tr in ApplyTexts and
// TimeToWriteConfirmed.
inline constexpr TextDef kCurrentPCTimeHint{
    "MainForm/CurrentPCTimeHint", "Write the PC's time, as it is at the moment of writing, to the "
                                  "module"};
inline constexpr TextDef kCurrentTimeHint{"MainForm/CurrentTimeHint",
                                          "Write the time in the device time field to the module"};
// %1 is the typed time and %2 the PC's time, both in the dd-MM-yyyy HH:mm:ss form used by
// TimeToWriteConfirmed.
inline constexpr TextDef kTimeBehindQuestionText{
    "MainForm/TimeBehindQuestionText",
    "The time to write, %1, is more than a minute behind the PC's clock (%2). Write it to the "
    "module?"};

// A typed time more than this behind the PC's clock is most likely a slip: the module would
// then stamp its archives wrong until it is set again.
constexpr qint64 kBehindLimitSeconds = 60;

} // namespace

TTimePage::TTimePage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    setObjectName(QStringLiteral("TimeTabSheet"));
    auto* layout = new QVBoxLayout(this);
    TimePanel = new QWidget(this);
    TimePanel->setObjectName(QStringLiteral("TimePanel"));
    auto* grid = new QGridLayout(TimePanel);
    // Creates a caption label in column 0 of the given row and stores it through the reference, so
    // the member pointer is set before ApplyTexts uses it.
    const auto label = [&](QLabel*& target, int row) {
        target = new QLabel(TimePanel);
        grid->addWidget(target, row, 0);
    };

    label(CurrentPCTimeLabel, 0);
    CurrentPCTimeEdit = MakeEdit(TimePanel, "CurrentPCTimeEdit", true);
    cbCurrentPCTime = MakeCheck(TimePanel, "cbCurrentPCTime");
    // Time edits span columns 1 and 2; the clock check box sits in column 3 beside its edit.
    grid->addWidget(CurrentPCTimeEdit, 0, 1, 1, 2);
    grid->addWidget(cbCurrentPCTime, 0, 3);

    label(CurrentTimeLabel, 1);
    CurrentTimeEdit = MakeEdit(TimePanel, "CurrentTimeEdit");
    cbCurrentTime = MakeCheck(TimePanel, "cbCurrentTime");
    grid->addWidget(CurrentTimeEdit, 1, 1, 1, 2);
    grid->addWidget(cbCurrentTime, 1, 3);

    label(WorkingTimeLabel, 2);
    WorkingTimeEdit = MakeEdit(TimePanel, "WorkingTimeEdit", true);
    SetDigitsOnly(WorkingTimeEdit);
    grid->addWidget(WorkingTimeEdit, 2, 1, 1, 2);

    label(TimeSyncLabel, 3);
    cbTimeSync = MakeCheck(TimePanel, "cbTimeSync");
    grid->addWidget(cbTimeSync, 3, 1);

    label(TimeZoneLabel, 4);
    TimeZoneEdit = MakeEdit(TimePanel, "TimeZoneEdit");
    // The time zone is limited to 3 typed characters, without the digits-only rule of the
    // neighbouring fields.
    LimitTyping(TimeZoneEdit, 3);
    grid->addWidget(TimeZoneEdit, 4, 1);

    label(DiffTimeLimitLabel, 5);
    LowerLimitEdit = MakeEdit(TimePanel, "LowerLimitEdit");
    UpperLimitEdit = MakeEdit(TimePanel, "UpperLimitEdit");
    // Lower and upper limits share row 5, one column each, both digits only and at most 5 long.
    SetDigitsOnly(LowerLimitEdit, 5);
    SetDigitsOnly(UpperLimitEdit, 5);
    grid->addWidget(LowerLimitEdit, 5, 1);
    grid->addWidget(UpperLimitEdit, 5, 2);

    label(DaylightBeginLabel, 6);
    DaylightBeginEdit = MakeEdit(TimePanel, "DaylightBeginEdit");
    grid->addWidget(DaylightBeginEdit, 6, 1, 1, 2);
    label(DaylightEndLabel, 7);
    DaylightEndEdit = MakeEdit(TimePanel, "DaylightEndEdit");
    grid->addWidget(DaylightEndEdit, 7, 1, 1, 2);

    cbDisableDS = MakeCheck(TimePanel, "cbDisableDS");
    cbAutoDS = MakeCheck(TimePanel, "cbAutoDS");
    cbSetDS = MakeCheck(TimePanel, "cbSetDS");
    auto* dsRow = new QHBoxLayout;
    dsRow->addWidget(cbDisableDS);
    dsRow->addWidget(cbAutoDS);
    dsRow->addWidget(cbSetDS);
    dsRow->addStretch(1);
    grid->addLayout(dsRow, 8, 1, 1, 3);
    // The empty column 4 takes all spare width, keeping the fields at the left.
    grid->setColumnStretch(4, 1);

    layout->addWidget(TimePanel);
    layout->addStretch(1);
    TimeBtn = AddWriteBar(layout, this, TimeBtnPanel, "TimeBtn");

    BindFields({
        {CurrentTimeEdit, TField::TimeCurrentTime},
        {WorkingTimeEdit, TField::TimeWorkingTime},
        {cbTimeSync, TField::TimeSync},
        {TimeZoneEdit, TField::TimeZone},
        {LowerLimitEdit, TField::TimeLowerLimit},
        {UpperLimitEdit, TField::TimeUpperLimit},
        {DaylightBeginEdit, TField::TimeDaylightBegin},
        {DaylightEndEdit, TField::TimeDaylightEnd},
        {cbCurrentPCTime, TField::TimeSetPcClock},
        {cbCurrentTime, TField::TimeSetPageClock},
        {cbDisableDS, TField::TimeDisableDs},
        {cbAutoDS, TField::TimeAutoDs},
        {cbSetDS, TField::TimeSetDs},
    });

    // toggled also fires for programmatic changes, as the exclusive rules expect.
    const auto onChecked = [this](QCheckBox* box, void (TTimePage::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, handler](bool) { (this->*handler)(); });
    };
    onChecked(cbCurrentPCTime, &TTimePage::cbCurrentPCTimeClick);
    onChecked(cbCurrentTime, &TTimePage::cbCurrentTimeClick);
    onChecked(cbDisableDS, &TTimePage::cbDisableDSClick);
    onChecked(cbAutoDS, &TTimePage::cbAutoDSClick);
    onChecked(cbSetDS, &TTimePage::cbSetDSClick);
    // true selects the full write path, with the refusal check and the confirmation.
    connect(TimeBtn, &QPushButton::clicked, this, [this] { TimeBtnClick(true); });
    // Called here, so the page has its texts as soon as it is built.
    ApplyTexts();
}

void TTimePage::ApplyTexts() {
    CurrentPCTimeLabel->setText(TrColon(kMainFormCurrentPCTimeLabelCaption));
    CurrentTimeLabel->setText(TrColon(kMainFormCurrentTimeLabelCaption));
    WorkingTimeLabel->setText(TrColon(kMainFormWorkingTimeLabelCaption));
    TimeSyncLabel->setText(TrColon(kMainFormTimeSyncLabelCaption));
    cbTimeSync->setToolTip(Tr(kMainFormTimeSyncHint));
    TimeZoneLabel->setText(TrColon(kMainFormTimeZoneLabelCaption));
    TimeZoneEdit->setToolTip(Tr(kMainFormTimeZoneEditHint));
    DiffTimeLimitLabel->setText(TrColon(kMainFormDiffTimeLimitLabelCaption));
    DaylightBeginLabel->setText(TrColon(kMainFormDaylightBeginLabelCaption));
    DaylightEndLabel->setText(TrColon(kMainFormDaylightEndLabelCaption));
    cbCurrentPCTime->setText(Tr(kMainFormCurrentPCTimeCaption));
    cbCurrentTime->setText(Tr(kMainFormCurrentTimeCaption));
    cbCurrentPCTime->setToolTip(Tr(kCurrentPCTimeHint));
    cbCurrentTime->setToolTip(Tr(kCurrentTimeHint));
    cbDisableDS->setText(Tr(kMainFormDisableDSCaption));
    cbAutoDS->setText(Tr(kMainFormAutoDSCaption));
    cbSetDS->setText(Tr(kMainFormSetDSCaption));
    TimeBtn->setText(Tr(kMainFormTimeBtnCaption));
    TimeBtn->setToolTip(Tr(kMainFormTimeBtnHint));
}

void TTimePage::TimeBtnClick(bool withSender) {
    // TakeData runs first, so a refused or cancelled write still keeps the edits in pages.time.
    TakeData();
    if (withSender && RefusedOnPage(host, TPage::Time)) return;
    // The confirmation comes after the refusal check; declining it reports the write as cancelled
    // through CancelWrite, and nothing is encoded.
    if (withSender && !TimeToWriteConfirmed()) {
        host.CancelWrite(OpSetTime);
        return;
    }
    // ShowData after encoding shows the data as EncodeTime left it.
    EncodeTime(host.Session().pages.time, host.Session().config);
    ShowData();
    if (withSender) host.RunOperation(OpSetTime);
}

bool TTimePage::TimeToWriteConfirmed() {
    // Only a typed time is checked; writing the PC's own clock needs no question.
    if (!cbCurrentTime->isChecked()) return true;
    const QString format = QStringLiteral("dd-MM-yyyy HH:mm:ss");
    QString typed = CurrentTimeEdit->text().trimmed();
    // Dots become dashes, so a date typed with dots still parses against the dashed format.
    typed.replace(u'.', u'-');
    const QDateTime time = QDateTime::fromString(typed, format);
    const QDateTime now = QDateTime::currentDateTime();
    // secsTo(now) is how far the typed time lags behind now. 90 seconds behind gives 90 and asks;
    // exactly 60, or a time ahead (negative), passes. Text that does not parse also passes, with
    // no question.
    if (!time.isValid() || time.secsTo(now) <= kBehindLimitSeconds) return true;
    const QString text =
        Tr(kTimeBehindQuestionText).arg(time.toString(format), now.toString(format));
    // The question defaults to No; only a Yes answer lets the write go on.
    return ShowMessageBox(window(), host.Scale(), Tr(kCommonWarningText), text,
                          mkQuestion | mkDefaultNo) == mrYes;
}

void TTimePage::ShowData() {
    const TTimeData& data = host.Session().pages.time;
    CurrentTimeEdit->setText(data.currentTime);
    WorkingTimeEdit->setText(data.workingTime);
    cbTimeSync->setChecked(data.timeSync);
    TimeZoneEdit->setText(data.timeZone);
    LowerLimitEdit->setText(data.lowerLimit);
    UpperLimitEdit->setText(data.upperLimit);
    // The boxes first: ticking a daylight saving box fills its preset dates, which the data's
    // dates then replace.
    cbCurrentPCTime->setChecked(data.setPcClock);
    // Each setChecked fires toggled and so the exclusive handlers. If the data has both clock
    // flags set, checking cbCurrentTime clears cbCurrentPCTime; among the daylight saving boxes,
    // the box checked later in this order wins.
    cbCurrentTime->setChecked(data.setPageClock);
    cbDisableDS->setChecked(data.disableDs);
    cbAutoDS->setChecked(data.autoDs);
    cbSetDS->setChecked(data.setDs);
    DaylightBeginEdit->setText(data.daylightBegin);
    DaylightEndEdit->setText(data.daylightEnd);
}

void TTimePage::TakeData() {
    // Stores edit texts as typed, without parsing; the daylight saving dates may be the presets
    // that a box filled in.
    TTimeData& data = host.Session().pages.time;
    data.currentTime = CurrentTimeEdit->text();
    data.workingTime = WorkingTimeEdit->text();
    data.timeSync = cbTimeSync->isChecked();
    data.timeZone = TimeZoneEdit->text();
    data.lowerLimit = LowerLimitEdit->text();
    data.upperLimit = UpperLimitEdit->text();
    data.daylightBegin = DaylightBeginEdit->text();
    data.daylightEnd = DaylightEndEdit->text();
    data.setPcClock = cbCurrentPCTime->isChecked();
    data.setPageClock = cbCurrentTime->isChecked();
    data.disableDs = cbDisableDS->isChecked();
    data.autoDs = cbAutoDS->isChecked();
    data.setDs = cbSetDS->isChecked();
}

// Checking one clock box clears the other. Unchecking leaves the other as it is, so both may be
// off, but these handlers never leave both on.
void TTimePage::cbCurrentPCTimeClick() {
    if (cbCurrentPCTime->isChecked()) cbCurrentTime->setChecked(false);
}

void TTimePage::cbCurrentTimeClick() {
    if (cbCurrentTime->isChecked()) cbCurrentPCTime->setChecked(false);
}

// Checking clears the other two daylight saving boxes and writes fixed begin and end texts. The
// cleared boxes' handlers return at once because their box is now unchecked, so the calls do not
// loop.
void TTimePage::cbDisableDSClick() {
    if (!cbDisableDS->isChecked()) return;
    cbAutoDS->setChecked(false);
    cbSetDS->setChecked(false);
    DaylightBeginEdit->setText(QStringLiteral("25-03-2000 02:00:00"));
    DaylightEndEdit->setText(QStringLiteral("30-10-2100 03:00:00"));
}

// Same rule as cbDisableDSClick with its own preset texts; unchecking changes nothing.
void TTimePage::cbAutoDSClick() {
    if (!cbAutoDS->isChecked()) return;
    cbDisableDS->setChecked(false);
    cbSetDS->setChecked(false);
    DaylightBeginEdit->setText(QStringLiteral("00-00-2000 00:00:00"));
    DaylightEndEdit->setText(QStringLiteral("00-00-2000 00:00:00"));
}

// Clears the other two boxes but keeps the date fields, leaving begin and end for the user to
// enter.
void TTimePage::cbSetDSClick() {
    if (!cbSetDS->isChecked()) return;
    cbDisableDS->setChecked(false);
    cbAutoDS->setChecked(false);
}
