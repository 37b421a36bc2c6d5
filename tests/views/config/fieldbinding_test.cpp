// The configuration pages' controls bound to their fields, against the bindings written out by
// hand: Compare marks the control a file key names, and each edit checks what its field holds.

#include "core/files/ConfigFile.h"
#include "core/session/FieldRules.h"
#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/ConfigKeyControls.h"
#include "views/config/ConfigSteps.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using FieldBindingTest = FormFixture;

// One row of the hand-written key table, checked against the map that ConfigKeyControls builds.
struct TKeyCase {
    // Key path exactly as a config file spells it, since the lookup below is an exact QHash match.
    const char* key;
    // Widget expected to show the key. It need not be a line edit: "Parameter/Hex/" maps to the
    // parameter grid.
    QWidget* control;
    // Page expected to hold the control, compared against the page the map records.
    QWidget* page;
};

TEST_F(FieldBindingTest, EveryFileKeyNamesTheControlThatShowsIt) {
    // Page pointers from the fixture's form. The tables below read their controls through these
    // pointers.
    const TConfigPages pg = Form().ConfigPages();
    // Kept apart from ConfigKeyControls on purpose, so that a key moved to another control in one
    // place and not the other fails here. The trailing slash of "Parameter/Hex/" is part of the
    // key and must match.
    const TKeyCase cases[] = {
        {"Setting/Manufacturer/Enable", pg.protocol->cbManufacturer, pg.protocol},
        {"Setting/Manufacturer/Text", pg.protocol->ManufacturerEdit, pg.protocol},
        {"Setting/Device/Enable", pg.protocol->cbDevice, pg.protocol},
        {"Setting/Device/Index", pg.protocol->DeviceCodeComboBox, pg.protocol},
        {"Setting/SerialNumber/Enable", pg.protocol->cbSerialNumber, pg.protocol},
        {"Setting/SerialNumber/Use", pg.protocol->cbUseSerialNumber, pg.protocol},
        {"Setting/SerialNumber/Text", pg.protocol->SerialNumberEdit, pg.protocol},
        {"Setting/NetAddr/Enable", pg.protocol->cbNetAddr, pg.protocol},
        {"Setting/NetAddr/Use", pg.protocol->cbUseNetAddr, pg.protocol},
        {"Setting/NetAddr/Text", pg.protocol->NetAddrEdit, pg.protocol},
        {"Setting/Password/Enable", pg.protocol->cbPassword, pg.protocol},
        {"Setting/Password/Hex", pg.protocol->PasswordEdit, pg.protocol},
        {"Setting/Cipher/Enable", pg.protocol->cbCipher, pg.protocol},
        {"Setting/Cipher/Index", pg.protocol->CipherComboBox, pg.protocol},
        {"Setting/Cipher/Hex", pg.protocol->CipherKeyEdit, pg.protocol},
        {"Setting/WaitCommand/Enable", pg.protocol->cbWaitCommand, pg.protocol},
        {"Setting/FullDataSend", pg.protocol->cbFullDataSend, pg.protocol},
        {"Setting/Operator/Scrambling", pg.protocol->ScramblingComboBox, pg.protocol},
        {"Setting/Operator/Avoid", pg.protocol->AvoidComboBox, pg.protocol},
        {"Setting/Operator/Code", pg.protocol->OperatorCodeEdit, pg.protocol},
        {"Setting/Operator/APN", pg.protocol->OperatorAPNEdit, pg.protocol},
        {"Setting/Client/Port", pg.protocol->ClientPortEdit, pg.protocol},
        {"Setting/Server/Type", pg.protocol->ServerTypeComboBox, pg.protocol},
        {"Setting/Server/Address", pg.protocol->ServerAddressEdit, pg.protocol},
        {"Setting/Server/Port", pg.protocol->ServerPortEdit, pg.protocol},
        {"Timeout/Period", pg.protocol->PeriodComboBox, pg.protocol},
        {"Timeout/PlusHour", pg.protocol->PlusHourEdit, pg.protocol},
        {"Timeout/PlusMin", pg.protocol->PlusMinEdit, pg.protocol},
        {"Timeout/Random", pg.protocol->RandomTimeoutEdit, pg.protocol},
        {"Timeout/Error", pg.protocol->ErrorTimeoutEdit, pg.protocol},
        {"Timeout/ErrorNumber", pg.protocol->ErrorNumberEdit, pg.protocol},
        {"Timeout/WaitCommand", pg.protocol->WaitCommandTimeoutEdit, pg.protocol},
        {"Timeout/Repeate/Enable", pg.protocol->cbRepeateSend, pg.protocol},
        {"Timeout/Repeate/Count", pg.protocol->RepeateCountEdit, pg.protocol},
        {"Timeout/Repeate/Timeout", pg.protocol->RepeateTimeoutEdit, pg.protocol},
        {"Timeout/Module/RxTimeout", pg.protocol->ModuleRxTimeoutEdit, pg.protocol},
        {"Timeout/Module/AnswerTimeout", pg.protocol->ModuleAnswerTimeoutEdit, pg.protocol},
        {"Timeout/Module/RepeateAT", pg.protocol->RepeateATEdit, pg.protocol},
        {"Timeout/Module/NetworkTimeout", pg.protocol->NetworkTimeoutEdit, pg.protocol},
        {"Timeout/Module/SendTimeout", pg.protocol->SendTimeoutEdit, pg.protocol},
        {"Parameter/Hex/", pg.params->SelParamStringGrid, pg.params},
        {"Device/Setting/ID", pg.device->DeviceIDEdit, pg.device},
        {"Device/Setting/SoftVer", pg.device->DeviceSoftVerEdit, pg.device},
        {"Device/Setting/Type", pg.device->DeviceTypeEdit, pg.device},
        {"Device/Setting/AssemblyData", pg.device->DeviceAssemblyDataEdit, pg.device},
        {"Device/Setting/SerialNumber", pg.device->DeviceSerialNumberEdit, pg.device},
        {"Device/Setting/NetAdr", pg.device->DeviceNetAdrEdit, pg.device},
        {"Device/Setting/UserID", pg.device->DeviceUserIDEdit, pg.device},
        {"Device/Setting/SetDevice", pg.device->cbSetDevice, pg.device},
        {"Device/Setting/SetManuf", pg.device->cbSetManufDate, pg.device},
        {"Device/Time/CurrentTime", pg.time->CurrentTimeEdit, pg.time},
        {"Device/Time/WorkingTime", pg.time->WorkingTimeEdit, pg.time},
        {"Device/Time/TimeSync", pg.time->cbTimeSync, pg.time},
        {"Device/Time/TimeZone", pg.time->TimeZoneEdit, pg.time},
        {"Device/Time/LowerLimit", pg.time->LowerLimitEdit, pg.time},
        {"Device/Time/UpperLimit", pg.time->UpperLimitEdit, pg.time},
        {"Device/Time/SummerTime", pg.time->DaylightBeginEdit, pg.time},
        {"Device/Time/WinterTime", pg.time->DaylightEndEdit, pg.time},
        {"Device/Time/PCTimeFlag", pg.time->cbCurrentPCTime, pg.time},
        {"Device/Time/CTTimeFlag", pg.time->cbCurrentTime, pg.time},
        {"Device/Time/DisableDSFlag", pg.time->cbDisableDS, pg.time},
        {"Device/Time/AutoDSFlag", pg.time->cbAutoDS, pg.time},
        {"Device/Time/SetDSFlag", pg.time->cbSetDS, pg.time},
        {"Device/Timeout/PollingPeriod", pg.timeouts->PollingPeriodEdit, pg.timeouts},
        {"Device/Timeout/DeactPeriod", pg.timeouts->DeactivatedPollingPeriodEdit, pg.timeouts},
        {"Device/Timeout/LightingTime", pg.timeouts->LightingTimeEdit, pg.timeouts},
        {"Device/Timeout/DelayBefore", pg.timeouts->DelayBeforeEdit, pg.timeouts},
        {"Device/Timeout/DelayBetween", pg.timeouts->DelayBetweenEdit, pg.timeouts},
        {"Device/Timeout/NoiseFilter", pg.timeouts->NoiseFilterEdit, pg.timeouts},
        {"Device/Timeout/ActivationTimeout", pg.timeouts->ActivationTimeoutEdit, pg.timeouts},
        {"Device/Timeout/DeactivationTimeout", pg.timeouts->DeactivationTimeoutEdit, pg.timeouts},
        {"Device/Timeout/OptoOnTimeout", pg.timeouts->OptoOnTimeoutEdit, pg.timeouts},
        {"Device/Timeout/OptoOffTimeout", pg.timeouts->OptoOffTimeoutEdit, pg.timeouts},
        {"Counters/WeightMul1", pg.counters->Pulse1WeightMulEdit, pg.counters},
        {"Counters/WeightDiv1", pg.counters->Pulse1WeightDivEdit, pg.counters},
        {"Counters/WeightMul2", pg.counters->Pulse2WeightMulEdit, pg.counters},
        {"Counters/WeightDiv2", pg.counters->Pulse2WeightDivEdit, pg.counters},
        {"Counters/Difference", pg.counters->DifferenceEdit, pg.counters},
        {"Counters/Counter1", pg.counters->Counter1Edit, pg.counters},
        {"Counters/Counter2", pg.counters->Counter2Edit, pg.counters},
        {"Counters/Maximum1", pg.counters->MaxCounter1Edit, pg.counters},
        {"Counters/Maximum2", pg.counters->MaxCounter2Edit, pg.counters},
        {"Counters/CountersFlag", pg.counters->cbCounters, pg.counters},
        {"Battery/Max1", pg.battery->Battery1MaxEdit, pg.battery},
        {"Battery/Cur1", pg.battery->Battery1CurEdit, pg.battery},
        {"Battery/Max2", pg.battery->Battery2MaxEdit, pg.battery},
        {"Battery/Cur2", pg.battery->Battery2CurEdit, pg.battery},
        {"Battery/BatteryFlag", pg.battery->cbBattery, pg.battery},
        {"Battery/BatteryNewFlag", pg.battery->cbBatteryNew, pg.battery},
    };
    // Map from each key to the control and page bound to it, built from the same page pointers.
    const QHash<QString, TKeyControl> controls = ConfigKeyControls(pg);
    // Table keys collected in row order, for the whole-set comparisons after the loop.
    QStringList expectedKeys;
    for (const TKeyCase& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        expectedKeys << key;
        // A null control means a page member was never set. ASSERT ends the test here, so that
        // later comparisons never run against a null pointer.
        ASSERT_NE(c.control, nullptr) << c.key;
        const auto found = controls.constFind(key);
        // ASSERT rather than EXPECT, because the next lines dereference the iterator.
        ASSERT_NE(found, controls.constEnd()) << c.key;
        // On failure, the message names the control the key is actually bound to, which shows
        // where the binding points instead.
        EXPECT_EQ(found->control, c.control)
            << c.key << " shows on " << found->control->objectName().toStdString();
        // Same control on a different page would still fail.
        EXPECT_EQ(found->page, c.page) << c.key;
    }
    // Every key of a file has its control, and no control stands for a key files lack.
    QStringList keys = controls.keys();
    // QHash keys come back in no fixed order, so both lists are sorted before comparing. A key
    // written twice in the table makes expectedKeys one longer than the map's keys, so a duplicate
    // row fails as well.
    keys.sort();
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
    // Names the config file knows, compared with the same table. Together with the previous check,
    // this makes the file's keys, the map and the table one set.
    QStringList fileKeys = ConfigKeyNames();
    fileKeys.sort();
    EXPECT_EQ(fileKeys, expectedKeys);
}

