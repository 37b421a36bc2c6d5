// Each configuration page's edits with the typing rule of the module item they show.

#include "views/config/BatteryPage.h"
#include "views/config/ConfigSteps.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/FieldEdits.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>

void ApplyFieldRules(const TConfigPages& pages) {
    using enum TField;
    const TDevicePage& d = *pages.device;
    const TProtocolPage& p = *pages.protocol;
    const TTimePage& t = *pages.time;
    const TBatteryPage& b = *pages.battery;
    const TCountersPage& c = *pages.counters;
    const std::pair<QLineEdit*, TField> edits[] = {
        {d.DeviceAssemblyDataEdit, DeviceManufactureDate},
        {d.DeviceSerialNumberEdit, DeviceSerialNumber},
        {d.DeviceNetAdrEdit, DeviceNetAddress},
        {d.DeviceUserIDEdit, DeviceUserId},
        {p.ManufacturerEdit, ProtocolManufacturer},
        {p.SerialNumberEdit, ProtocolSerialNumber},
        {p.NetAddrEdit, ProtocolNetAddress},
        {p.PasswordEdit, ProtocolAccessCode},
        {p.CipherKeyEdit, ProtocolCipherKey},
        {p.OperatorCodeEdit, ProtocolOperatorCode},
        {p.OperatorAPNEdit, ProtocolApn},
        {p.ClientPortEdit, ProtocolClientPort},
        {p.ServerAddressEdit, ProtocolServerAddress},
        {p.ServerPortEdit, ProtocolServerPort},
        {p.PlusHourEdit, ProtocolPlusHour},
        {p.PlusMinEdit, ProtocolPlusMin},
        {p.RandomTimeoutEdit, ProtocolRandomTimeout},
        {p.ErrorTimeoutEdit, ProtocolErrorTimeout},
        {p.ErrorNumberEdit, ProtocolErrorNumber},
        {p.WaitCommandTimeoutEdit, ProtocolWaitCommandTimeout},
        {p.RepeateCountEdit, ProtocolRepeatCount},
        {p.RepeateTimeoutEdit, ProtocolRepeatTimeout},
        {p.ModuleRxTimeoutEdit, ProtocolModuleRxTimeout},
        {p.ModuleAnswerTimeoutEdit, ProtocolModuleAnswerTimeout},
        {p.RepeateATEdit, ProtocolRepeatAt},
        {p.NetworkTimeoutEdit, ProtocolNetworkTimeout},
        {p.SendTimeoutEdit, ProtocolSendTimeout},
        {t.CurrentTimeEdit, TimeCurrentTime},
        {t.TimeZoneEdit, TimeZone},
        {t.LowerLimitEdit, TimeLowerLimit},
        {t.UpperLimitEdit, TimeUpperLimit},
        {t.DaylightBeginEdit, TimeDaylightBegin},
        {t.DaylightEndEdit, TimeDaylightEnd},
        {b.Battery1MaxEdit->lineEdit(), BatteryMax1},
        {b.Battery1CurEdit, BatteryCurrent1},
        {b.Battery2MaxEdit->lineEdit(), BatteryMax2},
        {b.Battery2CurEdit, BatteryCurrent2},
        {c.Counter1Edit, Counter1},
        {c.Counter2Edit, Counter2},
        {c.MaxCounter1Edit, CounterMax1},
        {c.MaxCounter2Edit, CounterMax2},
        {c.Pulse1WeightMulEdit, Weight1Multiplier},
        {c.Pulse1WeightDivEdit, Weight1Divider},
        {c.Pulse2WeightMulEdit, Weight2Multiplier},
        {c.Pulse2WeightDivEdit, Weight2Divider},
    };
    for (const auto& [edit, field] : edits)
        if (edit) ApplyFieldRule(edit, field);
    // The sensor timing items in the data's order.
    const TField timing[] = {Timing1,  Timing10, Timing2, Timing3, Timing4,
                             Timing11, Timing5,  Timing6, Timing7, Timing8};
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i)
        if (QLineEdit* edit = pages.timeouts->EditOfItem(kSensorTimingItems[i]))
            ApplyFieldRule(edit, timing[i]);
}
