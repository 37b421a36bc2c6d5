#include "core/journal/JournalSettings.h"

#include "core/text/XmlFile.h"

TJournalLocationParse ChooseJournal(const TMyXmlFile& settings, const std::optional<QString>& given,
                                    bool off) {
    if (off) return ParseJournalLocation(QString());
    if (given) return ParseJournalLocation(*given);
    // A missing key and an empty one differ: the first keeps the default, the second is "off".
    const QString missing = QStringLiteral("\x01");
    const QString named =
        settings.ReadString(TXmlElement(), QString::fromLatin1(kJournalDatabaseKey), missing);
    return ParseJournalLocation(named == missing ? DefaultJournalPath() : named);
}