// Pairs a line edit with the field whose rule it should carry.
struct TRuleCase {
    QLineEdit* edit;
    // Field whose number the edit should hold in its "kvtField" property.
    TField field;
};

TEST_F(FieldBindingTest, EveryEditChecksTheRuleOfItsOwnField) {
    const TConfigPages pg = Form().ConfigPages();
    // The two battery maximum rows go through lineEdit(), because the property is expected on that
    // inner edit and not on its owner. The Timing numbers follow no page order, so each row must
    // be matched by its edit and not by its position.
    const TRuleCase cases[] = {
        {pg.device->DeviceAssemblyDataEdit, TField::DeviceManufactureDate},
        {pg.device->DeviceSerialNumberEdit, TField::DeviceSerialNumber},
        {pg.device->DeviceNetAdrEdit, TField::DeviceNetAddress},
        {pg.device->DeviceUserIDEdit, TField::DeviceUserId},
        {pg.protocol->ManufacturerEdit, TField::ProtocolManufacturer},
        {pg.protocol->SerialNumberEdit, TField::ProtocolSerialNumber},
        {pg.protocol->NetAddrEdit, TField::ProtocolNetAddress},
        {pg.protocol->PasswordEdit, TField::ProtocolAccessCode},
        {pg.protocol->CipherKeyEdit, TField::ProtocolCipherKey},
        {pg.protocol->OperatorCodeEdit, TField::ProtocolOperatorCode},
        {pg.protocol->OperatorAPNEdit, TField::ProtocolApn},
        {pg.protocol->ClientPortEdit, TField::ProtocolClientPort},
        {pg.protocol->ServerAddressEdit, TField::ProtocolServerAddress},
        {pg.protocol->ServerPortEdit, TField::ProtocolServerPort},
        {pg.protocol->PlusHourEdit, TField::ProtocolPlusHour},
        {pg.protocol->PlusMinEdit, TField::ProtocolPlusMin},
        {pg.protocol->RandomTimeoutEdit, TField::ProtocolRandomTimeout},
        {pg.protocol->ErrorTimeoutEdit, TField::ProtocolErrorTimeout},
        {pg.protocol->ErrorNumberEdit, TField::ProtocolErrorNumber},
        {pg.protocol->WaitCommandTimeoutEdit, TField::ProtocolWaitCommandTimeout},
        {pg.protocol->RepeateCountEdit, TField::ProtocolRepeatCount},
        {pg.protocol->RepeateTimeoutEdit, TField::ProtocolRepeatTimeout},
        {pg.protocol->ModuleRxTimeoutEdit, TField::ProtocolModuleRxTimeout},
        {pg.protocol->ModuleAnswerTimeoutEdit, TField::ProtocolModuleAnswerTimeout},
        {pg.protocol->RepeateATEdit, TField::ProtocolRepeatAt},
        {pg.protocol->NetworkTimeoutEdit, TField::ProtocolNetworkTimeout},
        {pg.protocol->SendTimeoutEdit, TField::ProtocolSendTimeout},
        {pg.time->CurrentTimeEdit, TField::TimeCurrentTime},
        {pg.time->TimeZoneEdit, TField::TimeZone},
        {pg.time->LowerLimitEdit, TField::TimeLowerLimit},
        {pg.time->UpperLimitEdit, TField::TimeUpperLimit},
        {pg.time->DaylightBeginEdit, TField::TimeDaylightBegin},
        {pg.time->DaylightEndEdit, TField::TimeDaylightEnd},
        {pg.battery->Battery1MaxEdit->lineEdit(), TField::BatteryMax1},
        {pg.battery->Battery1CurEdit, TField::BatteryCurrent1},
        {pg.battery->Battery2MaxEdit->lineEdit(), TField::BatteryMax2},
        {pg.battery->Battery2CurEdit, TField::BatteryCurrent2},
        {pg.counters->Counter1Edit, TField::Counter1},
        {pg.counters->Counter2Edit, TField::Counter2},
        {pg.counters->MaxCounter1Edit, TField::CounterMax1},
        {pg.counters->MaxCounter2Edit, TField::CounterMax2},
        {pg.counters->Pulse1WeightMulEdit, TField::Weight1Multiplier},
        {pg.counters->Pulse1WeightDivEdit, TField::Weight1Divider},
        {pg.counters->Pulse2WeightMulEdit, TField::Weight2Multiplier},
        {pg.counters->Pulse2WeightDivEdit, TField::Weight2Divider},
        {pg.timeouts->PollingPeriodEdit, TField::Timing1},
        {pg.timeouts->DeactivatedPollingPeriodEdit, TField::Timing10},
        {pg.timeouts->LightingTimeEdit, TField::Timing2},
        {pg.timeouts->DelayBeforeEdit, TField::Timing3},
        {pg.timeouts->DelayBetweenEdit, TField::Timing4},
        {pg.timeouts->NoiseFilterEdit, TField::Timing11},
        {pg.timeouts->ActivationTimeoutEdit, TField::Timing5},
        {pg.timeouts->DeactivationTimeoutEdit, TField::Timing6},
        {pg.timeouts->OptoOnTimeoutEdit, TField::Timing7},
        {pg.timeouts->OptoOffTimeoutEdit, TField::Timing8},
    };
    // Edits named in the table, so that the scan below skips them and checks only the rest.
    QSet<QLineEdit*> ruled;
    for (const TRuleCase& c : cases) {
        // The failure message uses the field's caption from its rule, because the null edit has no
        // name to print.
        ASSERT_NE(c.edit, nullptr) << FieldCaption(FieldRule(c.field)).toStdString();
        // Inserted before the property check, so that a wrong property does not also make the edit
        // look unruled below.
        ruled.insert(c.edit);
        // The field whose rule the edit took.
        EXPECT_EQ(c.edit->property("kvtField"), QVariant(int(c.field)))
            << FieldCaption(FieldRule(c.field)).toStdString();
    }
    // No other edit of the pages checks a rule.
    const QWidget* const pages[] = {pg.device,   pg.protocol, pg.time,  pg.battery,
                                    pg.counters, pg.timeouts, pg.params};
    // Includes the parameters page, which has no row in the table, so any ruled line edit under it
    // fails.
    for (const QWidget* page : pages) {
        // findChildren searches all descendants by default, so edits nested in group boxes or
        // inside other controls are scanned too.
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (ruled.contains(edit)) continue;
            // An invalid QVariant means the property was never set, so the edit checks no rule.
            EXPECT_FALSE(edit->property("kvtField").isValid()) << edit->objectName().toStdString();
        }
    }
}

} // namespace
