#pragma once
// What the round and its probes both read of configuration values.

#include "core/files/ConfigFile.h"

#include <QByteArray>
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

// What a round's write keeps in its record beside the digest of what it wrote: the identity the
// module holds after the write (its serial number and network address), so that a later run
// knows the module by the identity it holds now. The record's own identity is the one read before
// the write. "DIGEST;SERIAL;ADDRESS", the last two percent-encoded; a record of a version before
// holds the digest alone.
struct TRoundWrite {
    QString digest;
    bool identityKnown = false;
    QString serialNumber;
    QString netAddress;
};

inline QString RoundWriteText(const QString& digest, const QString& serialNumber,
                              const QString& netAddress) {
    return digest + QLatin1Char(';') +
           QString::fromLatin1(serialNumber.toUtf8().toPercentEncoding()) + QLatin1Char(';') +
           QString::fromLatin1(netAddress.toUtf8().toPercentEncoding());
}

inline TRoundWrite RoundWriteOf(const QString& text) {
    TRoundWrite write;
    const QStringList parts = text.split(QLatin1Char(';'));
    write.digest = parts.first();
    if (parts.size() == 3) {
        write.identityKnown = true;
        write.serialNumber =
            QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(1).toLatin1()));
        write.netAddress =
            QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(2).toLatin1()));
    }
    return write;
}
