#pragma once
// What the round and its probes both read of configuration values.

#include "core/files/ConfigFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The module's own identity: never taken from the template, only from the module or its row.
inline const QStringList& RoundIdentityKeys() {
    static const QStringList keys = {QStringLiteral("Device/Setting/SerialNumber"),
                                     QStringLiteral("Device/Setting/NetAdr"),
                                     QStringLiteral("Device/Setting/UserID")};
    return keys;
}

inline QHash<QString, QString> RoundValueMap(const QList<TConfigValue>& values) {
    QHash<QString, QString> map;
    for (const TConfigValue& value : values)
        map.insert(value.key, value.value);
    return map;
}

// Texts that name the same number count as the same value ("007" and "7").
inline bool SameRoundText(const QString& a, const QString& b) {
    if (a == b) return true;
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    return okA && okB && x == y;
}
