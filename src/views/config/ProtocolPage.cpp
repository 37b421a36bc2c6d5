/*
 * Builds the protocol page as two group boxes side by side, settings and timeouts, over a bar with
 * a bold Write button at the right. Each data-carrying control is paired with a TField through
 * BindFields. ShowData and TakeData copy values between the controls and
 * host.Session().pages.protocol: check boxes as bools, lists as indices, edits as raw text. A
 * write takes the data, passes the page refusal check, encodes it with EncodeProtocol and reshows
 * it, and starts OpSetProtocol only when the encoding held and a sender asked. ApplyTexts
 * re-translates captions and refills the cipher and period lists without losing their selection.
 */
#include "views/config/ProtocolPage.h"

#include "core/session/ConfigTexts.h"
#include "core/session/ModuleSession.h"
#include "core/text/CommonTexts.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/PageWrite.h"
#include "widgets/ModuleTextValidator.h"
#include "widgets/TypingForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Caption for a check box or label in column 0: the translated text followed by a colon.
QString Colon(const TextDef& def) {
    return Tr(def) + u':';
}

// An edit and a list start empty: the page shows its data once built.
QLineEdit* MakeEdit(QWidget* parent, int maxLength, bool digitsOnly) {
    // The length limit binds typing only, as the validator does; texts set by the program (a
    // value read from the module) are shown whole.
    auto* edit = new QLineEdit(parent);
    // Digit fields get a typing validator parented to the edit, so it is deleted with the edit;
    // other fields go through LimitToModuleText with the same length.
    if (digitsOnly) {
        edit->setValidator(new TTypingValidator(IsDigits, maxLength, edit));
    } else {
        LimitToModuleText(edit, maxLength);
    }
    return edit;
}

// The first item added to an empty combo box becomes current, so a new list shows index 0 until
// ShowData sets the stored index.
QComboBox* MakeList(QWidget* parent, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

} // namespace

// The group builders must run before BindFields and the layout calls, because these read the
// control pointers the builders fill; until then every pointer is null.
TProtocolPage::TProtocolPage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProtocolPanel = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(ProtocolPanel);
    BuildSettingGroup();
    BuildTimeoutGroup();
    // Pairs each control that carries data with its TField; labels, group boxes and the button are
    // not listed.
    BindFields({
        {cbManufacturer, TField::ProtocolManufacturerOn},
        {ManufacturerEdit, TField::ProtocolManufacturer},
        {cbDevice, TField::ProtocolDeviceOn},
        {DeviceCodeComboBox, TField::ProtocolDeviceCode},
        {cbSerialNumber, TField::ProtocolSerialNumberOn},
        {cbUseSerialNumber, TField::ProtocolUseSerialNumber},
        {SerialNumberEdit, TField::ProtocolSerialNumber},
        {cbNetAddr, TField::ProtocolNetAddressOn},
        {cbUseNetAddr, TField::ProtocolUseNetAddress},
        {NetAddrEdit, TField::ProtocolNetAddress},
        {cbPassword, TField::ProtocolAccessCodeOn},
        {PasswordEdit, TField::ProtocolAccessCode},
        {cbCipher, TField::ProtocolCipherOn},
        {CipherComboBox, TField::ProtocolCipherType},
        {CipherKeyEdit, TField::ProtocolCipherKey},
        {cbWaitCommand, TField::ProtocolWaitCommand},
        {cbFullDataSend, TField::ProtocolFullDataSend},
        {ScramblingComboBox, TField::ProtocolScrambling},
        {AvoidComboBox, TField::ProtocolAvoid},
        {OperatorCodeEdit, TField::ProtocolOperatorCode},
        {OperatorAPNEdit, TField::ProtocolApn},
        {ClientPortEdit, TField::ProtocolClientPort},
        {ServerTypeComboBox, TField::ProtocolServerType},
        {ServerAddressEdit, TField::ProtocolServerAddress},
        {ServerPortEdit, TField::ProtocolServerPort},
        {PeriodComboBox, TField::ProtocolPeriod},
        {PlusHourEdit, TField::ProtocolPlusHour},
        {PlusMinEdit, TField::ProtocolPlusMin},
        {RandomTimeoutEdit, TField::ProtocolRandomTimeout},
        {ErrorTimeoutEdit, TField::ProtocolErrorTimeout},
        {ErrorNumberEdit, TField::ProtocolErrorNumber},
        {WaitCommandTimeoutEdit, TField::ProtocolWaitCommandTimeout},
        {cbRepeateSend, TField::ProtocolRepeatSend},
        {RepeateCountEdit, TField::ProtocolRepeatCount},
        {RepeateTimeoutEdit, TField::ProtocolRepeatTimeout},
        {ModuleRxTimeoutEdit, TField::ProtocolModuleRxTimeout},
        {ModuleAnswerTimeoutEdit, TField::ProtocolModuleAnswerTimeout},
        {RepeateATEdit, TField::ProtocolRepeatAt},
        {NetworkTimeoutEdit, TField::ProtocolNetworkTimeout},
        {SendTimeoutEdit, TField::ProtocolSendTimeout},
    });
    // Equal stretch gives each group half the width; AlignTop keeps the shorter group at its
    // natural height instead of spreading its rows.
    panelLayout->addWidget(SettingGroupBox, 1, Qt::AlignTop);
    panelLayout->addWidget(TimeoutGroupBox, 1, Qt::AlignTop);
    // Stretch 1 hands spare height to the panel, so the button bar keeps its own height at the
    // bottom.
    layout->addWidget(ProtocolPanel, 1);

    ProtocolBtnPanel = new QWidget(this);
    auto* bar = new QHBoxLayout(ProtocolBtnPanel);
    ProtocolBtn = new QPushButton(ProtocolBtnPanel);
    // The button's own font is copied and only the weight is changed, so size and family still
    // follow the style.
    QFont bold = ProtocolBtn->font();
    bold.setBold(true);
    ProtocolBtn->setFont(bold);
    // The stretch ahead of the button pushes it to the right edge of the bar.
    bar->addStretch(1);
    bar->addWidget(ProtocolBtn);
    layout->addWidget(ProtocolBtnPanel);
    // The button passes true, so only this path runs the refusal check and starts the write; a
    // call with false only encodes and reshows the page.
    connect(ProtocolBtn, &QPushButton::clicked, this, [this] { ProtocolBtnClick(true); });

    // The period list is created empty in BuildTimeoutGroup and must be filled before ShowData, or
    // setCurrentIndex(d.period) would find no entry to select.
    BuildPeriodItems();
    ShowData();
}

