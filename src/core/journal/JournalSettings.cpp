#include "core/journal/JournalSettings.h"

#include "core/text/XmlFile.h"

#include <QDir>
#include <QFileInfo>

TJournalLocationParse ChooseJournal(const TMyXmlFile& settings, const std::optional<QString>& given,
                                    bool off) {
    if (off) return ParseJournalLocation(QString());
    if (given) {
        // A folder named on the command line is taken as it is: a mistyped one is never made,
        // and a run as root makes none anywhere. The program's own data folder is made as for
        // the default journal (the demo's journal lies there).
        TJournalLocationParse parse = ParseJournalLocation(*given);
        if (parse.ok && parse.location.kind == TJournalLocation::Kind::Sqlite) {
            const QFileInfo folder(QFileInfo(parse.location.path).absolutePath());
            if (!folder.isDir() &&
                folder.absoluteFilePath() != QFileInfo(DefaultJournalPath()).absolutePath()) {
                parse.ok = false;
                parse.error = QStringLiteral("the journal's folder %1 does not exist")
                                  .arg(QDir::toNativeSeparators(folder.filePath()));
            }
        }
        return parse;
    }
    // A missing key and an empty one differ: the first keeps the default, the second is "off".
    const QString missing = QStringLiteral("\x01");
    const QString named =
        settings.ReadString(TXmlElement(), QString::fromLatin1(kJournalDatabaseKey), missing);
    return ParseJournalLocation(named == missing ? DefaultJournalPath() : named);
}
