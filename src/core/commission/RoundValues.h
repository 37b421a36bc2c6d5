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

// A value as modules are matched by it: texts that name the same number are the same value
// ("007" and "7"). The list's duplicates are found by this form too, so that a list can never
// hold two rows that one module matches.
inline QString RoundMatchForm(const QString& text) {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? QString::number(number) : text;
}

inline bool SameRoundText(const QString& a, const QString& b) {
    return a == b || RoundMatchForm(a) == RoundMatchForm(b);
}
