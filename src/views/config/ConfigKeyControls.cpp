#include "views/config/ConfigKeyControls.h"

#include "core/session/PageData.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>
#include <QVariant>

namespace {

// The palette a control had before it was marked, given back when the mark goes.
constexpr char kPaletteProperty[] = "kvtPaletteBeforeDiffers";

const QColor kDiffersColour(0xFF, 0xFF, 0x00);

void Mark(QWidget* control) {
    if (control->property(kDiffersProperty).toBool()) return;
    control->setProperty(kPaletteProperty, QVariant::fromValue(control->palette()));
    control->setProperty(kDiffersProperty, true);
    QPalette palette = control->palette();
    // Edits and grids paint their field with Base, lists that take no typing with Button;
    // buttons fill their own area with Window.
    palette.setColor(QPalette::Base, kDiffersColour);
    palette.setColor(QPalette::Button, kDiffersColour);
    palette.setColor(QPalette::Window, kDiffersColour);
    control->setPalette(palette);
    if (qobject_cast<QAbstractButton*>(control)) control->setAutoFillBackground(true);
}

void Unmark(QWidget* control) {
    if (!control->property(kDiffersProperty).toBool()) return;
    control->setPalette(control->property(kPaletteProperty).value<QPalette>());
    control->setProperty(kPaletteProperty, QVariant());
    control->setProperty(kDiffersProperty, QVariant());
    if (qobject_cast<QAbstractButton*>(control)) control->setAutoFillBackground(false);
}

} // namespace

void MarkControl(QWidget* control, bool differs) {
    if (differs)
        Mark(control);
    else
        Unmark(control);
}

