/*
 * Builds the protocol page and moves its values between the widgets and the configuration image
 * held by the main form. The constructor creates the settings group, the timeout group, the Write
 * button and then the schedule list; ApplyTexts puts translated captions and hints on all of them
 * and rebuilds the two lists whose entries are translated. ProtocolBtnClick encodes every widget
 * into form.config and marks the protocol items for writing, refusing when a text cannot be
 * encoded; ShowStep does the reverse for one group of widgets per display step. The helpers in the
 * anonymous namespace convert between edit texts and the image's counted, zero-terminated and
 * little-endian fields.
 */
#include "ProtocolPage.h"

#include "ConfigTexts.h"
#include "MainForm.h"
#include "ModuleText.h"
#include "ModuleTextValidator.h"
#include "NumberRules.h"
#include "ParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// The translated caption with a colon appended, used on the labels and check boxes that stand
// before a field.
QString Colon(const TextDef& def) {
    return Tr(def) + u':';
}

// Every edit of the page is made here, so a length or character rule changed here applies to all
// of them.
QLineEdit* MakeEdit(QWidget* parent, int maxLength, const QString& text, bool digitsOnly) {
    // The length limit binds typing only, as the validator does; texts set by the program (a
    // value read from the module) are shown whole.
    auto* edit = new QLineEdit(parent);
    // A maximum of 5 gives the pattern "[0-9]{0,5}", so up to five digits can be typed; a maximum
    // of 0 gives "[0-9]*", any number of digits.
    if (digitsOnly) {
        const QString count =
            maxLength > 0 ? QStringLiteral("{0,%1}").arg(maxLength) : QStringLiteral("*");
        const QString pattern = QStringLiteral("[0-9]") + count;
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    } else {
        // Free-text edits get their limit from LimitToModuleText instead of a pattern.
        LimitToModuleText(edit, maxLength);
    }
    edit->setText(text);
    return edit;
}

QComboBox* MakeList(QWidget* parent, const QStringList& items, int selected) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setCurrentIndex(selected);
    return combo;
}