void TProtocolPage::BuildSettingGroup() {
    SettingGroupBox = new QGroupBox(ProtocolPanel);
    QWidget* g = SettingGroupBox;
    auto* grid = new QGridLayout(SettingGroupBox);

    cbManufacturer = new QCheckBox(g);
    ManufacturerEdit = MakeEdit(g, 4, false);
    cbDevice = new QCheckBox(g);
    // The device code, cipher and server type lists each hold a single entry, so their index is 0
    // once data is shown; the data stores the index, not the text.
    DeviceCodeComboBox = MakeList(g, {QStringLiteral("KVT_NBIOT (0x0505)")});
    cbSerialNumber = new QCheckBox(g);
    SerialNumberEdit = MakeEdit(g, 10, false);
    cbUseSerialNumber = new QCheckBox(g);
    cbNetAddr = new QCheckBox(g);
    NetAddrEdit = MakeEdit(g, 5, true);
    cbUseNetAddr = new QCheckBox(g);
    cbPassword = new QCheckBox(g);
    PasswordEdit = MakeEdit(g, 16, false);
    // The access code and cipher key are masked while typed; TakeData still reads their plain
    // text.
    PasswordEdit->setEchoMode(QLineEdit::Password);
    cbCipher = new QCheckBox(g);
    CipherComboBox = MakeList(g, {Tr(cfgtext::kCipherComboBoxItem0)});
    CipherKeyLabel = new QLabel(g);
    CipherKeyEdit = MakeEdit(g, 32, false);
    CipherKeyEdit->setEchoMode(QLineEdit::Password);
    cbFullDataSend = new QCheckBox(g);
    ScramblingLabel = new QLabel(g);
    // False is at index 0 and true at index 1, so the stored int doubles as the flag; ApplyTexts
    // depends on this order when it renames the items in place.
    ScramblingComboBox = MakeList(g, {Tr(kCommonFalseText), Tr(kCommonTrueText)});
    AvoidLabel = new QLabel(g);
    AvoidComboBox = MakeList(g, {Tr(kCommonFalseText), Tr(kCommonTrueText)});
    OperatorCodeLabel = new QLabel(g);
    OperatorCodeEdit = MakeEdit(g, 6, false);
    OperatorAPNLabel = new QLabel(g);
    OperatorAPNEdit = MakeEdit(g, 99, false);
    ServerTypeLabel = new QLabel(g);
    ServerTypeComboBox = MakeList(g, {QStringLiteral("UDP")});
    ClientPortLabel = new QLabel(g);
    ClientPortEdit = MakeEdit(g, 5, true);
    ServerAddressLabel = new QLabel(g);
    ServerAddressEdit = MakeEdit(g, 0, false);
    ServerPortLabel = new QLabel(g);
    ServerPortEdit = MakeEdit(g, 5, true);

    // Each pair is placed in column 0 and then column 1, with row++ on the second call, so the row
    // advances only after the pair is placed.
    int row = 0;
    grid->addWidget(cbManufacturer, row, 0);
    grid->addWidget(ManufacturerEdit, row++, 1);
    grid->addWidget(cbDevice, row, 0);
    grid->addWidget(DeviceCodeComboBox, row++, 1);
    // Each "Use in the configuration" box under its edit: beside it, the page needed more than
    // a 1024-pixel screen's width in Russian.
    grid->addWidget(cbSerialNumber, row, 0);
    grid->addWidget(SerialNumberEdit, row++, 1);
    grid->addWidget(cbUseSerialNumber, row++, 1);
    grid->addWidget(cbNetAddr, row, 0);
    grid->addWidget(NetAddrEdit, row++, 1);
    grid->addWidget(cbUseNetAddr, row++, 1);
    grid->addWidget(cbPassword, row, 0);
    grid->addWidget(PasswordEdit, row++, 1);
    grid->addWidget(cbCipher, row, 0);
    grid->addWidget(CipherComboBox, row++, 1);
    grid->addWidget(CipherKeyLabel, row, 0);
    grid->addWidget(CipherKeyEdit, row++, 1);
    // Full data send has no field beside it, so it spans both columns.
    grid->addWidget(cbFullDataSend, row++, 0, 1, 2);
    grid->addWidget(ScramblingLabel, row, 0);
    grid->addWidget(ScramblingComboBox, row++, 1);
    grid->addWidget(AvoidLabel, row, 0);
    grid->addWidget(AvoidComboBox, row++, 1);
    grid->addWidget(OperatorCodeLabel, row, 0);
    grid->addWidget(OperatorCodeEdit, row++, 1);
    grid->addWidget(OperatorAPNLabel, row, 0);
    grid->addWidget(OperatorAPNEdit, row++, 1);
    grid->addWidget(ServerTypeLabel, row, 0);
    grid->addWidget(ServerTypeComboBox, row++, 1);
    grid->addWidget(ClientPortLabel, row, 0);
    grid->addWidget(ClientPortEdit, row++, 1);
    grid->addWidget(ServerAddressLabel, row, 0);
    grid->addWidget(ServerAddressEdit, row++, 1);
    grid->addWidget(ServerPortLabel, row, 0);
    grid->addWidget(ServerPortEdit, row++, 1);

    // activated fires only on a user's choice, not on setCurrentIndex, so ShowData restoring the
    // device code never emits DeviceCodeChanged.
    connect(DeviceCodeComboBox, &QComboBox::activated, this,
            [this] { DeviceCodeComboBoxChange(); });
}

