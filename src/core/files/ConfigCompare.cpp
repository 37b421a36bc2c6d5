/*
 * Compares two ordered lists of key and value pairs, and derives key sets from each ConfigFields
 * entry's compared, write and kept attributes. The two fixed key sets are built on first use and
 * kept in function-local statics, so they never change after that.
 */
#include "core/files/ConfigCompare.h"

#include "core/session/ConfigImage.h"
#include "core/session/PageData.h"
#include "core/session/SessionRequests.h"

#include <QHash>

namespace {

QSet<QString> KeysCompared(TCompared compared) {
    QSet<QString> keys;
    for (const TConfigField& field : ConfigFields())
        if (field.compared == compared) keys.insert(ConfigKeyName(field));
    return keys;
}

} // namespace

QList<TConfigDifference> CompareConfigValues(const QList<TConfigValue>& expected,
                                             const QList<TConfigValue>& actual,
                                             const QSet<QString>& skip) {
    // If actual holds a key twice, the later value replaces the earlier one in the hash.
    QHash<QString, QString> other;
    for (const TConfigValue& value : actual)
        other.insert(value.key, value.value);
    QList<TConfigDifference> differences;
    for (const TConfigValue& value : expected) {
        if (skip.contains(value.key)) continue;
        const auto found = other.constFind(value.key);
        // A key missing from actual is not reported as a difference. Neither is a key found only
        // in actual, because only expected is walked.
        if (found == other.constEnd() || *found == value.value) continue;
        differences.push_back({value.key, value.value, *found});
    }
    return differences;
}

const QSet<QString>& KeysNotCompared() {
    // Covers the fields compared only between files, plus those never compared.
    static const QSet<QString> keys =
        KeysCompared(TCompared::BetweenFiles) + KeysCompared(TCompared::Never);
    return keys;
}

const QSet<QString>& KeysNotComparedBetweenFiles() {
    static const QSet<QString> keys = KeysCompared(TCompared::Never);
    return keys;
}

QSet<QString> KeysWrittenBy(int operation, const TPageData& pages, const TConfigImage& image) {
    // A whole write sends what each page's own write sends.
    const bool whole = operation == OpWriteConfig;
    // A single page's write must fall within OpSetDevice to OpSetTimeouts. Any other operation
    // sends nothing that can be checked.
    if (!whole && !(operation >= OpSetDevice && operation <= OpSetTimeouts)) return {};
    QSet<QString> keys;
    for (const TConfigField& field : ConfigFields()) {
        if (field.write < 0 || (!whole && field.write != operation)) continue;
        if (field.compared != TCompared::Always) continue;
        // The kept callback can drop a field depending on the pages and the image, for example
        // when a check box leaves it out of the write.
        if (field.kept && !field.kept(pages, image)) continue;
        keys.insert(ConfigKeyName(field));
    }
    return keys;
}

QString ShownConfigValue(const QString& key, const QString& value) {
    // An empty secret stays empty, so "no code" remains distinguishable from a code hidden as
    // "**".
    if (IsSecretConfigKey(key) && !value.isEmpty()) return QStringLiteral("**");
    return value;
}
