// ParseJournalLocation on any text, as --journal or the settings' journal name gives it. An
// accepted name says where the journal is; the name shown in messages names that same journal
// when given again, and so keeps its spool (the spool's key is made from it).

#include "FuzzCore.h"
#include "core/journal/JournalLocation.h"

#include <QDir>

namespace {

bool Same(const TJournalLocation& a, const TJournalLocation& b) {
    return a.kind == b.kind && a.path == b.path && a.host == b.host && a.port == b.port &&
           a.user == b.user && a.database == b.database;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CoreApp();
    const QString text = fuzz::Utf8(data, size);
    const TJournalLocationParse parse = ParseJournalLocation(text);
    const TJournalLocation& location = parse.location;
    if (!parse.ok) {
        FUZZ_CHECK(!parse.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(parse.error.isEmpty());
    FUZZ_CHECK(location.IsOff() == text.trimmed().isEmpty());
    switch (location.kind) {
    case TJournalLocation::Kind::Off:
        FUZZ_CHECK(location.Display().isEmpty());
        return 0;
    case TJournalLocation::Kind::Sqlite:
        FUZZ_CHECK(QDir::isAbsolutePath(location.path));
        FUZZ_CHECK(QDir::cleanPath(location.path) == location.path);
        break;
    case TJournalLocation::Kind::Postgres:
        FUZZ_CHECK(!location.host.isEmpty());
        FUZZ_CHECK(!location.database.isEmpty() && !location.database.contains(QLatin1Char('/')));
        FUZZ_CHECK(location.port >= 0 && location.port <= 65535);
        break;
    }
    const QString shown = location.Display();
    FUZZ_CHECK(!shown.isEmpty());
    FUZZ_CHECK(location.Key().size() == 16);
    const TJournalLocationParse again = ParseJournalLocation(shown);
    FUZZ_CHECK(again.ok);
    // A file name ending in blanks ("journal /") cannot be typed back: names are trimmed. It is
    // a file of its own all the same, with a key of its own.
    if (location.kind != TJournalLocation::Kind::Sqlite || location.path == location.path.trimmed())
        if (!Same(again.location, location)) {
            std::fprintf(stderr, "shown: %s\nagain: %s\n", qPrintable(shown),
                         qPrintable(again.location.Display()));
            FUZZ_CHECK(Same(again.location, location));
        }
    if (Same(again.location, location)) FUZZ_CHECK(again.location.Key() == location.Key());
    return 0;
}