// Uses the same two-column scheme as the settings group, with the hour and minute shift sharing
// one cell.
void TProtocolPage::BuildTimeoutGroup() {
    TimeoutGroupBox = new QGroupBox(ProtocolPanel);
    QWidget* g = TimeoutGroupBox;
    auto* grid = new QGridLayout(TimeoutGroupBox);

    PeriodLabel = new QLabel(g);
    // Created empty: BuildPeriodItems fills it, both from the constructor and again on each
    // ApplyTexts.
    PeriodComboBox = new QComboBox(g);
    PlusHourMinLabel = new QLabel(g);
    PlusHourEdit = MakeEdit(g, 2, true);
    HourLabel = new QLabel(g);
    PlusMinEdit = MakeEdit(g, 2, true);
    MinLabel = new QLabel(g);
    RandomTimeoutLabel = new QLabel(g);
    RandomTimeoutEdit = MakeEdit(g, 5, true);
    ErrorTimeoutLabel = new QLabel(g);
    ErrorTimeoutEdit = MakeEdit(g, 5, true);
    ErrorNumberLabel = new QLabel(g);
    ErrorNumberEdit = MakeEdit(g, 3, true);
    cbWaitCommand = new QCheckBox(g);
    WaitCommandTimeoutEdit = MakeEdit(g, 5, true);
    cbRepeateSend = new QCheckBox(g);
    RepeateCountEdit = MakeEdit(g, 3, true);
    RepeateTimeoutLabel = new QLabel(g);
    RepeateTimeoutEdit = MakeEdit(g, 5, true);
    ModuleRxTimeoutLabel = new QLabel(g);
    ModuleRxTimeoutEdit = MakeEdit(g, 5, true);
    ModuleAnswerTimeoutLabel = new QLabel(g);
    ModuleAnswerTimeoutEdit = MakeEdit(g, 5, true);
    RepeateATLabel = new QLabel(g);
    RepeateATEdit = MakeEdit(g, 3, true);
    NetworkTimeoutLabel = new QLabel(g);
    NetworkTimeoutEdit = MakeEdit(g, 5, true);
    SendTimeoutLabel = new QLabel(g);
    SendTimeoutEdit = MakeEdit(g, 5, true);

    // The shift cell holds the hour edit, the hour word, the minute edit and the minute word in
    // one row, added as a nested layout that the grid owns.
    auto* shift = new QHBoxLayout;
    shift->addWidget(PlusHourEdit);
    shift->addWidget(HourLabel);
    shift->addWidget(PlusMinEdit);
    shift->addWidget(MinLabel);

    int row = 0;
    // Captures row by reference, so the direct grid calls between add calls use and advance the
    // same counter.
    auto add = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(PeriodLabel, PeriodComboBox);
    grid->addWidget(PlusHourMinLabel, row, 0);
    grid->addLayout(shift, row++, 1);
    add(RandomTimeoutLabel, RandomTimeoutEdit);
    add(ErrorTimeoutLabel, ErrorTimeoutEdit);
    add(ErrorNumberLabel, ErrorNumberEdit);
    // In these two rows a check box stands in column 0 where the other rows have a label, with its
    // edit beside it.
    add(cbWaitCommand, WaitCommandTimeoutEdit);
    add(cbRepeateSend, RepeateCountEdit);
    add(RepeateTimeoutLabel, RepeateTimeoutEdit);
    add(ModuleRxTimeoutLabel, ModuleRxTimeoutEdit);
    add(ModuleAnswerTimeoutLabel, ModuleAnswerTimeoutEdit);
    add(RepeateATLabel, RepeateATEdit);
    add(NetworkTimeoutLabel, NetworkTimeoutEdit);
    add(SendTimeoutLabel, SendTimeoutEdit);
}

