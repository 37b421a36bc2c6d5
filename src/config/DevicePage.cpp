/*
 * Builds the Device page, a grid of labelled edits for the module's identity fields with two set
 * boxes and a write bar, and encodes it into the configuration image. DeviceBtnClick turns the
 * manufacture date, serial number, user identity and network address into image fields, refuses
 * the write while a text cannot be held in the module's code page, and starts the set-device
 * operation only when asked and the set box is checked. A serial number that ends in two digits,
 * typed or shown by a read, also sets the network address.
 */
#include "DevicePage.h"

#include "DateTimeText.h"
#include "MainForm.h"
#include "ModuleTextValidator.h"
#include "NumberRules.h"
#include "PageTexts.h"
#include "PageWidgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDevicePage::TDevicePage(TMainForm& form, QWidget* parent) : QWidget(parent), form(form) {
    setObjectName(QStringLiteral("DeviceTabSheet"));
    auto* layout = new QVBoxLayout(this);
    DevicePanel = new QWidget(this);
    DevicePanel->setObjectName(QStringLiteral("DevicePanel"));
    auto* grid = new QGridLayout(DevicePanel);

    // Each row puts its label in column 0 and its edit in column 1; the first three rows, which
    // only show what a read returns, are made read-only.
    const auto addRow = [&](int row, QLabel*& label, QLineEdit*& edit, const char* name,
                            bool readOnly) {
        label = new QLabel(DevicePanel);
        edit = MakeEdit(DevicePanel, name, readOnly);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, IDLabel, DeviceIDEdit, "DeviceIDEdit", true);
    addRow(1, SoftVerLabel, DeviceSoftVerEdit, "DeviceSoftVerEdit", true);
    addRow(2, TypeLabel, DeviceTypeEdit, "DeviceTypeEdit", true);
    addRow(3, AssemblyDataLabel, DeviceAssemblyDataEdit, "DeviceAssemblyDataEdit", false);
    addRow(4, SerialNumberLabel, DeviceSerialNumberEdit, "DeviceSerialNumberEdit", false);
    addRow(5, NetAdrLabel, DeviceNetAdrEdit, "DeviceNetAdrEdit", false);
    addRow(6, UserIDLabel, DeviceUserIDEdit, "DeviceUserIDEdit", false);
    LimitToModuleText(DeviceSerialNumberEdit);
    LimitToModuleText(DeviceUserIDEdit);

    cbSetManufDate = new QCheckBox(DevicePanel);
    cbSetManufDate->setObjectName(QStringLiteral("cbSetManufDate"));
    grid->addWidget(cbSetManufDate, 3, 2);
    cbSetDevice = new QCheckBox(DevicePanel);
    cbSetDevice->setObjectName(QStringLiteral("cbSetDevice"));
    grid->addWidget(cbSetDevice, 7, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    layout->addWidget(DevicePanel);
    layout->addStretch(1);
    DeviceBtn = AddWriteBar(layout, this, DeviceBtnPanel, "DeviceBtn");

    // textChanged also fires when a read shows the serial number, as the address rule requires.
    connect(DeviceSerialNumberEdit, &QLineEdit::textChanged, this,
            [this] { DeviceSerialNumberEditChange(); });
    connect(DeviceBtn, &QPushButton::clicked, this, [this] { DeviceBtnClick(true); });
    ApplyTexts();
}

void TDevicePage::ApplyTexts() {
    IDLabel->setText(TrColon(kMainFormIDLabelCaption));
    SoftVerLabel->setText(TrColon(kMainFormSoftVerLabelCaption));
    TypeLabel->setText(TrColon(kMainFormTypeLabelCaption));
    AssemblyDataLabel->setText(TrColon(kMainFormAssemblyDataLabelCaption));
    SerialNumberLabel->setText(TrColon(kMainFormSerialNumberLabelCaption));
    NetAdrLabel->setText(TrColon(kMainFormNetAdrLabelCaption));
    UserIDLabel->setText(TrColon(kMainFormUserIDLabelCaption));
    cbSetManufDate->setText(Tr(kMainFormSetManufCaption));
    cbSetDevice->setText(Tr(kMainFormSetDeviceCaption));
    DeviceBtn->setText(Tr(kMainFormDeviceBtnCaption));
    DeviceBtn->setToolTip(Tr(kMainFormDeviceBtnHint));
}

void TDevicePage::DeviceBtnClick(bool withSender) {
    TConfigImage& config = form.config;
    // A checked date box takes the PC's current date and time, otherwise the edit's text is
    // parsed; the edit then shows the result cut to its first 10 characters, the date part.
    config.manufactureDate = cbSetManufDate->isChecked()
                                 ? DateTimeBytesOf(QDateTime::currentDateTime())
                                 : DateTimeFromText(DeviceAssemblyDataEdit->text());
    DeviceAssemblyDataEdit->setText(DateTimeToText(config.manufactureDate).left(10));

    // The page's own error bit is cleared first so an earlier refusal does not linger once the
    // texts are fixed.
    config.encoderErrors &= ~uint32_t(DeviceTextUnheld);
    // Bitwise & rather than && so both texts are always converted, even when the first one fails.
    const bool held =
        TextToArea(DeviceSerialNumberEdit->text(), config.serialNumber.data(),
                   config.serialNumber.size()) &
        TextToArea(DeviceUserIDEdit->text(), config.userId.data(), config.userId.size());

    config.netAddress = NormaliseEdit16(*DeviceNetAdrEdit, 0);
    if (!held) {
        // Never a "?" in the module: the write waits until the text is one it can hold.
        config.encoderErrors |= DeviceTextUnheld;
        form.RefuseWrite(TextNotInCodePage);
        return;
    }

    // Bit 0 of deviceFlags is what WriteDeviceBlocks checks; with the box clear the block is
    // skipped even in a full write.
    config.deviceFlags = cbSetDevice->isChecked() ? 1u : 0u;
    if (withSender && config.deviceFlags != 0) form.RunOperation(OpSetDevice);
}

void TDevicePage::DeviceSerialNumberEditChange() {
    const QString text = DeviceSerialNumberEdit->text();
    const int n = int(text.size());
    // Only the last two characters count and both must be digits: "AB1207" gives address 7, and
    // "AB1200" gives 100 because 0 is replaced.
    if (n < 2) return;
    const QChar tens = text[n - 2];
    const QChar ones = text[n - 1];
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9') return;
    const int value = (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
    DeviceNetAdrEdit->setText(QString::number(value == 0 ? 100 : value));
}
