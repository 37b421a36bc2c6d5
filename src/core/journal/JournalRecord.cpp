/*
 * Maps a record's origin to its stored name and back; any name except "cli" reads back as the
 * window.
 */
#include "core/journal/JournalRecord.h"

QString OriginName(TJournalOrigin origin) {
    return origin == TJournalOrigin::CommandLine ? QStringLiteral("cli") : QStringLiteral("window");
}

TJournalOrigin OriginOfName(const QString& name) {
    return name == QLatin1String("cli") ? TJournalOrigin::CommandLine : TJournalOrigin::Window;
}
