/*
 * Builds the Timeouts page from one table of rows, each tying a sensor timing item number to its
 * field, its edit and label members, its object name, its texts, its visibility and its digit
 * limit. The constructor walks the table to create, bind and lay out the controls, and ApplyTexts
 * walks it again for captions and hints. ShowData and TakeData copy between the page data's timing
 * array and the edits, reaching each edit by item number through EditOfItem. The Write button
 * takes the edits, encodes them into the configuration image and starts the write operation.
 */
#include "views/config/TimeoutsPage.h"
#include "views/config/FieldBinding.h"

#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "views/config/PageHost.h"
#include "views/config/PageWidgets.h"
#include "views/config/PageWrite.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row of the page; edit and label are pointers to members, so the one table can both fill the
// page's named fields and reach them again later.
struct TTimingRow {
    int item;
    TField field;
    QLineEdit* TTimeoutsPage::*edit;
    QLabel* TTimeoutsPage::*label;
    const char* name;
    const TextDef& caption;
    const TextDef& hint;
    bool visible;
    int maxLength;
};

// In the order the page lays them out.
const TTimingRow kRows[] = {
    {1, TField::Timing1, &TTimeoutsPage::PollingPeriodEdit, &TTimeoutsPage::PollingPeriodLabel,
     "PollingPeriodEdit", kMainFormPollingPeriodLabelCaption, kMainFormPollingPeriodEditHint, false,
     5},
    {2, TField::Timing2, &TTimeoutsPage::LightingTimeEdit, &TTimeoutsPage::LightingTimeLabel,
     "LightingTimeEdit", kMainFormLightingTimeLabelCaption, kMainFormLightingTimeEditHint, false,
     5},
    {3, TField::Timing3, &TTimeoutsPage::DelayBeforeEdit, &TTimeoutsPage::DelayBeforeLabel,
     "DelayBeforeEdit", kMainFormDelayBeforeLabelCaption, kMainFormDelayBeforeEditHint, false, 5},
    {4, TField::Timing4, &TTimeoutsPage::DelayBetweenEdit, &TTimeoutsPage::DelayBetweenLabel,
     "DelayBetweenEdit", kMainFormDelayBetweenLabelCaption, kMainFormDelayBetweenEditHint, false,
     5},
    {5, TField::Timing5, &TTimeoutsPage::ActivationTimeoutEdit,
     &TTimeoutsPage::ActivationTimeoutLabel, "ActivationTimeoutEdit",
     kMainFormActivationTimeoutLabelCaption, kMainFormActivationTimeoutEditHint, false, 5},
    {6, TField::Timing6, &TTimeoutsPage::DeactivationTimeoutEdit,
     &TTimeoutsPage::DeactivationTimeoutLabel, "DeactivationTimeoutEdit",
     kMainFormDeactivationTimeoutLabelCaption, kMainFormDeactivationTimeoutEditHint, false, 5},
    {7, TField::Timing7, &TTimeoutsPage::OptoOnTimeoutEdit, &TTimeoutsPage::OptoOnTimeoutLabel,
     "OptoOnTimeoutEdit", kMainFormOptoOnTimeoutLabelCaption, kMainFormOptoOnTimeoutEditHint, true,
     5},
    {8, TField::Timing8, &TTimeoutsPage::OptoOffTimeoutEdit, &TTimeoutsPage::OptoOffTimeoutLabel,
     "OptoOffTimeoutEdit", kMainFormOptoOffTimeoutLabelCaption, kMainFormOptoOffTimeoutEditHint,
     true, 5},
    {10, TField::Timing10, &TTimeoutsPage::DeactivatedPollingPeriodEdit,
     &TTimeoutsPage::DeactivatedPollingPeriodLabel, "DeactivatedPollingPeriodEdit",
     kMainFormDeactivatedPollingPeriodLabelCaption, kMainFormDeactivatedPollingPeriodEditHint,
     false, 5},
    {11, TField::Timing11, &TTimeoutsPage::NoiseFilterEdit, &TTimeoutsPage::NoiseFilterLabel,
     "NoiseFilterEdit", kMainFormNoiseFilterLabelCaption, kMainFormNoiseFilterEditHint, true, 4},
};

