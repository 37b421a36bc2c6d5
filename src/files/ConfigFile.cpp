/*
 * Moves every stored setting between the main form's controls and an XML store through one table
 * of keys, each naming a group, a path inside it, a stored form, the control that shows it and a
 * default. SaveConfigKeys calls EncodeAllTabs, then walks the table in order, clearing and
 * recreating each group element under the start element as the group changes and writing each key
 * through SaveKey. LoadConfigKeys walks the table twice, finding each group element, which may be
 * absent, and lets LoadKey put the stored value or its default into the control; the second pass
 * handles only keys marked late. Loading ends by redrawing the parameters page's lists, since the
 * parameter area goes into the form's config, not into a control.
 */
#include "ConfigFile.h"

#include "BatteryPage.h"
#include "ConfigCodec.h"
#include "ConfigSteps.h"
#include "CountersPage.h"
#include "DateTimeText.h"
#include "DevicePage.h"
#include "MainForm.h"
#include "ParamsPage.h"
#include "ProtocolPage.h"
#include "TimePage.h"
#include "TimeoutsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Each form decides both how SaveKey turns a control into stored text and how LoadKey turns stored
// text, or the key's default, back into the control.
enum class KeyForm {
    Bool,      // check box, "1" / "0"
    Index,     // drop-down list item index
    FirstItem, // item index written, never read back: the list takes its first item
    Text,      // control text, unchanged
    Number,    // control text written unchanged, read as an integer
    Password,  // scrambled access code
    CipherKey, // scrambled encryption key
    TimeZone,  // edit text written, read as one signed byte
    HexBlock,  // the parameter list area of the image, as element text
};

// These values index kConfigGroups in GroupPath, so both must keep the same order.
enum Group { Setting, Timeout, Parameter, Device, Counters, Battery };

// One row of the key table: group and path locate the element under the start element, form picks
// the conversion, and control fetches the widget from the form passed in.
struct TConfigKey {
    Group group;
    const char* path;
    KeyForm form;
    QWidget* (*control)(TMainForm&); // null for the hex block
    // For Bool keys, any non-zero value means ticked by default.
    int number;                      // default of Bool, Index, Number and TimeZone
    const char* text;                // default of Text
    // Put into its control after all other keys: ticking a daylight saving flag fills its preset
    // dates, which must not replace the dates the file holds.
    bool late = false;
};

// Each use becomes a captureless lambda that converts to the control function pointer and looks
// the widget up in the form given at call time, so the table stores no widget pointers and can be
// a constant.
#define KVT_CONTROL(page, name) [](TMainForm& f) -> QWidget* { return f.page->name; }