// Entry 0 "never", then minutes and hours: the index is the schedule code.
void TProtocolPage::BuildPeriodItems() {
    // One "never" entry, 11 minute steps and 7 hour steps make 19 entries, indices 0 to 18. Index
    // 1 is 1 minute, index 7 is 10 minutes (after 1 to 6), index 12 is 1 hour and index 18 is 24
    // hours. Reordering either table changes what a stored period index means.
    static constexpr int kMinutes[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30};
    static constexpr int kHours[] = {1, 2, 3, 4, 6, 12, 24};
    // clear() drops the current index, so it is saved first and put back. On the first call, from
    // the constructor, it is -1 and the list has no selection until ShowData sets one.
    const int selected = PeriodComboBox->currentIndex();
    QStringList items{Tr(cfgtext::kPeriodComboBoxItem0)};
    const QString min = Tr(cfgtext::kMinLabelCaption);
    const QString hour = Tr(cfgtext::kHourLabelCaption);
    for (const int m : kMinutes)
        items << QString::number(m) + u' ' + min;
    for (const int h : kHours)
        items << QString::number(h) + u' ' + hour;
    PeriodComboBox->clear();
    PeriodComboBox->addItems(items);
    PeriodComboBox->setCurrentIndex(selected);
}

void TProtocolPage::ApplyTexts() {
    using namespace cfgtext;
    SettingGroupBox->setTitle(u' ' + Tr(kSettingGroupBoxCaption));
    TimeoutGroupBox->setTitle(u' ' + Tr(kTimeoutGroupBoxCaption));

    cbManufacturer->setText(Colon(kManufacturerCaption));
    ManufacturerEdit->setToolTip(Tr(kManufacturerEditHint));
    cbDevice->setText(Colon(kDeviceCheckBoxCaption));
    DeviceCodeComboBox->setToolTip(Tr(kDeviceCodeComboBoxHint));
    cbSerialNumber->setText(Colon(kSerialNumberCaption));
    SerialNumberEdit->setToolTip(Tr(kSerialNumberEditHint));
    cbUseSerialNumber->setText(Tr(kUseSerialNumberCaption));
    cbNetAddr->setText(Colon(kNetAddrCaption));
    NetAddrEdit->setToolTip(Tr(kNetAddrEditHint));
    cbUseNetAddr->setText(Tr(kUseNetAddrCaption));
    cbPassword->setText(Colon(kPasswordCaption));
    PasswordEdit->setToolTip(Tr(kPasswordEditHint));
    cbCipher->setText(Colon(kCipherCaption));
    CipherComboBox->setToolTip(Tr(kCipherComboBoxHint));
    // The cipher list is refilled rather than renamed, so its index is saved around clear() to
    // survive a language change.
    const int cipher = CipherComboBox->currentIndex();
    CipherComboBox->clear();
    CipherComboBox->addItem(Tr(kCipherComboBoxItem0));
    CipherComboBox->setCurrentIndex(cipher);
    CipherKeyLabel->setText(Colon(kCipherKeyLabelCaption));
    CipherKeyEdit->setToolTip(Tr(kCipherKeyEditHint));
    cbFullDataSend->setText(Tr(kFullDataSendCaption));
    ScramblingLabel->setText(Tr(kScramblingLabelCaption));
    ScramblingComboBox->setToolTip(Tr(kScramblingComboBoxHint));
    // These two keep their items and rename them by position, which leaves the current index
    // untouched.
    for (QComboBox* flag : {ScramblingComboBox, AvoidComboBox}) {
        flag->setItemText(0, Tr(kCommonFalseText));
        flag->setItemText(1, Tr(kCommonTrueText));
    }
    AvoidLabel->setText(Tr(kAvoidLabelCaption));
    AvoidComboBox->setToolTip(Tr(kAvoidComboBoxHint));
    OperatorCodeLabel->setText(Colon(kOperatorCodeLabelCaption));
    OperatorCodeEdit->setToolTip(Tr(kOperatorCodeEditHint));
    OperatorAPNLabel->setText(Colon(kOperatorAPNLabelCaption));
    OperatorAPNEdit->setToolTip(Tr(kOperatorAPNEditHint));
    ServerTypeLabel->setText(Colon(kServerTypeLabelCaption));
    ServerTypeComboBox->setToolTip(Tr(kServerTypeComboBoxHint));
    ClientPortLabel->setText(Colon(kClientPortLabelCaption));
    ClientPortEdit->setToolTip(Tr(kClientPortEditHint));
    ServerAddressLabel->setText(Colon(kServerAddressLabelCaption));
    ServerAddressEdit->setToolTip(Tr(kServerAddressEditHint));
    ServerPortLabel->setText(Colon(kServerPortLabelCaption));
    ServerPortEdit->setToolTip(Tr(kServerPortEditHint));

    PeriodLabel->setText(Colon(kPeriodLabelCaption));
    PeriodComboBox->setToolTip(Tr(kPeriodComboBoxHint));
    // Rebuilt because each entry embeds the translated minute or hour word; BuildPeriodItems
    // itself keeps the selection.
    BuildPeriodItems();
    PlusHourMinLabel->setText(Colon(kPlusHourMinLabelCaption));
    PlusHourEdit->setToolTip(Tr(kPlusHourEditHint));
    HourLabel->setText(Tr(kHourLabelCaption));
    PlusMinEdit->setToolTip(Tr(kPlusMinEditHint));
    MinLabel->setText(Tr(kMinLabelCaption));
    RandomTimeoutLabel->setText(Colon(kRandomTimeoutLabelCaption));
    RandomTimeoutEdit->setToolTip(Tr(kRandomTimeoutEditHint));
    ErrorTimeoutLabel->setText(Colon(kErrorTimeoutLabelCaption));
    ErrorTimeoutEdit->setToolTip(Tr(kErrorTimeoutEditHint));
    ErrorNumberLabel->setText(Colon(kErrorNumberLabelCaption));
    ErrorNumberEdit->setToolTip(Tr(kErrorNumberEditHint));
    cbWaitCommand->setText(Colon(kWaitCommandCaption));
    WaitCommandTimeoutEdit->setToolTip(Tr(kWaitCommandTimeoutEditHint));
    cbRepeateSend->setText(Colon(kRepeateSendCaption));
    RepeateCountEdit->setToolTip(Tr(kRepeateCountEditHint));
    RepeateTimeoutLabel->setText(Colon(kRepeateTimeoutLabelCaption));
    RepeateTimeoutEdit->setToolTip(Tr(kRepeateTimeoutEditHint));
    ModuleRxTimeoutLabel->setText(Colon(kModuleRxTimeoutLabelCaption));
    ModuleRxTimeoutEdit->setToolTip(Tr(kModuleRxTimeoutEditHint));
    ModuleAnswerTimeoutLabel->setText(Colon(kModuleAnswerTimeoutLabelCaption));
    ModuleAnswerTimeoutEdit->setToolTip(Tr(kModuleAnswerTimeoutEditHint));
    RepeateATLabel->setText(Colon(kRepeateATLabelCaption));
    RepeateATEdit->setToolTip(Tr(kRepeateATEditHint));
    NetworkTimeoutLabel->setText(Colon(kNetworkTimeoutLabelCaption));
    NetworkTimeoutEdit->setToolTip(Tr(kNetworkTimeoutEditHint));
    SendTimeoutLabel->setText(Colon(kSendTimeoutLabelCaption));
    SendTimeoutEdit->setToolTip(Tr(kSendTimeoutEditHint));

    ProtocolBtn->setText(Tr(kProtocolBtnCaption));
    ProtocolBtn->setToolTip(Tr(kProtocolBtnHint));
}