// Any index outside the list clears the selection instead of showing a wrong entry: -1, or 1 in
// the one-entry server type list, both leave the combo box blank.
void SelectOrNothing(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Little-endian: bytes 0x10 and 0x27 at offset and offset + 1 give 0x2710, 10000. The highest
// offset used on this page is 26, which reads bytes 26 and 27 of the 32.
uint16_t Word(const std::array<uint8_t, 32>& block, int offset) {
    return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

// Inverse of Word: 3000 (0x0BB8) is stored as 0xB8, then 0x0B.
void PutWord(std::array<uint8_t, 32>& block, int offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Stores up to Max characters of the edit as a counted item and returns the stored text;
// nothing, with the item untouched, when the module's code page cannot hold a character.
template <int Max>
std::optional<QString> StoreCountedText(TCountedItem<Max>& item, const QString& text) {
    const QString kept = text.left(Max);
    const auto bytes = EncodeModuleText(kept);
    if (!bytes) return std::nullopt;
    // The whole data area is zeroed first, so a shorter text does not leave bytes of a longer
    // earlier value behind it.
    item.data.fill(0);
    item.count = static_cast<uint16_t>(bytes->size());
    std::copy(bytes->begin(), bytes->end(), item.data.begin());
    return kept;
}

// The text of a counted item up to its first zero byte: a module may count more bytes than
// its text has, and the padding must neither show nor go back with the next write.
template <int Max> QString CountedText(const TCountedItem<Max>& item) {
    // The count from the module is clipped to Max, so a count of 200 in an item of Max 16 reads
    // only 16 bytes.
    const int count = std::min<int>(item.count, Max);
    const uint8_t* begin = item.data.data();
    const uint8_t* end = std::find(begin, begin + count, uint8_t(0));
    return DecodeModuleText(begin, size_t(end - begin));
}

// A zero-terminated text area: zeroed, then at most size - 1 characters.
template <size_t Size>
std::optional<QString> StoreZeroText(std::array<uint8_t, Size>& area, const QString& text) {
    // With a Size of 7, at most 6 characters are kept; the area is zeroed before the copy, so the
    // bytes after the text are zero.
    const QString kept = text.left(static_cast<qsizetype>(Size) - 1);
    const auto bytes = EncodeModuleText(kept);
    if (!bytes) return std::nullopt;
    area.fill(0);
    std::copy(bytes->begin(), bytes->end(), area.begin());
    return kept;
}

template <size_t Size> QString ZeroText(const std::array<uint8_t, Size>& area) {
    // An area with no zero byte is decoded whole.
    const auto* end = std::find(area.begin(), area.end(), uint8_t(0));
    return DecodeModuleText(area.data(), size_t(end - area.begin()));
}

// Reads exactly four bytes; ShowStep passes the start of the server block, whose first four bytes
// are the address.
QString AddressText(const uint8_t* octets) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(octets[0])
        .arg(octets[1])
        .arg(octets[2])
        .arg(octets[3]);
}

} // namespace

bool ParseServerAddress(const QString& text, std::array<uint8_t, 4>& address) {
    address.fill(0);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    std::array<uint8_t, 4> octets{};
    int dots = 0;
    int value = 0;
    bool digits = false;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c.unicode() - u'0');
            digits = true;
            if (value >= 256) return false;
        } else if (c == u'.') {
            // A dot with no digits before it ("1..2.3", ".1.2.3") or a fourth dot fails.
            if (!digits || dots == 3) return false;
            octets[dots++] = static_cast<uint8_t>(value);
            value = 0;
            digits = false;
        } else {
            // Any other character, including a blank inside the text or a sign, fails.
            return false;
        }
    }
    if (dots != 3 || !digits) return false;
    octets[3] = static_cast<uint8_t>(value);
    // The octets reach the caller's array only on full success.
    address = octets;
    return true;
}

TProtocolPage::TProtocolPage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProtocolPanel = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(ProtocolPanel);
    // Both groups are parented to ProtocolPanel and must exist before they are added to its layout
    // below.
    BuildSettingGroup();
    BuildTimeoutGroup();
    // The two groups share the width equally and stay at the top when the page is taller than
    // their contents.
    panelLayout->addWidget(SettingGroupBox, 1, Qt::AlignTop);
    panelLayout->addWidget(TimeoutGroupBox, 1, Qt::AlignTop);
    layout->addWidget(ProtocolPanel, 1);

    ProtocolBtnPanel = new QWidget(this);
    auto* bar = new QHBoxLayout(ProtocolBtnPanel);
    ProtocolBtn = new QPushButton(ProtocolBtnPanel);
    QFont bold = ProtocolBtn->font();
    bold.setBold(true);
    ProtocolBtn->setFont(bold);
    bar->addStretch(1);
    bar->addWidget(ProtocolBtn);
    layout->addWidget(ProtocolBtnPanel);
    // The Write button passes true, so the encoded values are also sent; calling
    // ProtocolBtnClick(false) only encodes into the image.
    connect(ProtocolBtn, &QPushButton::clicked, this, [this] { ProtocolBtnClick(true); });

    // Must follow BuildTimeoutGroup, which creates PeriodComboBox. The empty combo box has index
    // -1, so the rebuilt list starts unselected and is set to kPeriodDefault here: 1 "never"
    // entry, 11 minute entries and 7 hour entries make 19, and index 18 is the last hour entry,
    // 24.
    BuildPeriodItems();
    PeriodComboBox->setCurrentIndex(kPeriodDefault);
}