// Linear search over the table; a number with no row, such as 9, gives null.
const TTimingRow* RowOfItem(int k) {
    for (const TTimingRow& row : kRows)
        if (row.item == k) return &row;
    return nullptr;
}

} // namespace

TTimeoutsPage::TTimeoutsPage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    setObjectName(QStringLiteral("TimeoutsTabSheet"));
    auto* layout = new QVBoxLayout(this);
    TimeoutsPanel = new QWidget(this);
    TimeoutsPanel->setObjectName(QStringLiteral("TimeoutsPanel"));
    auto* grid = new QGridLayout(TimeoutsPanel);
    int line = 0;
    for (const TTimingRow& row : kRows) {
        auto* label = new QLabel(TimeoutsPanel);
        QLineEdit* edit = MakeEdit(TimeoutsPanel, row.name);
        SetDigitsOnly(edit, row.maxLength);
        // Stored before ApplyTexts runs at the end of the constructor, since it reaches the
        // controls only through these members.
        this->*row.label = label;
        this->*row.edit = edit;
        BindFields({{edit, row.field}});
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        ++line;
        // Hidden items keep their values through reads and writes all the same.
        label->setVisible(row.visible);
        edit->setVisible(row.visible);
    }
    // The empty third column takes all spare width, so labels and edits keep their natural widths
    // on the left.
    grid->setColumnStretch(2, 1);

    layout->addWidget(TimeoutsPanel);
    // Keeps the panel at the top and pushes the write bar down to the bottom.
    layout->addStretch(1);
    TimeoutsBtn = AddWriteBar(layout, this, TimeoutsBtnPanel, "TimeoutsBtn");
    connect(TimeoutsBtn, &QPushButton::clicked, this, [this] { TimeoutsBtnClick(true); });
    // Last, because it also sets the texts of TimeoutsBtn, which exists only after AddWriteBar.
    ApplyTexts();
}

void TTimeoutsPage::ApplyTexts() {
    for (const TTimingRow& row : kRows) {
        (this->*row.label)->setText(TrColon(row.caption));
        (this->*row.edit)->setToolTip(Tr(row.hint));
    }
    TimeoutsBtn->setText(Tr(kMainFormTimeoutsBtnCaption));
    TimeoutsBtn->setToolTip(Tr(kMainFormTimeoutsBtnHint));
}

void TTimeoutsPage::TimeoutsBtnClick(bool withSender) {
    // Taken first, so that both the refusal check and the encoding see what is typed; a refusal
    // returns with the typed values already in the page data but before anything is encoded or
    // written.
    TakeData();
    if (withSender && RefusedOnPage(host, TPage::Timeouts)) return;
    EncodeTimeouts(host.Session().pages.timeouts, host.Session().config);
    // Shows the values back as the encoding left them in the page data.
    ShowData();
    if (withSender) host.RunOperation(OpSetTimeouts);
}

void TTimeoutsPage::ShowData() {
    const TTimeoutsData& data = host.Session().pages.timeouts;
    // Position i pairs timing[i] with kSensorTimingItems[i], not with the item number; each item
    // listed there needs a row in kRows, because the edit EditOfItem returns is used here without
    // a null check.
    for (std::size_t i = 0; i < kSensorTimingItems.size(); ++i)
        EditOfItem(kSensorTimingItems[i])->setText(data.timing[i]);
}

void TTimeoutsPage::TakeData() {
    TTimeoutsData& data = host.Session().pages.timeouts;
    for (std::size_t i = 0; i < kSensorTimingItems.size(); ++i)
        data.timing[i] = EditOfItem(kSensorTimingItems[i])->text();
}

QLineEdit* TTimeoutsPage::EditOfItem(int k) const {
    const TTimingRow* row = RowOfItem(k);
    return row ? this->*row->edit : nullptr;
}
