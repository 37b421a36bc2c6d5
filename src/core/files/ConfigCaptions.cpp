/*
 * Turns configuration keys into captions people can read, and a configuration document into a
 * two-column report. ConfigKeyCaption looks a key up in the kCaptions table, translates the page
 * and field texts with Tr, and joins them. ConfigFieldTable loads the document into a scratch
 * TModuleSession without its secrets, then walks ConfigValues in field order. It gives each value
 * a row: the caption from ConfigKeyCaption, and the value, with Bool fields shown as the common
 * Yes or No text. The table is the only state shared between the two, and nothing writes to it.
 */
#include "core/files/ConfigCaptions.h"

#include "core/files/ConfigFile.h"
#include "core/files/FileTexts.h"
#include "core/session/ArchiveTexts.h"
#include "core/session/ConfigFields.h"
#include "core/session/ConfigTexts.h"
#include "core/session/ModuleSession.h"
#include "core/session/NavigationTexts.h"
#include "core/session/PageTexts.h"
#include "core/session/StatusTexts.h"
#include "core/text/CommonTexts.h"

namespace {

using namespace cfgtext;

// One row of the caption table. It holds the key, matched literally; the page text that leads the
// caption; the field text; and a fixed UTF-8 suffix. The pointers refer to static TextDef objects,
// so the whole table stays constant and is never built at run time.
struct TKeyCaption {
    const char* key;
    const TextDef* page;
    const TextDef* caption;
    // A suffix of exactly " / " is never shown as it stands: ConfigKeyCaption appends a second
    // translated caption after it.
    const char* suffix; // after the caption, where one caption serves several keys
};

// The texts that head each caption. Each is a pointer, so every row names its page by the same
// object and Tr translates it when a caption is built.
constexpr const TextDef* kDevice = &kMainFormDeviceButtonCaption;
constexpr const TextDef* kProtocol = &kMainFormProtocolButtonCaption;
constexpr const TextDef* kParams = &kMainFormParamsButtonCaption;
constexpr const TextDef* kTime = &kMainFormTimeButtonCaption;
constexpr const TextDef* kBattery = &kMainFormBatteryButtonCaption;
constexpr const TextDef* kCounters = &kMainFormCountersButtonCaption;
constexpr const TextDef* kTimeouts = &kMainFormTimeoutsButtonCaption;

// The caption of each key where its page shows it; a check box that goes with a field takes the
// field's caption and its own.
// clang-format off
const TKeyCaption kCaptions[] = {
    {"Setting/Manufacturer/Enable", kProtocol, &kManufacturerCaption, " ✓"},
    {"Setting/Manufacturer/Text", kProtocol, &kManufacturerCaption, ""},
    {"Setting/Device/Enable", kProtocol, &kDeviceCheckBoxCaption, " ✓"},
    {"Setting/Device/Index", kProtocol, &kDeviceCodeComboBoxHint, ""},
    {"Setting/SerialNumber/Enable", kProtocol, &kSerialNumberCaption, " ✓"},
    {"Setting/SerialNumber/Use", kProtocol, &kSerialNumberCaption, " / "},
    {"Setting/SerialNumber/Text", kProtocol, &kSerialNumberCaption, ""},
    {"Setting/NetAddr/Enable", kProtocol, &kNetAddrCaption, " ✓"},
    {"Setting/NetAddr/Use", kProtocol, &kNetAddrCaption, " / "},
    {"Setting/NetAddr/Text", kProtocol, &kNetAddrCaption, ""},
    {"Setting/Password/Enable", kProtocol, &kPasswordCaption, " ✓"},
    {"Setting/Cipher/Enable", kProtocol, &kCipherCaption, " ✓"},
    {"Setting/Cipher/Index", kProtocol, &kCipherComboBoxHint, ""},
    {"Setting/WaitCommand/Enable", kProtocol, &kWaitCommandCaption, " ✓"},
    {"Setting/FullDataSend", kProtocol, &kFullDataSendCaption, ""},
    {"Setting/Operator/Scrambling", kProtocol, &kScramblingLabelCaption, ""},
    {"Setting/Operator/Avoid", kProtocol, &kAvoidLabelCaption, ""},
    {"Setting/Operator/Code", kProtocol, &kOperatorCodeLabelCaption, ""},
    {"Setting/Operator/APN", kProtocol, &kOperatorAPNLabelCaption, ""},
    {"Setting/Client/Port", kProtocol, &kClientPortLabelCaption, ""},
    {"Setting/Server/Type", kProtocol, &kServerTypeLabelCaption, ""},
    {"Setting/Server/Address", kProtocol, &kServerAddressLabelCaption, ""},
    {"Setting/Server/Port", kProtocol, &kServerPortLabelCaption, ""},
    {"Timeout/Period", kProtocol, &kPeriodLabelCaption, ""},
    {"Timeout/PlusHour", kProtocol, &kPlusHourEditHint, ""},
    {"Timeout/PlusMin", kProtocol, &kPlusMinEditHint, ""},
    {"Timeout/Random", kProtocol, &kRandomTimeoutLabelCaption, ""},
    {"Timeout/Error", kProtocol, &kErrorTimeoutLabelCaption, ""},
    {"Timeout/ErrorNumber", kProtocol, &kErrorNumberLabelCaption, ""},
    {"Timeout/WaitCommand", kProtocol, &kWaitCommandCaption, ""},
    {"Timeout/Repeate/Enable", kProtocol, &kRepeateSendCaption, " ✓"},
    {"Timeout/Repeate/Count", kProtocol, &kRepeateCountEditHint, ""},
    {"Timeout/Repeate/Timeout", kProtocol, &kRepeateTimeoutLabelCaption, ""},
    {"Timeout/Module/RxTimeout", kProtocol, &kModuleRxTimeoutLabelCaption, ""},
    {"Timeout/Module/AnswerTimeout", kProtocol, &kModuleAnswerTimeoutLabelCaption, ""},
    {"Timeout/Module/RepeateAT", kProtocol, &kRepeateATLabelCaption, ""},
    {"Timeout/Module/NetworkTimeout", kProtocol, &kNetworkTimeoutLabelCaption, ""},
    {"Timeout/Module/SendTimeout", kProtocol, &kSendTimeoutLabelCaption, ""},
    {"Parameter/Hex/", kParams, &kSelectDataLabelCaption, ""},
    {"Device/Setting/ID", kDevice, &kMainFormIDLabelCaption, ""},
    {"Device/Setting/SoftVer", kDevice, &kMainFormSoftVerLabelCaption, ""},
    {"Device/Setting/Type", kDevice, &kMainFormTypeLabelCaption, ""},
    {"Device/Setting/AssemblyData", kDevice, &kMainFormAssemblyDataLabelCaption, ""},
    {"Device/Setting/SerialNumber", kDevice, &kMainFormSerialNumberLabelCaption, ""},
    {"Device/Setting/NetAdr", kDevice, &kMainFormNetAdrLabelCaption, ""},
    {"Device/Setting/UserID", kDevice, &kMainFormUserIDLabelCaption, ""},
    {"Device/Setting/SetDevice", kDevice, &kMainFormSetDeviceCaption, ""},
    {"Device/Setting/SetManuf", kDevice, &kMainFormSetManufCaption, ""},
    {"Device/Time/CurrentTime", kTime, &kMainFormCurrentTimeLabelCaption, ""},
    {"Device/Time/WorkingTime", kTime, &kMainFormWorkingTimeLabelCaption, ""},
    {"Device/Time/TimeSync", kTime, &kMainFormTimeSyncLabelCaption, ""},
    {"Device/Time/TimeZone", kTime, &kMainFormTimeZoneLabelCaption, ""},
    {"Device/Time/LowerLimit", kTime, &kMainFormDiffTimeLimitLabelCaption, " (min.)"},
    {"Device/Time/UpperLimit", kTime, &kMainFormDiffTimeLimitLabelCaption, " (max.)"},
    {"Device/Time/SummerTime", kTime, &kMainFormDaylightBeginLabelCaption, ""},
    {"Device/Time/WinterTime", kTime, &kMainFormDaylightEndLabelCaption, ""},
    {"Device/Time/PCTimeFlag", kTime, &kMainFormCurrentPCTimeLabelCaption, " / "},
    {"Device/Time/CTTimeFlag", kTime, &kMainFormCurrentTimeLabelCaption, " / "},
    {"Device/Time/DisableDSFlag", kTime, &kMainFormDisableDSCaption, ""},
    {"Device/Time/AutoDSFlag", kTime, &kMainFormAutoDSCaption, ""},
    {"Device/Time/SetDSFlag", kTime, &kMainFormDaylightBeginLabelCaption, " / "},
    {"Device/Timeout/PollingPeriod", kTimeouts, &kMainFormPollingPeriodLabelCaption, ""},
    {"Device/Timeout/DeactPeriod", kTimeouts, &kMainFormDeactivatedPollingPeriodLabelCaption, ""},
    {"Device/Timeout/LightingTime", kTimeouts, &kMainFormLightingTimeLabelCaption, ""},
    {"Device/Timeout/DelayBefore", kTimeouts, &kMainFormDelayBeforeLabelCaption, ""},
    {"Device/Timeout/DelayBetween", kTimeouts, &kMainFormDelayBetweenLabelCaption, ""},
    {"Device/Timeout/NoiseFilter", kTimeouts, &kMainFormNoiseFilterLabelCaption, ""},
    {"Device/Timeout/ActivationTimeout", kTimeouts, &kMainFormActivationTimeoutLabelCaption, ""},
    {"Device/Timeout/DeactivationTimeout", kTimeouts, &kMainFormDeactivationTimeoutLabelCaption, ""},
    {"Device/Timeout/OptoOnTimeout", kTimeouts, &kMainFormOptoOnTimeoutLabelCaption, ""},
    {"Device/Timeout/OptoOffTimeout", kTimeouts, &kMainFormOptoOffTimeoutLabelCaption, ""},
    {"Counters/WeightMul1", kCounters, &kMainFormPulseWeightLabelCaption, " 1 (*)"},
    {"Counters/WeightDiv1", kCounters, &kMainFormPulseWeightLabelCaption, " 1 (/)"},
    {"Counters/WeightMul2", kCounters, &kMainFormPulseWeightLabelCaption, " 2 (*)"},
    {"Counters/WeightDiv2", kCounters, &kMainFormPulseWeightLabelCaption, " 2 (/)"},
    {"Counters/Difference", kCounters, &kMainFormAccCol3Text, ""},
    {"Counters/Counter1", kCounters, &kMainFormCountersLabelCaption, " 1"},
    {"Counters/Counter2", kCounters, &kMainFormCountersLabelCaption, " 2"},
    {"Counters/Maximum1", kCounters, &kMainFormMaxCounterLabelCaption, " 1"},
    {"Counters/Maximum2", kCounters, &kMainFormMaxCounterLabelCaption, " 2"},
    {"Counters/CountersFlag", kCounters, &kMainFormCountersCheckCaption, ""},
    {"Battery/Max1", kBattery, &kMainFormBattery1LabelCaption, " max."},
    {"Battery/Cur1", kBattery, &kMainFormBattery1LabelCaption, " cur."},
    {"Battery/Max2", kBattery, &kMainFormBattery2LabelCaption, " max."},
    {"Battery/Cur2", kBattery, &kMainFormBattery2LabelCaption, " cur."},
    {"Battery/BatteryFlag", kBattery, &kMainFormBatteryCheckCaption, ""},
    {"Battery/BatteryNewFlag", kBattery, &kMainFormBatteryNewCheckCaption, ""},
};
// clang-format on

} // namespace

