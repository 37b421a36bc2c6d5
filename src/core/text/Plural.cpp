/*
 * Splits the current language's text at "|" and lets FormIndex choose a form from the count;
 * TrCount then puts the count in for %1.
 */
#include "core/text/Plural.h"

#include <QStringList>

namespace {

qsizetype FormIndex(qsizetype forms, int64_t n) {
    if (n < 0) return forms - 1;
    if (forms == 2) return n == 1 ? 0 : 1;
    if (forms == 3) {
        const int64_t units = n % 10, tens = n % 100;
        if (units == 1 && tens != 11) return 0;
        // Example: 23 has units 3 and tens 23, so form 1; 13 has tens 13, so it falls to form 2.
        if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return 1;
        return 2;
    }
    return forms - 1;
}

} // namespace

QString TrPlural(const TextDef& def, int64_t count) {
    const QStringList forms = Tr(def).split(u'|');
    return forms.at(FormIndex(forms.size(), count));
}

QString TrCount(const TextDef& def, int64_t count) {
    return TrPlural(def, count).arg(count);
}
