/*
 * Keeps one process-wide lookup, which SetTextLookup replaces, and resolves every key through it;
 * while no lookup is set, each function returns its default text.
 */
#include "core/text/TextDef.h"

namespace {

// A function-local static, so the lookup exists on first use.
TextLookup& CurrentLookup() {
    static TextLookup lookup;
    return lookup;
}

} // namespace

void SetTextLookup(TextLookup lookup) {
    CurrentLookup() = std::move(lookup);
}

QString Tr(const TextDef& def) {
    const QString fallback = QString::fromUtf8(def.text);
    const TextLookup& lookup = CurrentLookup();
    return lookup ? lookup(QString::fromLatin1(def.key), fallback) : fallback;
}

QString TrKey(const QString& key, const QString& defaultText) {
    const TextLookup& lookup = CurrentLookup();
    return lookup ? lookup(key, defaultText) : defaultText;
}

QString TrColon(const TextDef& def) {
    return Tr(def) + QLatin1Char(':');
}