void TProtocolPage::ProtocolBtnClick(bool withSender) {
    // The controls go into the data first, so even a refused or failed write leaves the user's
    // edits in pages.protocol.
    TakeData();
    TModuleSession& session = host.Session();
    // Only a call with a sender faces the page refusal; an encode-only call goes straight on.
    if (withSender && RefusedOnPage(host, TPage::Protocol)) return;
    // held is false when the data could not be encoded; the controls are reshown either way, so
    // the page matches what the data now holds.
    const bool held = EncodeProtocol(session.pages.protocol, session.config);
    ShowData();
    // On failure the write is refused with TextNotInCodePage and no operation starts, whether or
    // not a sender asked.
    if (!held) {
        host.RefuseWrite(TextNotInCodePage);
        return;
    }
    // Without a sender the call ends after encoding, leaving session.config updated for a later
    // write.
    if (withSender) host.RunOperation(OpSetProtocol);
}

void TProtocolPage::ShowData() {
    // None of the setters below fires activated, so showing data emits no DeviceCodeChanged.
    const TProtocolData& d = host.Session().pages.protocol;
    cbManufacturer->setChecked(d.manufacturer);
    ManufacturerEdit->setText(d.manufacturerText);
    cbDevice->setChecked(d.device);
    DeviceCodeComboBox->setCurrentIndex(d.deviceCode);
    cbSerialNumber->setChecked(d.serialNumber);
    cbUseSerialNumber->setChecked(d.useSerialNumber);
    SerialNumberEdit->setText(d.serialNumberText);
    cbNetAddr->setChecked(d.netAddr);
    cbUseNetAddr->setChecked(d.useNetAddr);
    NetAddrEdit->setText(d.netAddrText);
    cbPassword->setChecked(d.password);
    PasswordEdit->setText(d.accessCode);
    cbCipher->setChecked(d.cipher);
    CipherComboBox->setCurrentIndex(d.cipherType);
    CipherKeyEdit->setText(d.cipherKey);
    cbFullDataSend->setChecked(d.fullDataSend);
    ScramblingComboBox->setCurrentIndex(d.scrambling);
    AvoidComboBox->setCurrentIndex(d.avoid);
    OperatorCodeEdit->setText(d.operatorCode);
    OperatorAPNEdit->setText(d.apn);
    ServerTypeComboBox->setCurrentIndex(d.serverType);
    ClientPortEdit->setText(d.clientPort);
    ServerAddressEdit->setText(d.serverAddress);
    ServerPortEdit->setText(d.serverPort);

    // The period index selects one of the 19 entries built by BuildPeriodItems.
    PeriodComboBox->setCurrentIndex(d.period);
    PlusHourEdit->setText(d.plusHour);
    PlusMinEdit->setText(d.plusMin);
    RandomTimeoutEdit->setText(d.randomTimeout);
    ErrorTimeoutEdit->setText(d.errorTimeout);
    ErrorNumberEdit->setText(d.errorNumber);
    cbWaitCommand->setChecked(d.waitCommand);
    WaitCommandTimeoutEdit->setText(d.waitCommandTimeout);
    cbRepeateSend->setChecked(d.repeatSend);
    RepeateCountEdit->setText(d.repeatCount);
    RepeateTimeoutEdit->setText(d.repeatTimeout);
    ModuleRxTimeoutEdit->setText(d.moduleRxTimeout);
    ModuleAnswerTimeoutEdit->setText(d.moduleAnswerTimeout);
    RepeateATEdit->setText(d.repeatAt);
    NetworkTimeoutEdit->setText(d.networkTimeout);
    SendTimeoutEdit->setText(d.sendTimeout);
}