// A linear search over the table, where the first row with the same key wins. For
// "Device/Time/LowerLimit" the result is the translated time page text, then " / ", then the
// time-limit caption without its colon, then " (min.)".
QString ConfigKeyCaption(const QString& key) {
    for (const TKeyCaption& c : kCaptions) {
        // The comparison is exact and case-sensitive. The row "Parameter/Hex/" therefore matches
        // only a key that ends in the slash.
        if (key != QLatin1String(c.key)) continue;
        QString caption = Tr(*c.caption);
        // Form labels end in a colon. Dropping one trailing colon keeps a result such as "Port:"
        // out of the middle of a caption. Only a single colon is removed, and only at the end.
        if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        // Uses fromUtf8 because the table holds the "✓" mark as UTF-8 bytes, which fromLatin1
        // would turn into several wrong characters.
        QString suffix = QString::fromUtf8(c.suffix);
        // A check box that goes with another caption: the box's own after it.
        if (suffix == QLatin1String(" / ")) {
            // Both "Setting/SerialNumber/Use" and "Setting/NetAddr/Use" end in "/Use", so both
            // take this caption. "Device/Time/SetDSFlag" takes the set-DS caption. The other " / "
            // rows, PCTimeFlag and CTTimeFlag, take the current-time caption.
            if (key.endsWith(QLatin1String("/Use")))
                suffix += Tr(kUseSerialNumberCaption);
            else if (key.endsWith(QLatin1String("SetDSFlag")))
                suffix += Tr(kMainFormSetDSCaption);
            else
                suffix += Tr(kMainFormCurrentTimeCaption);
        }
        // The page text and the field text are always joined by " / ". The suffix is then added
        // with no separator, so a suffix brings its own leading space.
        return Tr(*c.page) + QStringLiteral(" / ") + caption + suffix;
    }
    // A key with no row comes back unchanged, so callers always get something to show.
    return key;
}

