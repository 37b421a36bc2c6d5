/*
 * Builds the counters page as a grid of edits bound to counter fields and moves their texts to and
 * from host.Session().pages.counters. The Write path takes the data, lets EncodeCounters fill the
 * configuration image, and shows the data back. It starts OpSetCounters only when the returned
 * flags are non-zero. Each mirror method takes the page, copies counter 1's values through the
 * free function of the same name, shows the result and disables counter 2's matching edits. Typing
 * in either counter recomputes the difference shown beside them.
 */
#include "views/config/CountersPage.h"

#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/PageWidgets.h"
#include "views/config/PageWrite.h"
#include "widgets/FieldWidth.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCountersPage::TCountersPage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    setObjectName(QStringLiteral("CountersTabSheet"));
    auto* layout = new QVBoxLayout(this);
    CountersPanel = new QWidget(this);
    CountersPanel->setObjectName(QStringLiteral("CountersPanel"));
    auto* grid = new QGridLayout(CountersPanel);
    // Every numeric edit on this page is built through this lambda, so each one gets
    // SetDigitsOnly.
    const auto digits = [&](const char* name) {
        QLineEdit* edit = MakeEdit(CountersPanel, name);
        SetDigitsOnly(edit);
        return edit;
    };
    const auto fixedLabel = [&](const char* text) {
        return new QLabel(QString::fromUtf8(text), CountersPanel);
    };

    // Columns: heading, counter 1, "*"/"/"-separated weight parts, counter 2.
    CountersLabel = new QLabel(CountersPanel);
    WithoutWeightLabel = new QLabel(CountersPanel);
    // The two headings are stacked with zero spacing so they share the single cell at row 0,
    // column 0.
    auto* headings = new QVBoxLayout;
    headings->setSpacing(0);
    headings->addWidget(CountersLabel);
    headings->addWidget(WithoutWeightLabel);
    grid->addLayout(headings, 0, 0);
    Counter1Edit = digits("Counter1Edit");
    Counter2Edit = digits("Counter2Edit");
    grid->addWidget(Counter1Edit, 0, 1);
    grid->addWidget(Counter2Edit, 0, 2);
    // The difference edit is built with MakeEdit's third argument set to true, the argument
    // DevicePage passes as readOnly, so only a read or CounterTyped fills it.
    DifferenceLabel = new QLabel(QStringLiteral("Δ:"), CountersPanel);
    DifferenceEdit = MakeEdit(CountersPanel, "DifferenceEdit", true);
    grid->addWidget(DifferenceLabel, 0, 3);
    grid->addWidget(DifferenceEdit, 0, 4);
    // Room for the widest difference (ten digits, one to spare for the steps' rounding) however
    // narrow the window leaves the page: its column has nothing else to widen it.
    DifferenceEdit->setMinimumWidth(
        EditWidthForText(DifferenceEdit, QStringLiteral("44294967295")));

    MaxCounterLabel = new QLabel(CountersPanel);
    MaxCounter1Edit = digits("MaxCounter1Edit");
    MaxCounter2Edit = digits("MaxCounter2Edit");
    grid->addWidget(MaxCounterLabel, 1, 0);
    grid->addWidget(MaxCounter1Edit, 1, 1);
    grid->addWidget(MaxCounter2Edit, 1, 2);

    PulseWeightLabel = new QLabel(CountersPanel);
    grid->addWidget(PulseWeightLabel, 2, 0);
    // Lays out one counter's weight as "* multiplier / divider" in row 2; column 1 holds counter
    // 1's weight and column 2 holds counter 2's.
    const auto weight = [&](QLineEdit*& mul, const char* mulName, QLineEdit*& div,
                            const char* divName, int column) {
        mul = digits(mulName);
        div = digits(divName);
        auto* row = new QHBoxLayout;
        row->addWidget(fixedLabel("*"));
        row->addWidget(mul);
        row->addWidget(fixedLabel("/"));
        row->addWidget(div);
        grid->addLayout(row, 2, column);
    };
    weight(Pulse1WeightMulEdit, "Pulse1WeightMulEdit", Pulse1WeightDivEdit, "Pulse1WeightDivEdit",
           1);
    weight(Pulse2WeightMulEdit, "Pulse2WeightMulEdit", Pulse2WeightDivEdit, "Pulse2WeightDivEdit",
           2);

    cbCounters = new QCheckBox(CountersPanel);
    cbCounters->setObjectName(QStringLiteral("cbCounters"));
    grid->addWidget(cbCounters, 3, 1);
    // Empty column 5 takes all spare width, so the edits keep their natural widths on the left.
    grid->setColumnStretch(5, 1);

    layout->addWidget(CountersPanel);
    // The stretch pushes the write bar to the bottom of the page.
    layout->addStretch(1);
    CountersBtn = AddWriteBar(layout, this, CountersBtnPanel, "CountersBtn");
    // Binding marks each control with its TField, so BoundControls can find it later by field.
    BindFields({
        {Pulse1WeightMulEdit, TField::Weight1Multiplier},
        {Pulse1WeightDivEdit, TField::Weight1Divider},
        {Pulse2WeightMulEdit, TField::Weight2Multiplier},
        {Pulse2WeightDivEdit, TField::Weight2Divider},
        {DifferenceEdit, TField::CounterDifference},
        {Counter1Edit, TField::Counter1},
        {Counter2Edit, TField::Counter2},
        {MaxCounter1Edit, TField::CounterMax1},
        {MaxCounter2Edit, TField::CounterMax2},
        {cbCounters, TField::CountersSet},
    });
    // The button passes true, which checks for refusal and starts the operation; a call with false
    // only encodes and shows the data back.
    connect(CountersBtn, &QPushButton::clicked, this, [this] { CountersBtnClick(true); });
    // The difference a read showed no longer holds once a counter is typed anew; the module
    // keeps counter 1 minus counter 2 (32-bit) for what a write sends.
    for (QLineEdit* counter : {Counter1Edit, Counter2Edit})
        connect(counter, &QLineEdit::textEdited, this, [this] { CounterTyped(); });
    // The captions are set last, once every control that ApplyTexts touches exists.
    ApplyTexts();
}