void TProtocolPage::BuildSettingGroup() {
    SettingGroupBox = new QGroupBox(ProtocolPanel);
    QWidget* g = SettingGroupBox;
    auto* grid = new QGridLayout(SettingGroupBox);

    cbManufacturer = new QCheckBox(g);
    cbManufacturer->setChecked(true);
    // Each field starts with a default that stays until a read from the module is shown or the
    // user types.
    ManufacturerEdit = MakeEdit(g, 4, QStringLiteral("ORB"), false);
    cbDevice = new QCheckBox(g);
    cbDevice->setChecked(true);
    // The list has a single entry; ProtocolBtnClick writes index 0 as the bytes 5, 5 and ShowStep
    // selects it only for those bytes.
    DeviceCodeComboBox = MakeList(g, {QStringLiteral("KVT_NBIOT (0x0505)")}, 0);
    cbSerialNumber = new QCheckBox(g);
    cbSerialNumber->setChecked(true);
    SerialNumberEdit = MakeEdit(g, 10, QStringLiteral("00000000"), false);
    cbUseSerialNumber = new QCheckBox(g);
    cbNetAddr = new QCheckBox(g);
    NetAddrEdit = MakeEdit(g, 5, QStringLiteral("0"), true);
    cbUseNetAddr = new QCheckBox(g);
    cbPassword = new QCheckBox(g);
    PasswordEdit = MakeEdit(g, 16, QString(), false);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    cbCipher = new QCheckBox(g);
    CipherComboBox = MakeList(g, {Tr(cfgtext::kCipherComboBoxItem0)}, 0);
    CipherKeyLabel = new QLabel(g);
    CipherKeyEdit = MakeEdit(g, 32, QString(), false);
    CipherKeyEdit->setEchoMode(QLineEdit::Password);
    cbFullDataSend = new QCheckBox(g);
    ScramblingLabel = new QLabel(g);
    // In both false/true lists index 0 means false; ProtocolBtnClick sets the flag bit for any
    // other index and ShowStep selects index 1 for a set bit.
    ScramblingComboBox = MakeList(g, {QStringLiteral("false"), QStringLiteral("true")}, 1);
    AvoidLabel = new QLabel(g);
    AvoidComboBox = MakeList(g, {QStringLiteral("false"), QStringLiteral("true")}, 1);
    OperatorCodeLabel = new QLabel(g);
    OperatorCodeEdit = MakeEdit(g, 6, QStringLiteral("25701"), false);
    OperatorAPNLabel = new QLabel(g);
    OperatorAPNEdit = MakeEdit(g, 99, QStringLiteral("nbiot"), false);
    ServerTypeLabel = new QLabel(g);
    // Also a single entry: a set server type bit in the image selects index 1, which does not
    // exist, so ShowStep leaves this list blank.
    ServerTypeComboBox = MakeList(g, {QStringLiteral("UDP")}, 0);
    ClientPortLabel = new QLabel(g);
    ClientPortEdit = MakeEdit(g, 5, QStringLiteral("5555"), true);
    ServerAddressLabel = new QLabel(g);
    ServerAddressEdit = MakeEdit(g, 0, QStringLiteral("127.0.0.1"), false);
    ServerPortLabel = new QLabel(g);
    ServerPortEdit = MakeEdit(g, 5, QStringLiteral("9999"), true);

    // The identifier rows put their "use" check box in column 2; the cipher key, full-data check
    // box and APN span two columns.
    int row = 0;
    grid->addWidget(cbManufacturer, row, 0);
    grid->addWidget(ManufacturerEdit, row++, 1);
    grid->addWidget(cbDevice, row, 0);
    grid->addWidget(DeviceCodeComboBox, row++, 1);
    grid->addWidget(cbSerialNumber, row, 0);
    grid->addWidget(SerialNumberEdit, row, 1);
    grid->addWidget(cbUseSerialNumber, row++, 2);
    grid->addWidget(cbNetAddr, row, 0);
    grid->addWidget(NetAddrEdit, row, 1);
    grid->addWidget(cbUseNetAddr, row++, 2);
    grid->addWidget(cbPassword, row, 0);
    grid->addWidget(PasswordEdit, row++, 1);
    grid->addWidget(cbCipher, row, 0);
    grid->addWidget(CipherComboBox, row++, 1);
    grid->addWidget(CipherKeyLabel, row, 0);
    grid->addWidget(CipherKeyEdit, row++, 1, 1, 2);
    grid->addWidget(cbFullDataSend, row++, 0, 1, 2);
    grid->addWidget(ScramblingLabel, row, 0);
    grid->addWidget(ScramblingComboBox, row++, 1);
    grid->addWidget(AvoidLabel, row, 0);
    grid->addWidget(AvoidComboBox, row++, 1);
    grid->addWidget(OperatorCodeLabel, row, 0);
    grid->addWidget(OperatorCodeEdit, row++, 1);
    grid->addWidget(OperatorAPNLabel, row, 0);
    grid->addWidget(OperatorAPNEdit, row++, 1, 1, 2);
    grid->addWidget(ServerTypeLabel, row, 0);
    grid->addWidget(ServerTypeComboBox, row++, 1);
    grid->addWidget(ClientPortLabel, row, 0);
    grid->addWidget(ClientPortEdit, row++, 1);
    grid->addWidget(ServerAddressLabel, row, 0);
    grid->addWidget(ServerAddressEdit, row++, 1);
    grid->addWidget(ServerPortLabel, row, 0);
    grid->addWidget(ServerPortEdit, row++, 1);

    // activated is emitted only for a choice made by the user, not for setCurrentIndex, so
    // ShowStep selecting a device code does not refresh the parameter lists.
    connect(DeviceCodeComboBox, &QComboBox::activated, this,
            [this] { DeviceCodeComboBoxChange(); });
}