// The headers stay empty when loading fails, so a table with no headers and no rows is how a
// caller sees a text that is not a configuration document.
TReportTable ConfigFieldTable(const QByteArray& configurationText) {
    TReportTable table;
    TModuleSession session;
    // With TConfigSecrets::Leave, LoadKeys skips the Password and CipherKey forms, so the secret
    // fields are not read from the text at all.
    if (!LoadConfigText(session, configurationText, TConfigSecrets::Leave)) return table;
    table.headers = {Tr(kMainFormConfigFieldCaption), Tr(kMainFormConfigValueCaption)};
    // ConfigValues saves the loaded pages again, so rows follow ConfigFields order and show values
    // as a saved file would hold them. A key that the text lacks, or whose index is out of range,
    // shows its load default.
    for (const TConfigValue& value : ConfigValues(session.pages, session.config)) {
        // A record kept outside the module holds no secret; should one be there, it stays
        // unseen.
        if (value.key == QLatin1String("Setting/Password/Hex") ||
            value.key == QLatin1String("Setting/Cipher/Hex"))
            continue;
        // A box reads as the answer it gives, not as the file's "1" or "0".
        const TConfigField* field = ConfigFieldOfKey(value.key);
        // An unknown key, or any form other than Bool, keeps its text as ConfigValues gave it.
        QString shown = value.value;
        if (field && field->form == TKeyForm::Bool)
            shown = Tr(value.value == QLatin1String("1") ? kCommonBtnYesText : kCommonBtnNoText);
        // The caption stands in the first column, matching the order of the headers set above.
        table.rows << QStringList{ConfigKeyCaption(value.key), shown};
    }
    return table;
}
