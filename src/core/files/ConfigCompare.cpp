#include "core/files/ConfigCompare.h"

#include "core/session/ConfigImage.h"
#include "core/session/PageData.h"
#include "core/session/SessionRequests.h"

#include <QHash>

namespace {

QSet<QString> KeysStartingWith(const QString& prefix) {
    QSet<QString> keys;
    for (const QString& key : ConfigKeyNames())
        if (key.startsWith(prefix)) keys.insert(key);
    return keys;
}

QSet<QString> Keys(std::initializer_list<const char*> names) {
    QSet<QString> keys;
    for (const char* name : names)
        keys.insert(QString::fromLatin1(name));
    return keys;
}

QSet<QString> ProtocolKeys() {
    return KeysStartingWith(QStringLiteral("Setting/")) +
           KeysStartingWith(QStringLiteral("Timeout/"));
}

// The device blocks go as one: the manufacture date with the serial number, address and user
// ID (today's date when its box is ticked), all only with "Set device settings" ticked.
QSet<QString> DeviceKeys(const TPageData& pages) {
    if (!pages.device.setDevice) return {};
    return Keys({"Device/Setting/AssemblyData", "Device/Setting/SerialNumber",
                 "Device/Setting/NetAdr", "Device/Setting/UserID"});
}

// Time synchronisation goes only to firmware that keeps it; the daylight saving dates only when
// a box sends the page's dates (automatic daylight saving sends zeros instead).
QSet<QString> TimeKeys(const TPageData& pages, const TConfigImage& image) {
    QSet<QString> keys;
    if (image.firmwareVersion >= kFirmwareGuardedIdentity)
        keys += Keys({"Device/Time/TimeSync", "Device/Time/TimeZone", "Device/Time/LowerLimit",
                      "Device/Time/UpperLimit"});
    const TTimeData& time = pages.time;
    if (time.disableDs || (!time.autoDs && time.setDs))
        keys += Keys({"Device/Time/SummerTime", "Device/Time/WinterTime"});
    return keys;
}

// Counter 2's own maximum and weight go only to firmware that keeps them.
QSet<QString> CounterKeys(const TPageData& pages, const TConfigImage& image) {
    if (!pages.counters.set) return {};
    QSet<QString> keys = Keys({"Counters/WeightMul1", "Counters/WeightDiv1", "Counters/Maximum1"});
    if (image.firmwareVersion >= kFirmwareOwnCounter2)
        keys += Keys({"Counters/WeightMul2", "Counters/WeightDiv2", "Counters/Maximum2"});
    return keys;
}

QSet<QString> TimeoutKeys() {
    return KeysStartingWith(QStringLiteral("Device/Timeout/"));
}

} // namespace

QList<TConfigDifference> CompareConfigValues(const QList<TConfigValue>& expected,
                                             const QList<TConfigValue>& actual,
                                             const QSet<QString>& skip) {
    QHash<QString, QString> other;
    for (const TConfigValue& value : actual)
        other.insert(value.key, value.value);
    QList<TConfigDifference> differences;
    for (const TConfigValue& value : expected) {
        if (skip.contains(value.key)) continue;
        const auto found = other.constFind(value.key);
        if (found == other.constEnd() || *found == value.value) continue;
        differences.push_back({value.key, value.value, *found});
    }
    return differences;
}

const QSet<QString>& KeysNotCompared() {
    static const QSet<QString> keys =
        Keys({"Device/Setting/ID", "Device/Setting/SoftVer", "Device/Setting/Type",
              "Device/Setting/SetDevice", "Device/Setting/SetManuf", "Device/Time/CurrentTime",
              "Device/Time/WorkingTime", "Device/Time/PCTimeFlag", "Device/Time/CTTimeFlag",
              "Device/Time/DisableDSFlag", "Device/Time/AutoDSFlag", "Device/Time/SetDSFlag",
              "Counters/Counter1", "Counters/Counter2", "Counters/Difference",
              "Counters/CountersFlag", "Setting/Password/Hex", "Setting/Cipher/Hex"}) +
        KeysStartingWith(QStringLiteral("Battery/"));
    return keys;
}

const QSet<QString>& KeysNotComparedBetweenFiles() {
    static const QSet<QString> keys = Keys({"Device/Time/CurrentTime", "Device/Time/WorkingTime"});
    return keys;
}

QSet<QString> KeysWrittenBy(int operation, const TPageData& pages, const TConfigImage& image) {
    QSet<QString> keys;
    switch (operation) {
    case OpWriteConfig:
        keys = ProtocolKeys() + KeysStartingWith(QStringLiteral("Parameter/")) + DeviceKeys(pages) +
               TimeKeys(pages, image) + CounterKeys(pages, image) + TimeoutKeys();
        break;
    case OpSetDevice:
        keys = DeviceKeys(pages);
        break;
    case OpSetProtocol:
        keys = ProtocolKeys();
        break;
    case OpSetParams:
        keys = KeysStartingWith(QStringLiteral("Parameter/"));
        break;
    case OpSetTime:
        keys = TimeKeys(pages, image);
        break;
    case OpSetCounters:
        keys = CounterKeys(pages, image);
        break;
    case OpSetTimeouts:
        keys = TimeoutKeys();
        break;
    default:
        break;
    }
    return keys - KeysNotCompared();
}

QString ShownConfigValue(const QString& key, const QString& value) {
    if (IsSecretConfigKey(key) && !value.isEmpty()) return QStringLiteral("**");
    return value;
}