void TCountersPage::CounterTyped() {
    bool ok1 = false;
    bool ok2 = false;
    const uint32_t counter1 = Counter1Edit->text().toUInt(&ok1);
    const uint32_t counter2 = Counter2Edit->text().toUInt(&ok2);
    // The subtraction is unsigned 32-bit and wraps: counter 1 = 5 and counter 2 = 7 give
    // 4294967294. Empty text, a sign or a value above 4294967295 makes toUInt fail, which leaves
    // the difference empty.
    DifferenceEdit->setText(ok1 && ok2 ? QString::number(uint32_t(counter1 - counter2))
                                       : QString());
}

void TCountersPage::ApplyTexts() {
    CountersLabel->setText(TrColon(kMainFormCountersLabelCaption));
    WithoutWeightLabel->setText(TrColon(kMainFormWithoutWeightLabelCaption));
    MaxCounterLabel->setText(TrColon(kMainFormMaxCounterLabelCaption));
    PulseWeightLabel->setText(TrColon(kMainFormPulseWeightLabelCaption));
    cbCounters->setText(Tr(kMainFormCountersCheckCaption));
    CountersBtn->setText(Tr(kMainFormCountersBtnCaption));
    CountersBtn->setToolTip(Tr(kMainFormCountersBtnHint));
}

void TCountersPage::CountersBtnClick(bool withSender) {
    // The controls are taken first so the encoder sees what is typed, not the data from the last
    // read.
    TakeData();
    // Only the Write path asks RefusedOnPage; a call without a sender encodes whatever the page
    // holds.
    if (withSender && RefusedOnPage(host, TPage::Counters)) return;
    const uint32_t flags = EncodeCounters(host.Session().pages.counters, host.Session().config);
    // The data is shown back even without a sender, so callers that only encode also get their
    // edits refreshed.
    ShowData();
    if (!withSender) return;
    // Zero flags start nothing: the notice names cbCounters' caption as the thing to check.
    if (flags != 0)
        host.RunOperation(OpSetCounters);
    else
        host.ShowNotice(NothingToWriteText(cbCounters->text()));
}

void TCountersPage::ShowData() {
    const TCountersData& data = host.Session().pages.counters;
    // setText does not emit textEdited, so showing the counters does not run CounterTyped, and the
    // difference shown stays data.difference.
    Counter1Edit->setText(data.counter1);
    Counter2Edit->setText(data.counter2);
    DifferenceEdit->setText(data.difference);
    MaxCounter1Edit->setText(data.max1);
    MaxCounter2Edit->setText(data.max2);
    Pulse1WeightMulEdit->setText(data.weight1Multiplier);
    Pulse1WeightDivEdit->setText(data.weight1Divider);
    Pulse2WeightMulEdit->setText(data.weight2Multiplier);
    Pulse2WeightDivEdit->setText(data.weight2Divider);
    cbCounters->setChecked(data.set);
}

void TCountersPage::TakeData() {
    TCountersData& data = host.Session().pages.counters;
    // The difference is taken as shown, either from a read or as recomputed by CounterTyped.
    data.counter1 = Counter1Edit->text();
    data.counter2 = Counter2Edit->text();
    data.difference = DifferenceEdit->text();
    data.max1 = MaxCounter1Edit->text();
    data.max2 = MaxCounter2Edit->text();
    data.weight1Multiplier = Pulse1WeightMulEdit->text();
    data.weight1Divider = Pulse1WeightDivEdit->text();
    data.weight2Multiplier = Pulse2WeightMulEdit->text();
    data.weight2Divider = Pulse2WeightDivEdit->text();
    data.set = cbCounters->isChecked();
}

void TCountersPage::MirrorCounter1() {
    // Each of the two calls takes and shows the page by itself, so the data makes two round trips.
    MirrorMax1();
    MirrorWeight1();
}

void TCountersPage::MirrorMax1() {
    // Taking first means that counter 1 values typed but not yet taken are the ones copied.
    TakeData();
    ::MirrorMax1(host.Session().pages.counters);
    ShowData();
    // Disabled after ShowData; ShowConfigStep's step 41 enables it again.
    MaxCounter2Edit->setEnabled(false);
}

void TCountersPage::MirrorWeight1() {
    TakeData();
    ::MirrorWeight1(host.Session().pages.counters);
    ShowData();
    // ShowConfigStep's step 42 enables both weight edits again.
    Pulse2WeightMulEdit->setEnabled(false);
    Pulse2WeightDivEdit->setEnabled(false);
}
