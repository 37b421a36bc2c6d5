/*
 * Compares two lists of configuration values key by key and works out which keys each write
 * operation sends. Key sets are built from ConfigKeyNames by prefix or from fixed names, and the
 * device and counter sets depend on flags in the page data. KeysWrittenBy removes from every
 * operation's set the keys listed by KeysNotCompared.
 */
#include "ConfigCompare.h"

#include "ConfigImage.h"
#include "PageData.h"
#include "SessionRequests.h"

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

QSet<QString> DeviceKeys(const TPageData& pages) {
    QSet<QString> keys;
    // Serial number, net address and user ID count only when the device page asks to set the
    // device.
    if (pages.device.setDevice)
        keys +=
            Keys({"Device/Setting/SerialNumber", "Device/Setting/NetAdr", "Device/Setting/UserID"});
    if (pages.device.setManufactureDate) keys += Keys({"Device/Setting/AssemblyData"});
    return keys;
}

QSet<QString> TimeKeys() {
    return Keys({"Device/Time/TimeSync", "Device/Time/TimeZone", "Device/Time/LowerLimit",
                 "Device/Time/UpperLimit", "Device/Time/SummerTime", "Device/Time/WinterTime"});
}

QSet<QString> CounterKeys(const TPageData& pages) {
    if (!pages.counters.set) return {};
    return Keys({"Counters/WeightMul1", "Counters/WeightDiv1", "Counters/WeightMul2",
                 "Counters/WeightDiv2", "Counters/Difference", "Counters/Maximum1",
                 "Counters/Maximum2"});
}

QSet<QString> TimeoutKeys() {
    return KeysStartingWith(QStringLiteral("Device/Timeout/"));
}

} // namespace

QList<TConfigDifference> CompareConfigValues(const QList<TConfigValue>& expected,
                                             const QList<TConfigValue>& actual,
                                             const QSet<QString>& skip) {
    // Actual values go into a hash for lookup; if a key appears twice, the later value wins.
    QHash<QString, QString> other;
    for (const TConfigValue& value : actual)
        other.insert(value.key, value.value);
    QList<TConfigDifference> differences;
    for (const TConfigValue& value : expected) {
        if (skip.contains(value.key)) continue;
        const auto found = other.constFind(value.key);
        // A key missing from actual is not a difference, and the result keeps the order of
        // expected.
        if (found == other.constEnd() || *found == value.value) continue;
        differences.push_back({value.key, value.value, *found});
    }
    return differences;
}

const QSet<QString>& KeysNotCompared() {
    // Built once, on the first call, from the key names known at that moment.
    static const QSet<QString> keys =
        Keys({"Device/Setting/ID", "Device/Setting/SoftVer", "Device/Setting/Type",
              "Device/Setting/SetDevice", "Device/Setting/SetManuf", "Device/Time/CurrentTime",
              "Device/Time/WorkingTime", "Device/Time/PCTimeFlag", "Device/Time/CTTimeFlag",
              "Device/Time/SetDSFlag", "Counters/Counter1", "Counters/Counter2",
              "Counters/CountersFlag"}) +
        KeysStartingWith(QStringLiteral("Battery/"));
    return keys;
}

QSet<QString> KeysWrittenBy(int operation, const TPageData& pages, const TConfigImage&) {
    QSet<QString> keys;
    switch (operation) {
    case OpWriteConfig:
        // Writing the whole configuration sends the union of the sets that the six single
        // operations use.
        keys = ProtocolKeys() + KeysStartingWith(QStringLiteral("Parameter/")) + DeviceKeys(pages) +
               TimeKeys() + CounterKeys(pages) + TimeoutKeys();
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
        keys = TimeKeys();
        break;
    case OpSetCounters:
        keys = CounterKeys(pages);
        break;
    case OpSetTimeouts:
        keys = TimeoutKeys();
        break;
    // An unknown operation yields an empty set.
    default:
        break;
    }
    return keys - KeysNotCompared();
}

QString ShownConfigValue(const QString& key, const QString& value) {
    // A non-empty secret shows as "**" whatever its length, while an empty one stays empty, so an
    // unset secret can still be told apart.
    if (IsSecretConfigKey(key) && !value.isEmpty()) return QStringLiteral("**");
    return value;
}