QHash<QString, TKeyControl> ConfigKeyControls(const TConfigPages& pages) {
    QHash<QString, TKeyControl> controls;
    const auto add = [&controls](QWidget* page, const char* key, QWidget* control) {
        if (control) controls.insert(QString::fromLatin1(key), {control, page});
    };
    const TProtocolPage* p = pages.protocol;
    add(pages.protocol, "Setting/Manufacturer/Enable", p->cbManufacturer);
    add(pages.protocol, "Setting/Manufacturer/Text", p->ManufacturerEdit);
    add(pages.protocol, "Setting/Device/Enable", p->cbDevice);
    add(pages.protocol, "Setting/Device/Index", p->DeviceCodeComboBox);
    add(pages.protocol, "Setting/SerialNumber/Enable", p->cbSerialNumber);
    add(pages.protocol, "Setting/SerialNumber/Use", p->cbUseSerialNumber);
    add(pages.protocol, "Setting/SerialNumber/Text", p->SerialNumberEdit);
    add(pages.protocol, "Setting/NetAddr/Enable", p->cbNetAddr);
    add(pages.protocol, "Setting/NetAddr/Use", p->cbUseNetAddr);
    add(pages.protocol, "Setting/NetAddr/Text", p->NetAddrEdit);
    add(pages.protocol, "Setting/Password/Enable", p->cbPassword);
    add(pages.protocol, "Setting/Password/Hex", p->PasswordEdit);
    add(pages.protocol, "Setting/Cipher/Enable", p->cbCipher);
    add(pages.protocol, "Setting/Cipher/Index", p->CipherComboBox);
    add(pages.protocol, "Setting/Cipher/Hex", p->CipherKeyEdit);
    add(pages.protocol, "Setting/WaitCommand/Enable", p->cbWaitCommand);
    add(pages.protocol, "Setting/FullDataSend", p->cbFullDataSend);
    add(pages.protocol, "Setting/Operator/Scrambling", p->ScramblingComboBox);
    add(pages.protocol, "Setting/Operator/Avoid", p->AvoidComboBox);
    add(pages.protocol, "Setting/Operator/Code", p->OperatorCodeEdit);
    add(pages.protocol, "Setting/Operator/APN", p->OperatorAPNEdit);
    add(pages.protocol, "Setting/Client/Port", p->ClientPortEdit);
    add(pages.protocol, "Setting/Server/Type", p->ServerTypeComboBox);
    add(pages.protocol, "Setting/Server/Address", p->ServerAddressEdit);
    add(pages.protocol, "Setting/Server/Port", p->ServerPortEdit);
    add(pages.protocol, "Timeout/Period", p->PeriodComboBox);
    add(pages.protocol, "Timeout/PlusHour", p->PlusHourEdit);
    add(pages.protocol, "Timeout/PlusMin", p->PlusMinEdit);
    add(pages.protocol, "Timeout/Random", p->RandomTimeoutEdit);
    add(pages.protocol, "Timeout/Error", p->ErrorTimeoutEdit);
    add(pages.protocol, "Timeout/ErrorNumber", p->ErrorNumberEdit);
    add(pages.protocol, "Timeout/WaitCommand", p->WaitCommandTimeoutEdit);
    add(pages.protocol, "Timeout/Repeate/Enable", p->cbRepeateSend);
    add(pages.protocol, "Timeout/Repeate/Count", p->RepeateCountEdit);
    add(pages.protocol, "Timeout/Repeate/Timeout", p->RepeateTimeoutEdit);
    add(pages.protocol, "Timeout/Module/RxTimeout", p->ModuleRxTimeoutEdit);
    add(pages.protocol, "Timeout/Module/AnswerTimeout", p->ModuleAnswerTimeoutEdit);
    add(pages.protocol, "Timeout/Module/RepeateAT", p->RepeateATEdit);
    add(pages.protocol, "Timeout/Module/NetworkTimeout", p->NetworkTimeoutEdit);
    add(pages.protocol, "Timeout/Module/SendTimeout", p->SendTimeoutEdit);

    add(pages.params, "Parameter/Hex/", pages.params->SelParamStringGrid);

    const TDevicePage* d = pages.device;
    add(pages.device, "Device/Setting/ID", d->DeviceIDEdit);
    add(pages.device, "Device/Setting/SoftVer", d->DeviceSoftVerEdit);
    add(pages.device, "Device/Setting/Type", d->DeviceTypeEdit);
    add(pages.device, "Device/Setting/AssemblyData", d->DeviceAssemblyDataEdit);
    add(pages.device, "Device/Setting/SerialNumber", d->DeviceSerialNumberEdit);
    add(pages.device, "Device/Setting/NetAdr", d->DeviceNetAdrEdit);
    add(pages.device, "Device/Setting/UserID", d->DeviceUserIDEdit);
    add(pages.device, "Device/Setting/SetDevice", d->cbSetDevice);
    add(pages.device, "Device/Setting/SetManuf", d->cbSetManufDate);

    const TTimePage* t = pages.time;
    add(pages.time, "Device/Time/CurrentTime", t->CurrentTimeEdit);
    add(pages.time, "Device/Time/WorkingTime", t->WorkingTimeEdit);
    add(pages.time, "Device/Time/TimeSync", t->cbTimeSync);
    add(pages.time, "Device/Time/TimeZone", t->TimeZoneEdit);
    add(pages.time, "Device/Time/LowerLimit", t->LowerLimitEdit);
    add(pages.time, "Device/Time/UpperLimit", t->UpperLimitEdit);
    add(pages.time, "Device/Time/SummerTime", t->DaylightBeginEdit);
    add(pages.time, "Device/Time/WinterTime", t->DaylightEndEdit);
    add(pages.time, "Device/Time/PCTimeFlag", t->cbCurrentPCTime);
    add(pages.time, "Device/Time/CTTimeFlag", t->cbCurrentTime);
    add(pages.time, "Device/Time/DisableDSFlag", t->cbDisableDS);
    add(pages.time, "Device/Time/AutoDSFlag", t->cbAutoDS);
    add(pages.time, "Device/Time/SetDSFlag", t->cbSetDS);

    // The sensor timing keys in the image's order (kSensorTimingItems).
    static const char* const timing[] = {
        "Device/Timeout/PollingPeriod",     "Device/Timeout/DeactPeriod",
        "Device/Timeout/LightingTime",      "Device/Timeout/DelayBefore",
        "Device/Timeout/DelayBetween",      "Device/Timeout/NoiseFilter",
        "Device/Timeout/ActivationTimeout", "Device/Timeout/DeactivationTimeout",
        "Device/Timeout/OptoOnTimeout",     "Device/Timeout/OptoOffTimeout"};
    static_assert(std::size(timing) == kSensorTimingItems.size());
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        add(pages.timeouts, timing[i], pages.timeouts->EditOfItem(kSensorTimingItems[i]));

    const TCountersPage* c = pages.counters;
    add(pages.counters, "Counters/WeightMul1", c->Pulse1WeightMulEdit);
    add(pages.counters, "Counters/WeightDiv1", c->Pulse1WeightDivEdit);
    add(pages.counters, "Counters/WeightMul2", c->Pulse2WeightMulEdit);
    add(pages.counters, "Counters/WeightDiv2", c->Pulse2WeightDivEdit);
    add(pages.counters, "Counters/Difference", c->DifferenceEdit);
    add(pages.counters, "Counters/Counter1", c->Counter1Edit);
    add(pages.counters, "Counters/Counter2", c->Counter2Edit);
    add(pages.counters, "Counters/Maximum1", c->MaxCounter1Edit);
    add(pages.counters, "Counters/Maximum2", c->MaxCounter2Edit);
    add(pages.counters, "Counters/CountersFlag", c->cbCounters);

    const TBatteryPage* b = pages.battery;
    add(pages.battery, "Battery/Max1", b->Battery1MaxEdit);
    add(pages.battery, "Battery/Cur1", b->Battery1CurEdit);
    add(pages.battery, "Battery/Max2", b->Battery2MaxEdit);
    add(pages.battery, "Battery/Cur2", b->Battery2CurEdit);
    add(pages.battery, "Battery/BatteryFlag", b->cbBattery);
    add(pages.battery, "Battery/BatteryNewFlag", b->cbBatteryNew);
    return controls;
}

QSet<QWidget*> MarkDifferingControls(const TConfigPages& pages, const QSet<QString>& keys) {
    ClearDifferingControls(pages);
    const QHash<QString, TKeyControl> controls = ConfigKeyControls(pages);
    QSet<QWidget*> marked;
    for (const QString& key : keys) {
        const auto found = controls.constFind(key);
        if (found == controls.constEnd()) continue;
        Mark(found->control);
        marked.insert(found->page);
    }
    return marked;
}

void ClearDifferingControls(const TConfigPages& pages) {
    for (const TKeyControl& control : ConfigKeyControls(pages))
        Unmark(control.control);
}
