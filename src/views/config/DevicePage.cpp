/*
 * Builds the device page, binds its edits to device fields, and moves their texts to and from
 * host.Session().pages.device. ID, software version and type are read-only, and serial number and
 * user ID accept only text the module can hold. Any change to the serial number, whether typed or
 * shown, rewrites the network address through DerivedNetAddress, so ShowData must set the serial
 * before the address. The Write button takes the data and lets EncodeDevice fill the image. It
 * refuses text the encoder cannot hold, shows the data back, and starts OpSetDevice when a device
 * flag is set.
 */
#include "views/config/DevicePage.h"

#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/PageWidgets.h"
#include "views/config/PageWrite.h"
#include "widgets/ModuleTextValidator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDevicePage::TDevicePage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    setObjectName(QStringLiteral("DeviceTabSheet"));
    auto* layout = new QVBoxLayout(this);
    DevicePanel = new QWidget(this);
    DevicePanel->setObjectName(QStringLiteral("DevicePanel"));
    auto* grid = new QGridLayout(DevicePanel);

    // Each row puts its label in column 0 and its edit in column 1; readOnly is passed to
    // MakeEdit.
    const auto addRow = [&](int row, QLabel*& label, QLineEdit*& edit, const char* name,
                            bool readOnly) {
        label = new QLabel(DevicePanel);
        edit = MakeEdit(DevicePanel, name, readOnly);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    // ID, software version and type are read-only, so only a read fills them; TakeData still
    // copies them back unchanged.
    addRow(0, IDLabel, DeviceIDEdit, "DeviceIDEdit", true);
    addRow(1, SoftVerLabel, DeviceSoftVerEdit, "DeviceSoftVerEdit", true);
    addRow(2, TypeLabel, DeviceTypeEdit, "DeviceTypeEdit", true);
    addRow(3, AssemblyDataLabel, DeviceAssemblyDataEdit, "DeviceAssemblyDataEdit", false);
    addRow(4, SerialNumberLabel, DeviceSerialNumberEdit, "DeviceSerialNumberEdit", false);
    addRow(5, NetAdrLabel, DeviceNetAdrEdit, "DeviceNetAdrEdit", false);
    addRow(6, UserIDLabel, DeviceUserIDEdit, "DeviceUserIDEdit", false);
    // Only these two free-text edits are limited to the module's text; the date and address edits
    // are not limited here.
    LimitToModuleText(DeviceSerialNumberEdit);
    LimitToModuleText(DeviceUserIDEdit);

    cbSetManufDate = new QCheckBox(DevicePanel);
    cbSetManufDate->setObjectName(QStringLiteral("cbSetManufDate"));
    // Row 3, column 2 puts the manufacture-date checkbox beside the date edit it governs.
    grid->addWidget(cbSetManufDate, 3, 2);
    cbSetDevice = new QCheckBox(DevicePanel);
    cbSetDevice->setObjectName(QStringLiteral("cbSetDevice"));
    // cbSetDevice sits in row 7, below all the edits.
    grid->addWidget(cbSetDevice, 7, 1);
    // Columns 1 and 3 share the spare width equally.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    layout->addWidget(DevicePanel);
    layout->addStretch(1);
    DeviceBtn = AddWriteBar(layout, this, DeviceBtnPanel, "DeviceBtn");

    BindFields({
        {DeviceIDEdit, TField::DeviceId},
        {DeviceSoftVerEdit, TField::DeviceSoftwareVersion},
        {DeviceTypeEdit, TField::DeviceType},
        {DeviceAssemblyDataEdit, TField::DeviceManufactureDate},
        {DeviceSerialNumberEdit, TField::DeviceSerialNumber},
        {DeviceNetAdrEdit, TField::DeviceNetAddress},
        {DeviceUserIDEdit, TField::DeviceUserId},
        {cbSetDevice, TField::DeviceSet},
        {cbSetManufDate, TField::DeviceSetManufactureDate},
    });

    // textChanged also fires when a read shows the serial number, as the address rule requires.
    connect(DeviceSerialNumberEdit, &QLineEdit::textChanged, this,
            [this] { DeviceSerialNumberEditChange(); });
    connect(DeviceBtn, &QPushButton::clicked, this, [this] { DeviceBtnClick(true); });
    ApplyTexts();
}

