/*
 * Builds the battery page's two rows of capacity and charge controls and two boxes of which at
 * most one stays ticked. It binds each control to its field and moves values between the controls
 * and the session's battery page data. TakeData copies the controls into
 * `host.Session().pages.battery` and ShowData copies them back. BatteryBtnClick runs TakeData,
 * encodes the data with the session configuration and shows it again; when asked for a sender it
 * then either starts OpSetBattery or shows a notice that nothing is to be written. The constructor
 * calls ApplyTexts once, after every control exists.
 */
#include "views/config/BatteryPage.h"

#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/PageWidgets.h"
#include "views/config/PageWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An editable list of preset capacities that starts at the field's own text. NoInsert keeps typed
// values out of the list, while currentText still returns them.
QComboBox* MakeCapacityCombo(QWidget* parent, const char* name, TField field) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(
        {QStringLiteral("1200000"), QStringLiteral("17000000"), QStringLiteral("6000000")});
    combo->setCurrentText(FieldStartText(field));
    return combo;
}

} // namespace

TBatteryPage::TBatteryPage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    setObjectName(QStringLiteral("BatteryTabSheet"));
    auto* layout = new QVBoxLayout(this);
    BatteryPanel = new QWidget(this);
    BatteryPanel->setObjectName(QStringLiteral("BatteryPanel"));
    auto* grid = new QGridLayout(BatteryPanel);

    // Creates one battery row across columns 0 to 4. The pointer-reference parameters let one
    // lambda fill the members of either battery. The charge edit accepts digits only.
    const auto addRow = [&](int row, QLabel*& label, QLabel*& maxLabel, QComboBox*& maxEdit,
                            const char* maxName, TField maxField, QLabel*& curLabel,
                            QLineEdit*& curEdit, const char* curName) {
        label = new QLabel(BatteryPanel);
        maxLabel = new QLabel(BatteryPanel);
        maxEdit = MakeCapacityCombo(BatteryPanel, maxName, maxField);
        curLabel = new QLabel(BatteryPanel);
        curEdit = MakeEdit(BatteryPanel, curName);
        SetDigitsOnly(curEdit);
        grid->addWidget(label, row, 0);
        grid->addWidget(maxLabel, row, 1);
        grid->addWidget(maxEdit, row, 2);
        grid->addWidget(curLabel, row, 3);
        grid->addWidget(curEdit, row, 4);
    };
    addRow(0, Battery1Label, Battery1MaxLabel, Battery1MaxEdit, "Battery1MaxEdit",
           TField::BatteryMax1, Battery1CurLabel, Battery1CurEdit, "Battery1CurEdit");
    addRow(1, Battery2Label, Battery2MaxLabel, Battery2MaxEdit, "Battery2MaxEdit",
           TField::BatteryMax2, Battery2CurLabel, Battery2CurEdit, "Battery2CurEdit");

    cbBattery = new QCheckBox(BatteryPanel);
    cbBattery->setObjectName(QStringLiteral("cbBattery"));
    cbBatteryNew = new QCheckBox(BatteryPanel);
    cbBatteryNew->setObjectName(QStringLiteral("cbBatteryNew"));
    grid->addWidget(cbBattery, 2, 2);
    grid->addWidget(cbBatteryNew, 3, 2);
    // Column 5 takes the spare width, so the five used columns keep their natural size.
    grid->setColumnStretch(5, 1);

    layout->addWidget(BatteryPanel);
    layout->addStretch(1);
    BatteryBtn = AddWriteBar(layout, this, BatteryBtnPanel, "BatteryBtn");

    // Each binding pairs a control with its field. BoundControls reads these pairs back when a
    // control has to be found by configuration key.
    BindFields({
        {Battery1MaxEdit, TField::BatteryMax1},
        {Battery1CurEdit, TField::BatteryCurrent1},
        {Battery2MaxEdit, TField::BatteryMax2},
        {Battery2CurEdit, TField::BatteryCurrent2},
        {cbBattery, TField::BatterySet},
        {cbBatteryNew, TField::BatteryReplaced},
    });

    // Qt also emits toggled when setChecked changes the state in code, so ShowData and the
    // handlers' own unticking pass through these handlers too.
    connect(cbBattery, &QCheckBox::toggled, this, [this](bool) { cbBatteryClick(); });
    connect(cbBatteryNew, &QCheckBox::toggled, this, [this](bool) { cbBatteryNewClick(); });
    connect(BatteryBtn, &QPushButton::clicked, this, [this] { BatteryBtnClick(true); });
    ApplyTexts();
}

