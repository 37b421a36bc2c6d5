/*
 * Checks a configuration write by reading back the items it touched and comparing them with what
 * it sent. VerifyWrite works out the written keys, captures their encoded values and copies of the
 * pages and image, and sets session.readBackItems from ReadBackItemsFor before running the read.
 * After comparing, it hands the outcome to the caller's callback and then restores the captured
 * pages and image. The remaining functions turn a TVerification or a single difference into the
 * information line's, the journal's and the difference list's words.
 */
#include "core/files/ConfigVerify.h"

#include "core/files/CompareTexts.h"
#include "core/files/ConfigFile.h"
#include "core/link/PacketLink.h"
#include "core/session/ConfigOperations.h"
#include "core/session/ModuleSession.h"
#include "core/session/RunnerTexts.h"
#include "core/session/SessionRequests.h"
#include "core/text/Plural.h"
#include "core/text/TextDef.h"

namespace {

// The values under `keys`, in document order.
QList<TConfigValue> ValuesOf(const QList<TConfigValue>& values, const QSet<QString>& keys) {
    // Keeps the order and any duplicates of `values`; the set only filters.
    QList<TConfigValue> kept;
    for (const TConfigValue& value : values)
        if (keys.contains(value.key)) kept.push_back(value);
    return kept;
}

} // namespace

// Each known key adds one item bit, so {"Setting/Server/Port", "Device/Time/TimeZone"} gives
// ReadBackProtocol | ReadBackTimeSync; an empty set gives 0.
uint32_t ReadBackItemsFor(const QSet<QString>& keys) {
    // Built once, on the first call, and shared by every later call.
    static const QSet<QString> device = {QStringLiteral("Device/Setting/AssemblyData"),
                                         QStringLiteral("Device/Setting/SerialNumber"),
                                         QStringLiteral("Device/Setting/NetAdr"),
                                         QStringLiteral("Device/Setting/UserID")};
    static const QSet<QString> timeSync = {
        QStringLiteral("Device/Time/TimeSync"), QStringLiteral("Device/Time/TimeZone"),
        QStringLiteral("Device/Time/LowerLimit"), QStringLiteral("Device/Time/UpperLimit")};
    static const QSet<QString> daylight = {QStringLiteral("Device/Time/SummerTime"),
                                           QStringLiteral("Device/Time/WinterTime")};
    uint32_t items = 0;
    // The set's unspecified iteration order does not change the result, because bits are OR-ed and
    // any unknown key returns ReadBackWhole at once, discarding the bits gathered so far.
    for (const QString& key : keys) {
        if (device.contains(key))
            items |= ReadBackDevice;
        else if (key.startsWith(QLatin1String("Setting/")) ||
                 key.startsWith(QLatin1String("Timeout/")))
            items |= ReadBackProtocol;
        else if (key.startsWith(QLatin1String("Parameter/")))
            items |= ReadBackParams;
        else if (timeSync.contains(key))
            items |= ReadBackTimeSync;
        else if (daylight.contains(key))
            items |= ReadBackDaylight;
        else if (key.startsWith(QLatin1String("Counters/")))
            items |= ReadBackCounters;
        else if (key.startsWith(QLatin1String("Device/Timeout/")))
            items |= ReadBackSensorTiming;
        else
            return ReadBackWhole; // a key whose item this list does not name: read them all
    }
    return items;
}

// Every operation numbered from OpSetDevice through OpSetTimeouts inclusive counts, as well as
// OpWriteConfig.
bool IsConfigWrite(int operation) {
    return operation == OpWriteConfig || (operation >= OpSetDevice && operation <= OpSetTimeouts);
}

TVerification VerifyWrite(TModuleSession& session, TOperationHost& host, int operation,
                          const std::function<void(const TVerification&)>& readBack) {
    TVerification verification;
    // The default outcome is result 0 with nothing compared and no differences, so a non-write
    // reads as a success with nothing checked.
    if (!IsConfigWrite(operation)) return verification;
    // The write encoded the pages: what they hold now is what went to the module.
    const QSet<QString> keys = KeysWrittenBy(operation, session.pages, session.config);
    if (keys.isEmpty()) return verification;
    // Captured before the read, because the read-back overwrites session.pages and session.config.
    const QList<TConfigValue> written = ValuesOf(ConfigValues(session.pages, session.config), keys);
    // These copies are put back after the callback, so the read values never stay on the pages.
    const TPageData writtenPages = session.pages;
    const TConfigImage writtenImage = session.config;

    // Only the items that hold what was written are read again.
    session.readBackItems = ReadBackItemsFor(keys);
    // Any nonzero result from the read skips the comparison: compared stays 0 and the read's
    // result is kept.
    verification.result = session.RunBody(OpReadConfig, ReadBackConfig, host);
    if (verification.result == 0) {
        const QList<TConfigValue> read = ConfigValues(session.pages, session.config);
        // Counts the values that were written, not the values that were read.
        verification.compared = int(written.size());
        verification.differences = CompareConfigValues(written, read);
        // A value the read-back lacks cannot pass for one that matches.
        QSet<QString> readKeys;
        for (const TConfigValue& value : read)
            readKeys.insert(value.key);
        for (const TConfigValue& value : written)
            if (!readKeys.contains(value.key))
                verification.differences.push_back({value.key, value.value, QString()});
        if (!verification.differences.isEmpty()) verification.result = VerificationFailed;
    }
    // Runs while the session still holds the read values and before the restore below.
    if (readBack) readBack(verification);
    session.pages = writtenPages;
    session.config = writtenImage;
    return verification;
}

QString VerificationText(const TVerification& verification) {
    // Only VerificationFailed uses the difference count; every other result is worded with
    // `compared`.
    if (verification.result == VerificationFailed)
        return TrCount(kMainFormVerificationFailedText, int64_t(verification.differences.size()));
    return TrCount(kMainFormVerifiedText, verification.compared);
}

QString VerificationRecordText(const TVerification& verification) {
    QString text = VerificationText(verification);
    // A journal record ends with the differing keys in their comparison order, for example "…
    // (Setting/Server/Port, Device/Time/TimeZone)".
    if (verification.differences.isEmpty()) return text;
    QStringList keys;
    for (const TConfigDifference& difference : verification.differences)
        keys << difference.key;
    return text + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString QuotedConfigValue(const QString& key, const QString& value) {
    QString shown = ShownConfigValue(key, value);
    shown.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    shown.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString DifferenceLine(const TConfigDifference& difference, const QString& expectedWord,
                       const QString& actualWord) {
    // The multi-argument arg fills %1 to %5 in a single pass, so a value that itself contains "%2"
    // is not substituted again.
    return QStringLiteral("%1: %2 %3, %4 %5")
        .arg(difference.key, expectedWord, QuotedConfigValue(difference.key, difference.expected),
             actualWord, QuotedConfigValue(difference.key, difference.actual));
}

QString DifferenceCountText(int count) {
    // Zero gets its own sentence rather than a plural form of zero.
    return count == 0 ? Tr(kMainFormNoDifferencesText) : TrCount(kMainFormDifferencesText, count);
}