void TProtocolPage::TakeData() {
    // Lists are stored as indices and edits as raw text, numeric fields included; nothing is
    // parsed or checked here.
    TProtocolData& d = host.Session().pages.protocol;
    d.manufacturer = cbManufacturer->isChecked();
    d.manufacturerText = ManufacturerEdit->text();
    d.device = cbDevice->isChecked();
    d.deviceCode = DeviceCodeComboBox->currentIndex();
    d.serialNumber = cbSerialNumber->isChecked();
    d.useSerialNumber = cbUseSerialNumber->isChecked();
    d.serialNumberText = SerialNumberEdit->text();
    d.netAddr = cbNetAddr->isChecked();
    d.useNetAddr = cbUseNetAddr->isChecked();
    d.netAddrText = NetAddrEdit->text();
    d.password = cbPassword->isChecked();
    d.accessCode = PasswordEdit->text();
    d.cipher = cbCipher->isChecked();
    d.cipherType = CipherComboBox->currentIndex();
    d.cipherKey = CipherKeyEdit->text();
    d.fullDataSend = cbFullDataSend->isChecked();
    d.scrambling = ScramblingComboBox->currentIndex();
    d.avoid = AvoidComboBox->currentIndex();
    d.operatorCode = OperatorCodeEdit->text();
    d.apn = OperatorAPNEdit->text();
    d.serverType = ServerTypeComboBox->currentIndex();
    d.clientPort = ClientPortEdit->text();
    d.serverAddress = ServerAddressEdit->text();
    d.serverPort = ServerPortEdit->text();

    d.period = PeriodComboBox->currentIndex();
    d.plusHour = PlusHourEdit->text();
    d.plusMin = PlusMinEdit->text();
    d.randomTimeout = RandomTimeoutEdit->text();
    d.errorTimeout = ErrorTimeoutEdit->text();
    d.errorNumber = ErrorNumberEdit->text();
    d.waitCommand = cbWaitCommand->isChecked();
    d.waitCommandTimeout = WaitCommandTimeoutEdit->text();
    d.repeatSend = cbRepeateSend->isChecked();
    d.repeatCount = RepeateCountEdit->text();
    d.repeatTimeout = RepeateTimeoutEdit->text();
    d.moduleRxTimeout = ModuleRxTimeoutEdit->text();
    d.moduleAnswerTimeout = ModuleAnswerTimeoutEdit->text();
    d.repeatAt = RepeateATEdit->text();
    d.networkTimeout = NetworkTimeoutEdit->text();
    d.sendTimeout = SendTimeoutEdit->text();
}

// Stores only the device code, not the whole page, so other edits stay in the controls until
// TakeData. The index is in the data before the signal goes out, so a receiver that reads
// pages.protocol sees the new code.
void TProtocolPage::DeviceCodeComboBoxChange() {
    host.Session().pages.protocol.deviceCode = DeviceCodeComboBox->currentIndex();
    emit DeviceCodeChanged();
}