// Every key in document order.
// clang-format off
const TConfigKey kConfigKeys[] = {
    {Setting, "Manufacturer/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbManufacturer), 1, nullptr},
    {Setting, "Manufacturer/Text", KeyForm::Text, KVT_CONTROL(protocolPage, ManufacturerEdit), 0, "ORB"},
    {Setting, "Device/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbDevice), 1, nullptr},
    {Setting, "Device/Index", KeyForm::FirstItem, KVT_CONTROL(protocolPage, DeviceCodeComboBox), 0, nullptr},
    {Setting, "SerialNumber/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbSerialNumber), 1, nullptr},
    {Setting, "SerialNumber/Use", KeyForm::Bool, KVT_CONTROL(protocolPage, cbUseSerialNumber), 0, nullptr},
    {Setting, "SerialNumber/Text", KeyForm::Text, KVT_CONTROL(protocolPage, SerialNumberEdit), 0, "00000000"},
    {Setting, "NetAddr/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbNetAddr), 0, nullptr},
    {Setting, "NetAddr/Use", KeyForm::Bool, KVT_CONTROL(protocolPage, cbUseNetAddr), 0, nullptr},
    {Setting, "NetAddr/Text", KeyForm::Text, KVT_CONTROL(protocolPage, NetAddrEdit), 0, "0"},
    {Setting, "Password/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbPassword), 0, nullptr},
    {Setting, "Password/Hex", KeyForm::Password, KVT_CONTROL(protocolPage, PasswordEdit), 0, ""},
    {Setting, "Cipher/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbCipher), 0, nullptr},
    {Setting, "Cipher/Index", KeyForm::Index, KVT_CONTROL(protocolPage, CipherComboBox), 0, nullptr},
    {Setting, "Cipher/Hex", KeyForm::CipherKey, KVT_CONTROL(protocolPage, CipherKeyEdit), 0, ""},
    {Setting, "WaitCommand/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbWaitCommand), 0, nullptr},
    {Setting, "FullDataSend", KeyForm::Bool, KVT_CONTROL(protocolPage, cbFullDataSend), 0, nullptr},
    {Setting, "Operator/Scrambling", KeyForm::Index, KVT_CONTROL(protocolPage, ScramblingComboBox), 1, nullptr},
    {Setting, "Operator/Avoid", KeyForm::Index, KVT_CONTROL(protocolPage, AvoidComboBox), 1, nullptr},
    {Setting, "Operator/Code", KeyForm::Text, KVT_CONTROL(protocolPage, OperatorCodeEdit), 0, "25701"},
    {Setting, "Operator/APN", KeyForm::Text, KVT_CONTROL(protocolPage, OperatorAPNEdit), 0, "nbiot"},
    {Setting, "Client/Port", KeyForm::Number, KVT_CONTROL(protocolPage, ClientPortEdit), 5555, nullptr},
    {Setting, "Server/Type", KeyForm::Index, KVT_CONTROL(protocolPage, ServerTypeComboBox), 0, nullptr},
    {Setting, "Server/Address", KeyForm::Text, KVT_CONTROL(protocolPage, ServerAddressEdit), 0, "127.0.0.1"},
    {Setting, "Server/Port", KeyForm::Number, KVT_CONTROL(protocolPage, ServerPortEdit), 9999, nullptr},

    {Timeout, "Period", KeyForm::Index, KVT_CONTROL(protocolPage, PeriodComboBox), 18, nullptr},
    {Timeout, "PlusHour", KeyForm::Number, KVT_CONTROL(protocolPage, PlusHourEdit), 0, nullptr},
    {Timeout, "PlusMin", KeyForm::Number, KVT_CONTROL(protocolPage, PlusMinEdit), 0, nullptr},
    {Timeout, "Random", KeyForm::Number, KVT_CONTROL(protocolPage, RandomTimeoutEdit), 0, nullptr},
    {Timeout, "Error", KeyForm::Number, KVT_CONTROL(protocolPage, ErrorTimeoutEdit), 60, nullptr},
    {Timeout, "ErrorNumber", KeyForm::Number, KVT_CONTROL(protocolPage, ErrorNumberEdit), 3, nullptr},
    {Timeout, "WaitCommand", KeyForm::Number, KVT_CONTROL(protocolPage, WaitCommandTimeoutEdit), 10000, nullptr},
    {Timeout, "Repeate/Enable", KeyForm::Bool, KVT_CONTROL(protocolPage, cbRepeateSend), 0, nullptr},
    {Timeout, "Repeate/Count", KeyForm::Number, KVT_CONTROL(protocolPage, RepeateCountEdit), 3, nullptr},
    {Timeout, "Repeate/Timeout", KeyForm::Number, KVT_CONTROL(protocolPage, RepeateTimeoutEdit), 3000, nullptr},
    {Timeout, "Module/RxTimeout", KeyForm::Number, KVT_CONTROL(protocolPage, ModuleRxTimeoutEdit), 20, nullptr},
    {Timeout, "Module/AnswerTimeout", KeyForm::Number, KVT_CONTROL(protocolPage, ModuleAnswerTimeoutEdit), 3000, nullptr},
    {Timeout, "Module/RepeateAT", KeyForm::Number, KVT_CONTROL(protocolPage, RepeateATEdit), 3, nullptr},
    {Timeout, "Module/NetworkTimeout", KeyForm::Number, KVT_CONTROL(protocolPage, NetworkTimeoutEdit), 120, nullptr},
    {Timeout, "Module/SendTimeout", KeyForm::Number, KVT_CONTROL(protocolPage, SendTimeoutEdit), 3000, nullptr},

    {Parameter, "Hex/", KeyForm::HexBlock, nullptr, 0, ""},

    {Device, "Setting/ID", KeyForm::Text, KVT_CONTROL(devicePage, DeviceIDEdit), 0, ""},
    {Device, "Setting/SoftVer", KeyForm::Text, KVT_CONTROL(devicePage, DeviceSoftVerEdit), 0, ""},
    {Device, "Setting/Type", KeyForm::Text, KVT_CONTROL(devicePage, DeviceTypeEdit), 0, ""},
    {Device, "Setting/AssemblyData", KeyForm::Text, KVT_CONTROL(devicePage, DeviceAssemblyDataEdit), 0, ""},
    {Device, "Setting/SerialNumber", KeyForm::Text, KVT_CONTROL(devicePage, DeviceSerialNumberEdit), 0, ""},
    {Device, "Setting/NetAdr", KeyForm::Text, KVT_CONTROL(devicePage, DeviceNetAdrEdit), 0, ""},
    {Device, "Setting/UserID", KeyForm::Text, KVT_CONTROL(devicePage, DeviceUserIDEdit), 0, ""},
    {Device, "Setting/SetDevice", KeyForm::Bool, KVT_CONTROL(devicePage, cbSetDevice), 0, nullptr},
    {Device, "Setting/SetManuf", KeyForm::Bool, KVT_CONTROL(devicePage, cbSetManufDate), 0, nullptr},
    {Device, "Time/CurrentTime", KeyForm::Text, KVT_CONTROL(timePage, CurrentTimeEdit), 0, ""},
    {Device, "Time/WorkingTime", KeyForm::Text, KVT_CONTROL(timePage, WorkingTimeEdit), 0, ""},
    {Device, "Time/TimeSync", KeyForm::Bool, KVT_CONTROL(timePage, cbTimeSync), 1, nullptr},
    {Device, "Time/TimeZone", KeyForm::TimeZone, KVT_CONTROL(timePage, TimeZoneEdit), 3, nullptr},
    {Device, "Time/LowerLimit", KeyForm::Text, KVT_CONTROL(timePage, LowerLimitEdit), 0, "0"},
    {Device, "Time/UpperLimit", KeyForm::Text, KVT_CONTROL(timePage, UpperLimitEdit), 0, "0"},
    {Device, "Time/SummerTime", KeyForm::Text, KVT_CONTROL(timePage, DaylightBeginEdit), 0, "", true},
    {Device, "Time/WinterTime", KeyForm::Text, KVT_CONTROL(timePage, DaylightEndEdit), 0, "", true},
    {Device, "Time/PCTimeFlag", KeyForm::Bool, KVT_CONTROL(timePage, cbCurrentPCTime), 0, nullptr},
    {Device, "Time/CTTimeFlag", KeyForm::Bool, KVT_CONTROL(timePage, cbCurrentTime), 0, nullptr},
    {Device, "Time/DisableDSFlag", KeyForm::Bool, KVT_CONTROL(timePage, cbDisableDS), 0, nullptr},
    {Device, "Time/AutoDSFlag", KeyForm::Bool, KVT_CONTROL(timePage, cbAutoDS), 0, nullptr},
    {Device, "Time/SetDSFlag", KeyForm::Bool, KVT_CONTROL(timePage, cbSetDS), 0, nullptr},
    {Device, "Timeout/PollingPeriod", KeyForm::Text, KVT_CONTROL(timeoutsPage, PollingPeriodEdit), 0, ""},
    {Device, "Timeout/DeactPeriod", KeyForm::Text, KVT_CONTROL(timeoutsPage, DeactivatedPollingPeriodEdit), 0, ""},
    {Device, "Timeout/LightingTime", KeyForm::Text, KVT_CONTROL(timeoutsPage, LightingTimeEdit), 0, ""},
    {Device, "Timeout/DelayBefore", KeyForm::Text, KVT_CONTROL(timeoutsPage, DelayBeforeEdit), 0, ""},
    {Device, "Timeout/DelayBetween", KeyForm::Text, KVT_CONTROL(timeoutsPage, DelayBetweenEdit), 0, ""},
    {Device, "Timeout/NoiseFilter", KeyForm::Text, KVT_CONTROL(timeoutsPage, NoiseFilterEdit), 0, ""},
    {Device, "Timeout/ActivationTimeout", KeyForm::Text, KVT_CONTROL(timeoutsPage, ActivationTimeoutEdit), 0, ""},
    {Device, "Timeout/DeactivationTimeout", KeyForm::Text, KVT_CONTROL(timeoutsPage, DeactivationTimeoutEdit), 0, ""},
    {Device, "Timeout/OptoOnTimeout", KeyForm::Text, KVT_CONTROL(timeoutsPage, OptoOnTimeoutEdit), 0, ""},
    {Device, "Timeout/OptoOffTimeout", KeyForm::Text, KVT_CONTROL(timeoutsPage, OptoOffTimeoutEdit), 0, ""},

    {Counters, "WeightMul1", KeyForm::Text, KVT_CONTROL(countersPage, Pulse1WeightMulEdit), 0, ""},
    {Counters, "WeightDiv1", KeyForm::Text, KVT_CONTROL(countersPage, Pulse1WeightDivEdit), 0, ""},
    {Counters, "WeightMul2", KeyForm::Text, KVT_CONTROL(countersPage, Pulse2WeightMulEdit), 0, ""},
    {Counters, "WeightDiv2", KeyForm::Text, KVT_CONTROL(countersPage, Pulse2WeightDivEdit), 0, ""},
    {Counters, "Difference", KeyForm::Text, KVT_CONTROL(countersPage, DifferenceEdit), 0, ""},
    {Counters, "Counter1", KeyForm::Text, KVT_CONTROL(countersPage, Counter1Edit), 0, ""},
    {Counters, "Counter2", KeyForm::Text, KVT_CONTROL(countersPage, Counter2Edit), 0, ""},
    {Counters, "Maximum1", KeyForm::Text, KVT_CONTROL(countersPage, MaxCounter1Edit), 0, ""},
    {Counters, "Maximum2", KeyForm::Text, KVT_CONTROL(countersPage, MaxCounter2Edit), 0, ""},
    {Counters, "CountersFlag", KeyForm::Bool, KVT_CONTROL(countersPage, cbCounters), 0, nullptr},

    {Battery, "Max1", KeyForm::Number, KVT_CONTROL(batteryPage, Battery1MaxEdit), 1200000, nullptr},
    {Battery, "Cur1", KeyForm::Number, KVT_CONTROL(batteryPage, Battery1CurEdit), 1200000, nullptr},
    {Battery, "Max2", KeyForm::Number, KVT_CONTROL(batteryPage, Battery2MaxEdit), 17000000, nullptr},
    {Battery, "Cur2", KeyForm::Number, KVT_CONTROL(batteryPage, Battery2CurEdit), 17000000, nullptr},
    {Battery, "BatteryFlag", KeyForm::Bool, KVT_CONTROL(batteryPage, cbBattery), 0, nullptr},
    {Battery, "BatteryNewFlag", KeyForm::Bool, KVT_CONTROL(batteryPage, cbBatteryNew), 0, nullptr},
};
// clang-format on

#undef KVT_CONTROL

// Example: Battery, the sixth enum value, selects kConfigGroups[5] and gains a trailing slash, so
// each key path is taken relative to that element.
QString GroupPath(Group group) {
    return QString::fromLatin1(kConfigGroups[group]) + QLatin1Char('/');
}

// Edits and the editable battery capacity lists both carry a text.
QString ControlText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    // Widgets of any other type give an empty text.
    return QString();
}

// Text for a widget of any other type is dropped.
void SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
}

// The static casts rely on the table pairing Bool keys with check boxes and Index and FirstItem
// keys with drop-down lists; HexBlock has no control and writes the form's parameter area instead.
void SaveKey(TMainForm& form, TMyXmlFile& store, TXmlElement group, const TConfigKey& key) {
    const QString path = QString::fromLatin1(key.path);
    // key.control is null only for the hex block row, so every other form works on a real widget.
    QWidget* control = key.control ? key.control(form) : nullptr;
    switch (key.form) {
    case KeyForm::Bool:
        store.WriteBool(group, path, static_cast<QCheckBox*>(control)->isChecked());
        break;
    case KeyForm::Index:
    case KeyForm::FirstItem:
        // FirstItem still writes the current index, though LoadKey never reads it back.
        store.WriteInteger(group, path, static_cast<QComboBox*>(control)->currentIndex());
        break;
    case KeyForm::Text:
    case KeyForm::Number:
    case KeyForm::TimeZone:
        // Number and TimeZone keys are written as the control shows them, so the file keeps the
        // user's text; only loading parses them as integers.
        store.WriteString(group, path, ControlText(control));
        break;
    case KeyForm::Password:
        // The two secret forms use different addends, and LoadKey must unscramble each with the
        // same one.
        store.WriteString(group, path, ScrambleText(ControlText(control), kPasswordAddend));
        break;
    case KeyForm::CipherKey:
        store.WriteString(group, path, ScrambleText(ControlText(control), kCipherKeyAddend));
        break;
    case KeyForm::HexBlock:
        // The whole parameter area, kParamAreaSize bytes of form.config.paramArea, becomes one
        // element's text.
        store.WriteString(group, path, HexBlockText(form.config.paramArea.data(), kParamAreaSize));
        break;
    }
}

// `group` is null when the file lacks the group: every key then takes its default.
void LoadKey(TMainForm& form, const TMyXmlFile& store, TXmlElement group, const TConfigKey& key) {
    const QString path = QString::fromLatin1(key.path);
    // Both readers go straight to the default when the group is missing, without touching the
    // store.
    const auto readInt = [&](int def) { return group ? store.ReadInteger(group, path, def) : def; };
    const auto readText = [&](const char* def) {
        // A null text default reads as an empty string.
        const QString fallback = QString::fromLatin1(def ? def : "");
        return group ? store.ReadString(group, path, fallback) : fallback;
    };
    QWidget* control = key.control ? key.control(form) : nullptr;
    switch (key.form) {
    case KeyForm::Bool: {
        const bool def = key.number != 0;
        static_cast<QCheckBox*>(control)->setChecked(group ? store.ReadBool(group, path, def)
                                                           : def);
        break;
    }
    case KeyForm::Index: {
        auto* combo = static_cast<QComboBox*>(control);
        int index = readInt(key.number);
        // An index the list does not have cannot be shown: it counts as unreadable.
        if (index < 0 || index >= combo->count()) index = key.number;
        combo->setCurrentIndex(index);
        break;
    }
    case KeyForm::FirstItem:
        static_cast<QComboBox*>(control)->setCurrentIndex(0);
        break;
    case KeyForm::Text:
        SetControlText(control, readText(key.text));
        break;
    case KeyForm::Number:
        // The integer read, or the key's default, is shown as decimal text.
        SetControlText(control, QString::number(readInt(key.number)));
        break;
    case KeyForm::Password:
        SetControlText(control, UnscrambleText(readText(key.text), kPasswordAddend));
        break;
    case KeyForm::CipherKey:
        SetControlText(control, UnscrambleText(readText(key.text), kCipherKeyAddend));
        break;
    case KeyForm::TimeZone: {
        // Only the low byte is kept and taken as signed: 3 stays 3, 255 becomes -1 and 300 becomes
        // 44.
        const auto zone = static_cast<int8_t>(static_cast<uint8_t>(readInt(key.number)));
        // Besides the edit text, the zone goes straight into byte 1 of the form's time sync data.
        form.config.timeSync[1] = static_cast<uint8_t>(zone);
        SetControlText(control, TimeZoneText(zone));
        break;
    }
    case KeyForm::HexBlock:
        // The area is filled in place; the parameters page shows it only once LoadConfigKeys
        // redraws its lists.
        HexBlockToArea(readText(key.text), form.config.paramArea.data(), kParamAreaSize);
        break;
    }
}

} // namespace

void SaveConfigKeys(TMainForm& form, TMyXmlFile& store, TXmlElement start) {
    // Runs before the first key is saved, and so before the hex block copies
    // form.config.paramArea.
    EncodeAllTabs(form);
    int current = -1;
    TXmlElement group;
    for (const TConfigKey& key : kConfigKeys) {
        // Groups are recognised by a change from the previous key's group, so each group's keys
        // must stay consecutive in the table: a group met again later would be cleared and
        // recreated here, losing the keys already written to it.
        if (key.group != current) {
            current = key.group;
            // Deleting first drops whatever the group held before, so after saving it holds only
            // the table's keys.
            store.DeleteKey(start, GroupPath(key.group));
            group = store.GetOrCreateElement(start, GroupPath(key.group));
        }
        // Without its group element a key would land on the start element: leave it out.
        if (group) SaveKey(form, store, group, key);
    }
}

// The store is only read here; a missing group is never created, and its keys take their defaults.
void LoadConfigKeys(TMainForm& form, const TMyXmlFile& store, TXmlElement start) {
    // Each pass runs over the whole table with its own group tracking, so every key is loaded
    // exactly once, in table order within its pass.
    for (const bool late : {false, true}) {
        int current = -1;
        TXmlElement group;
        for (const TConfigKey& key : kConfigKeys) {
            if (key.group != current) {
                current = key.group;
                group = store.FindElement(start, GroupPath(key.group));
            }
            if (key.late == late) LoadKey(form, store, group, key);
        }
    }
    // The hex block was copied into config.paramArea without touching the page, so both parameter
    // lists are redrawn from it last.
    form.paramsPage->ShowAvailableParams();
    form.paramsPage->ShowSelectedParams();
}