void TProtocolPage::BuildTimeoutGroup() {
    TimeoutGroupBox = new QGroupBox(ProtocolPanel);
    QWidget* g = TimeoutGroupBox;
    auto* grid = new QGridLayout(TimeoutGroupBox);

    PeriodLabel = new QLabel(g);
    // Left empty here; its entries come from BuildPeriodItems, which needs the translated words
    // for minutes and hours.
    PeriodComboBox = new QComboBox(g);
    PlusHourMinLabel = new QLabel(g);
    PlusHourEdit = MakeEdit(g, 2, QStringLiteral("0"), true);
    HourLabel = new QLabel(g);
    PlusMinEdit = MakeEdit(g, 2, QStringLiteral("0"), true);
    MinLabel = new QLabel(g);
    RandomTimeoutLabel = new QLabel(g);
    RandomTimeoutEdit = MakeEdit(g, 5, QStringLiteral("0"), true);
    ErrorTimeoutLabel = new QLabel(g);
    ErrorTimeoutEdit = MakeEdit(g, 5, QStringLiteral("60"), true);
    ErrorNumberLabel = new QLabel(g);
    ErrorNumberEdit = MakeEdit(g, 3, QStringLiteral("3"), true);
    cbWaitCommand = new QCheckBox(g);
    WaitCommandTimeoutEdit = MakeEdit(g, 5, QStringLiteral("5000"), true);
    cbRepeateSend = new QCheckBox(g);
    RepeateCountEdit = MakeEdit(g, 3, QStringLiteral("3"), true);
    RepeateTimeoutLabel = new QLabel(g);
    RepeateTimeoutEdit = MakeEdit(g, 5, QStringLiteral("3000"), true);
    ModuleRxTimeoutLabel = new QLabel(g);
    ModuleRxTimeoutEdit = MakeEdit(g, 5, QStringLiteral("20"), true);
    ModuleAnswerTimeoutLabel = new QLabel(g);
    ModuleAnswerTimeoutEdit = MakeEdit(g, 5, QStringLiteral("3000"), true);
    RepeateATLabel = new QLabel(g);
    RepeateATEdit = MakeEdit(g, 3, QStringLiteral("3"), true);
    NetworkTimeoutLabel = new QLabel(g);
    NetworkTimeoutEdit = MakeEdit(g, 5, QStringLiteral("120"), true);
    SendTimeoutLabel = new QLabel(g);
    SendTimeoutEdit = MakeEdit(g, 5, QStringLiteral("3000"), true);

    // Hour edit, hour label, minute edit and minute label share the single cell to the right of
    // PlusHourMinLabel.
    auto* shift = new QHBoxLayout;
    shift->addWidget(PlusHourEdit);
    shift->addWidget(HourLabel);
    shift->addWidget(PlusMinEdit);
    shift->addWidget(MinLabel);

    int row = 0;
    // Puts the label in column 0 and the field in column 1 of the current row, then moves row
    // down; row is captured by reference, so direct addWidget calls between uses must advance it
    // too.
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
    static constexpr int kMinutes[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30};
    static constexpr int kHours[] = {1, 2, 3, 4, 6, 12, 24};
    // The selection is read before clearing and restored after, so a change of language keeps the
    // chosen schedule; on the first build it is -1 and the constructor sets the default.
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
    // The leading space keeps a group title off the frame line.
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
    // The cipher list is rebuilt only to translate its one entry; the index saved first, possibly
    // -1, is restored so a blank selection stays blank.
    const int cipher = CipherComboBox->currentIndex();
    CipherComboBox->clear();
    CipherComboBox->addItem(Tr(kCipherComboBoxItem0));
    CipherComboBox->setCurrentIndex(cipher);
    CipherKeyLabel->setText(Colon(kCipherKeyLabelCaption));
    CipherKeyEdit->setToolTip(Tr(kCipherKeyEditHint));
    cbFullDataSend->setText(Tr(kFullDataSendCaption));
    ScramblingLabel->setText(Tr(kScramblingLabelCaption));
    ScramblingComboBox->setToolTip(Tr(kScramblingComboBoxHint));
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
    // Rebuilt so the minute and hour words of each entry follow the language.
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
    TConfigImage& cfg = form.config;
    auto& flags = cfg.protocolFlags;
    auto& timing = cfg.protocolTiming;

    // Bit 7 of the channel flags is the module's: carried over from the last read.
    const uint8_t keep = flags[0] & 0x80;
    // Both arrays are zeroed before filling, so any byte not set below is sent as zero.
    flags.fill(0);
    timing.fill(0);
    uint8_t channel = keep;
    // Channel bits 0 to 6: scrambling, avoid, repeat send, use serial number, use net address, a
    // server type other than index 0, full data send.
    if (ScramblingComboBox->currentIndex() != 0) channel |= 1u << 0;
    if (AvoidComboBox->currentIndex() != 0) channel |= 1u << 1;
    if (cbRepeateSend->isChecked()) channel |= 1u << 2;
    if (cbUseSerialNumber->isChecked()) channel |= 1u << 3;
    if (cbUseNetAddr->isChecked()) channel |= 1u << 4;
    if (ServerTypeComboBox->currentIndex() != 0) channel |= 1u << 5;
    if (cbFullDataSend->isChecked()) channel |= 1u << 6;
    uint8_t content = 0;
    // Content bits 0 to 6: cipher, manufacturer, device, serial number, net address, password,
    // wait command. With the page defaults only manufacturer, device and serial number are
    // checked, giving 0x0E.
    if (cbCipher->isChecked()) content |= 1u << 0;
    if (cbManufacturer->isChecked()) content |= 1u << 1;
    if (cbDevice->isChecked()) content |= 1u << 2;
    if (cbSerialNumber->isChecked()) content |= 1u << 3;
    if (cbNetAddr->isChecked()) content |= 1u << 4;
    if (cbPassword->isChecked()) content |= 1u << 5;
    if (cbWaitCommand->isChecked()) content |= 1u << 6;
    flags[0] = channel;
    flags[1] = content;

    // A text the module cannot hold stays as typed and stops the write below.
    bool held = true;
    // On success the edit shows the text as stored, possibly cut to the item's length; on failure
    // the edit keeps what was typed, the item keeps its earlier value, and held turns false.
    const auto showStored = [&held](QLineEdit* edit, const std::optional<QString>& stored) {
        if (stored)
            edit->setText(*stored);
        else
            held = false;
    };
    showStored(ManufacturerEdit, StoreCountedText(cfg.manufacturerCode, ManufacturerEdit->text()));

    // Index 0 writes the bytes 5, 5; any other index, including -1 for no selection, writes 0, 0.
    // The count is 2 in both cases.
    const bool kvtCode = DeviceCodeComboBox->currentIndex() == 0;
    cfg.deviceCode.count = 2;
    cfg.deviceCode.data = {static_cast<uint8_t>(kvtCode ? 5 : 0),
                           static_cast<uint8_t>(kvtCode ? 5 : 0)};

    showStored(SerialNumberEdit,
               StoreCountedText(cfg.packetSerialNumber, SerialNumberEdit->text()));

    // Values up to 255 take one byte; larger ones take two, high byte first: 1000 (0x03E8) is
    // stored as {0x03, 0xE8} with count 2, and ShowStep rebuilds it as 3 * 256 + 232.
    const uint16_t address = NormaliseEdit16(*NetAddrEdit, 0);
    if (address > 255) {
        cfg.packetNetAddress.count = 2;
        cfg.packetNetAddress.data = {static_cast<uint8_t>(address >> 8),
                                     static_cast<uint8_t>(address & 0xFF)};
    } else {
        cfg.packetNetAddress.count = 1;
        cfg.packetNetAddress.data = {static_cast<uint8_t>(address), 0};
    }

    // The password and cipher key are never written back into their edits, but a text that cannot
    // be encoded still stops the write. The store call comes before "&& held" so it runs even when
    // an earlier text has already failed.
    held = StoreCountedText(cfg.accessCode, PasswordEdit->text()).has_value() && held;
    const int cipher = CipherComboBox->currentIndex();
    cfg.cipherType.count = 1;
    // No selection (-1) is stored as 0xFF, which ShowStep then shows as a blank list.
    cfg.cipherType.data = {static_cast<uint8_t>(cipher < 0 ? 0xFF : cipher), 0};
    held = StoreCountedText(cfg.cipherKey, CipherKeyEdit->text()).has_value() && held;

    // Operator code and APN go into zero-terminated areas rather than counted items.
    showStored(OperatorCodeEdit, StoreZeroText(cfg.operatorCode, OperatorCodeEdit->text()));
    showStored(OperatorAPNEdit, StoreZeroText(cfg.apn, OperatorAPNEdit->text()));

    // 5555 and 9999 are passed to NormaliseEdit16 as the defaults for the two ports.
    const uint16_t clientPort = NormaliseEdit16(*ClientPortEdit, 5555);
    const uint16_t serverPort = NormaliseEdit16(*ServerPortEdit, 9999);
    std::array<uint8_t, 4> ip{};
    if (!ParseServerAddress(ServerAddressEdit->text(), ip)) ip = {127, 0, 0, 1};
    ServerAddressEdit->setText(AddressText(ip.data()));
    auto& server = cfg.serverBlock;
    // Server block: bytes 0 to 3 the address, first octet first, then the server port and the
    // client port, each low byte first; port 9999 (0x270F) becomes 0x0F, 0x27.
    std::copy(ip.begin(), ip.end(), server.begin());
    server[4] = static_cast<uint8_t>(serverPort & 0xFF);
    server[5] = static_cast<uint8_t>(serverPort >> 8);
    server[6] = static_cast<uint8_t>(clientPort & 0xFF);
    server[7] = static_cast<uint8_t>(clientPort >> 8);

    int period = PeriodComboBox->currentIndex();
    // An empty list (-1) takes the default code 18 and shows it, so the schedule code written is
    // always a list index.
    if (period < 0) {
        period = kPeriodDefault;
        PeriodComboBox->setCurrentIndex(period);
    }
    PutWord(timing, 0, static_cast<uint16_t>(period));

    // Flag bytes 11 to 15 and the timing words at offsets 0 to 26 are the same offsets ShowStep
    // reads, so a change of layout has to be made in both places.
    flags[12] = NormaliseEdit8(*PlusHourEdit, 0);
    flags[13] = NormaliseEdit8(*PlusMinEdit, 0);
    flags[14] = NormaliseEdit8(*RepeateCountEdit, 3);
    flags[15] = NormaliseEdit8(*RepeateATEdit, 3);
    PutWord(timing, 26, NormaliseEdit16(*RandomTimeoutEdit, 0));
    PutWord(timing, 2, NormaliseEdit16(*ErrorTimeoutEdit, 60));
    flags[11] = NormaliseEdit8(*ErrorNumberEdit, 3);
    PutWord(timing, 4, NormaliseEdit16(*WaitCommandTimeoutEdit, 10000));
    PutWord(timing, 6, NormaliseEdit16(*ModuleRxTimeoutEdit, 20));
    PutWord(timing, 8, NormaliseEdit16(*ModuleAnswerTimeoutEdit, 3000));
    PutWord(timing, 10, NormaliseEdit16(*NetworkTimeoutEdit, 120));
    PutWord(timing, 12, NormaliseEdit16(*SendTimeoutEdit, 3000));
    // The words at offsets 14, 16, 18, 20 and 24 have no field on the page and are written with
    // these fixed values on every encode.
    PutWord(timing, 14, 20);
    PutWord(timing, 16, 1000);
    PutWord(timing, 18, 4000);
    PutWord(timing, 20, 500);
    PutWord(timing, 22, NormaliseEdit16(*RepeateTimeoutEdit, 3000));
    PutWord(timing, 24, 10000);

    // The ProtocolTextUnheld bit is cleared first and set again only on failure, so an encode that
    // succeeds removes an earlier refusal.
    cfg.encoderErrors &= ~uint32_t(ProtocolTextUnheld);
    if (!held) {
        cfg.encoderErrors |= ProtocolTextUnheld;
        // Returning before the write flag means nothing is sent, although the image already holds
        // the flags, timing and texts encoded above.
        form.RefuseWrite(TextNotInCodePage);
        return;
    }
    cfg.protocolFlagsWrite |= 1u;
    // The write flag is set on every successful encode; the operation is started only with a
    // sender.
    if (withSender) form.RunOperation(OpSetProtocol);
}