void TBatteryPage::ApplyTexts() {
    Battery1Label->setText(TrColon(kMainFormBattery1LabelCaption));
    Battery2Label->setText(TrColon(kMainFormBattery2LabelCaption));
    for (QLabel* label : {Battery1MaxLabel, Battery2MaxLabel})
        label->setText(Tr(kMainFormBatteryMaxLabelCaption));
    for (QLabel* label : {Battery1CurLabel, Battery2CurLabel})
        label->setText(Tr(kMainFormBatteryCurLabelCaption));
    Battery1MaxEdit->setToolTip(Tr(kMainFormBatteryMaxEditHint));
    Battery2MaxEdit->setToolTip(Tr(kMainFormBatteryMaxEditHint));
    Battery1CurEdit->setToolTip(Tr(kMainFormBatteryCurEditHint));
    Battery2CurEdit->setToolTip(Tr(kMainFormBatteryCurEditHint));
    cbBattery->setText(Tr(kMainFormBatteryCheckCaption));
    cbBatteryNew->setText(Tr(kMainFormBatteryNewCheckCaption));
    BatteryBtn->setText(Tr(kMainFormBatteryBtnCaption));
    BatteryBtn->setToolTip(Tr(kMainFormBatteryBtnHint));
}

// Without a sender the page is only taken, encoded and shown again: there is no refusal check, no
// operation and no notice. With a sender, a refusal for the battery page returns before anything
// is encoded.
void TBatteryPage::BatteryBtnClick(bool withSender) {
    TakeData();
    if (withSender && RefusedOnPage(host, TPage::Battery)) return;
    // Encoding reads the page data and the session configuration, and flags is zero when nothing
    // is flagged for writing. ShowData then puts the page data back into the controls as encoding
    // left it.
    const uint32_t flags = EncodeBattery(host.Session().pages.battery, host.Session().config);
    ShowData();
    if (!withSender) return;
    // When flags is 0, the notice names the first box's caption instead of starting the operation.
    if (flags != 0)
        host.RunOperation(OpSetBattery);
    else
        host.ShowNotice(NothingToWriteText(cbBattery->text()));
}

void TBatteryPage::ShowData() {
    const TBatteryData& data = host.Session().pages.battery;
    Battery1MaxEdit->setCurrentText(data.battery1Max);
    Battery1CurEdit->setText(data.battery1Current);
    Battery2MaxEdit->setCurrentText(data.battery2Max);
    Battery2CurEdit->setText(data.battery2Current);
    // Ticking one box unticks the other: set them in the order a user would.
    cbBattery->setChecked(data.set);
    // Example: with set and replaced both true, cbBattery is ticked first, then ticking
    // cbBatteryNew unticks it. Only replaced is left shown.
    cbBatteryNew->setChecked(data.replaced);
}

void TBatteryPage::TakeData() {
    TBatteryData& data = host.Session().pages.battery;
    // currentText gives typed capacities as well as chosen presets.
    data.battery1Max = Battery1MaxEdit->currentText();
    data.battery1Current = Battery1CurEdit->text();
    data.battery2Max = Battery2MaxEdit->currentText();
    data.battery2Current = Battery2CurEdit->text();
    data.set = cbBattery->isChecked();
    data.replaced = cbBatteryNew->isChecked();
}

// Unticking the other box fires its toggled handler. That handler does nothing when its box is
// unticked, so the two handlers do not loop.
void TBatteryPage::cbBatteryClick() {
    if (cbBattery->isChecked()) cbBatteryNew->setChecked(false);
}

void TBatteryPage::cbBatteryNewClick() {
    if (cbBatteryNew->isChecked()) cbBattery->setChecked(false);
}