namespace {

inline constexpr TextDef kDeviceNetAdrEditHint{
    "MainForm/DeviceNetAdrEditHint",
    "Follows the last two digits of the serial number as it is typed (…07 gives 7, …00 gives "
    "100)"};

} // namespace

void TDevicePage::ApplyTexts() {
    IDLabel->setText(TrColon(kMainFormIDLabelCaption));
    SoftVerLabel->setText(TrColon(kMainFormSoftVerLabelCaption));
    TypeLabel->setText(TrColon(kMainFormTypeLabelCaption));
    AssemblyDataLabel->setText(TrColon(kMainFormAssemblyDataLabelCaption));
    SerialNumberLabel->setText(TrColon(kMainFormSerialNumberLabelCaption));
    NetAdrLabel->setText(TrColon(kMainFormNetAdrLabelCaption));
    DeviceNetAdrEdit->setToolTip(Tr(kDeviceNetAdrEditHint));
    UserIDLabel->setText(TrColon(kMainFormUserIDLabelCaption));
    cbSetManufDate->setText(Tr(kMainFormSetManufCaption));
    cbSetDevice->setText(Tr(kMainFormSetDeviceCaption));
    DeviceBtn->setText(Tr(kMainFormDeviceBtnCaption));
    DeviceBtn->setToolTip(Tr(kMainFormDeviceBtnHint));
}

void TDevicePage::DeviceBtnClick(bool withSender) {
    // The controls are taken before anything else, so both the refusal check and the encoder see
    // what is typed.
    TakeData();
    TModuleSession& session = host.Session();
    if (withSender && RefusedOnPage(host, TPage::Device)) return;
    // EncodeDevice returns false when a text cannot be held; the data is still shown back before
    // the refusal.
    const bool held = EncodeDevice(session.pages.device, session.config);
    ShowData();
    // The refusal runs even without a sender, so a call that only encodes can still report
    // TextNotInCodePage.
    if (!held) {
        host.RefuseWrite(TextNotInCodePage);
        return;
    }
    if (!withSender) return;
    // The flags are read from the session's image after encoding; zero gives a notice naming
    // cbSetDevice's caption.
    if (session.config.deviceFlags != 0)
        host.RunOperation(OpSetDevice);
    else
        host.ShowNotice(NothingToWriteText(cbSetDevice->text()));
}

void TDevicePage::DeviceSerialNumberEditChange() {
    // A serial that gives no address leaves the current address as it is; per the hint, an ending
    // of 07 gives 7 and 00 gives 100.
    if (const auto address = DerivedNetAddress(DeviceSerialNumberEdit->text()))
        DeviceNetAdrEdit->setText(*address);
}

void TDevicePage::ShowData() {
    const TDeviceData& data = host.Session().pages.device;
    DeviceIDEdit->setText(data.id);
    DeviceSoftVerEdit->setText(data.softwareVersion);
    DeviceTypeEdit->setText(data.type);
    DeviceAssemblyDataEdit->setText(data.manufactureDate);
    // The serial number first: its change derives an address, which the data's then replaces.
    DeviceSerialNumberEdit->setText(data.serialNumber);
    // Without the ordering above, the address derived from the serial would overwrite the stored
    // address.
    DeviceNetAdrEdit->setText(data.netAddress);
    DeviceUserIDEdit->setText(data.userId);
    cbSetManufDate->setChecked(data.setManufactureDate);
    cbSetDevice->setChecked(data.setDevice);
}

void TDevicePage::TakeData() {
    TDeviceData& data = host.Session().pages.device;
    // The read-only fields are taken as well, so the data keeps what the last read showed.
    data.id = DeviceIDEdit->text();
    data.softwareVersion = DeviceSoftVerEdit->text();
    data.type = DeviceTypeEdit->text();
    data.manufactureDate = DeviceAssemblyDataEdit->text();
    data.serialNumber = DeviceSerialNumberEdit->text();
    data.netAddress = DeviceNetAdrEdit->text();
    data.userId = DeviceUserIDEdit->text();
    data.setManufactureDate = cbSetManufDate->isChecked();
    data.setDevice = cbSetDevice->isChecked();
}