void TProtocolPage::ShowStep(int step) {
    const TConfigImage& cfg = form.config;
    // Channel and content bytes are read once; each step uses only the bits of the widgets it
    // fills.
    const uint8_t channel = cfg.protocolFlags[0];
    const uint8_t content = cfg.protocolFlags[1];
    const auto& timing = cfg.protocolTiming;
    auto bit = [](uint8_t byte, int n) { return (byte >> n) & 1u; };
    auto number = [](QLineEdit* edit, uint32_t value) { edit->setText(UnsignedText(value)); };

    // Each step fills one group of widgets; step 11 and any other number leave the page unchanged.
    switch (step) {
    case 0:
        cbManufacturer->setChecked(bit(content, 1));
        ManufacturerEdit->setText(CountedText(cfg.manufacturerCode));
        break;
    case 1:
        cbDevice->setChecked(bit(content, 2));
        // Entry 0 is selected only for the bytes 5, 5; any other code leaves the list blank
        // instead of showing a wrong device.
        SelectOrNothing(DeviceCodeComboBox,
                        cfg.deviceCode.data[0] == 5 && cfg.deviceCode.data[1] == 5 ? 0 : -1);
        break;
    case 2:
        cbSerialNumber->setChecked(bit(content, 3));
        cbUseSerialNumber->setChecked(bit(channel, 3));
        SerialNumberEdit->setText(CountedText(cfg.packetSerialNumber));
        break;
    case 3: {
        cbNetAddr->setChecked(bit(content, 4));
        cbUseNetAddr->setChecked(bit(channel, 4));
        const auto& a = cfg.packetNetAddress;
        // Two bytes are combined high byte first, the reverse of the encoding in ProtocolBtnClick;
        // with count 1 only the first byte counts.
        number(NetAddrEdit, a.count == 2 ? a.data[0] * 256u + a.data[1] : a.data[0]);
        break;
    }
    case 4:
        cbPassword->setChecked(bit(content, 5));
        // The password and cipher key edits are cleared rather than filled from the image.
        PasswordEdit->clear();
        break;
    case 5: {
        cbCipher->setChecked(bit(content, 0));
        const auto& c = cfg.cipherType;
        // Combined like the net address; with a one-entry list any code other than 0, including
        // the 0xFF stored for no selection, leaves the list blank.
        SelectOrNothing(CipherComboBox, c.count == 2 ? c.data[0] * 256 + c.data[1] : c.data[0]);
        CipherKeyEdit->clear();
        break;
    }
    case 6:
        cbWaitCommand->setChecked(bit(content, 6));
        cbFullDataSend->setChecked(bit(channel, 6));
        break;
    case 7:
        ScramblingComboBox->setCurrentIndex(bit(channel, 0) ? 1 : 0);
        AvoidComboBox->setCurrentIndex(bit(channel, 1) ? 1 : 0);
        break;
    case 8:
        OperatorCodeEdit->setText(ZeroText(cfg.operatorCode));
        break;
    case 9:
        OperatorAPNEdit->setText(ZeroText(cfg.apn));
        break;
    case 10: {
        const auto& s = cfg.serverBlock;
        SelectOrNothing(ServerTypeComboBox, bit(channel, 5) ? 1 : 0);
        // Both ports are read low byte first, the reverse of the encoding in ProtocolBtnClick.
        number(ClientPortEdit, s[6] | (s[7] << 8));
        ServerAddressEdit->setText(AddressText(s.data()));
        number(ServerPortEdit, s[4] | (s[5] << 8));
        break;
    }
    case 12: {
        // The code is read as an unsigned word, so it is never negative; a code of 19 or more,
        // past the list, shows the default entry 18.
        const int code = Word(timing, 0);
        PeriodComboBox->setCurrentIndex(code < PeriodComboBox->count() ? code : kPeriodDefault);
        number(PlusHourEdit, cfg.protocolFlags[12]);
        number(PlusMinEdit, cfg.protocolFlags[13]);
        number(RandomTimeoutEdit, Word(timing, 26));
        break;
    }
    case 13:
        number(ErrorTimeoutEdit, Word(timing, 2));
        number(ErrorNumberEdit, cfg.protocolFlags[11]);
        number(WaitCommandTimeoutEdit, Word(timing, 4));
        cbRepeateSend->setChecked(bit(channel, 2));
        number(RepeateCountEdit, cfg.protocolFlags[14]);
        number(RepeateTimeoutEdit, Word(timing, 22));
        break;
    case 14:
        number(ModuleRxTimeoutEdit, Word(timing, 6));
        number(ModuleAnswerTimeoutEdit, Word(timing, 8));
        number(RepeateATEdit, cfg.protocolFlags[15]);
        number(NetworkTimeoutEdit, Word(timing, 10));
        number(SendTimeoutEdit, Word(timing, 12));
        break;
    default:
        break;
    }
}

void TProtocolPage::DeviceCodeComboBoxChange() {
    // Does nothing while the parameters page does not exist; otherwise refreshes its available
    // list and then its selected list, in that order.
    if (form.paramsPage == nullptr) return;
    form.paramsPage->ShowAvailableParams();
    form.paramsPage->ShowSelectedParams();
}
