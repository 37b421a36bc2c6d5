/*
 * Picks the folder that translations are read from: a non-blank "Texts/LanguageFolder" setting
 * resolved against the settings file's folder; otherwise, for an absolute program folder, its
 * "lang" subfolder when that exists, else the cleaned KVT_LANG_RELATIVE_DIR path from it;
 * otherwise empty.
 */
#include "core/files/LanguageFolder.h"

#include "core/text/XmlFile.h"

#include <QDir>
#include <QFileInfo>

QString LanguageFolder(const TMyXmlFile& settings, const QString& programFolder) {
    const QString named =
        settings.ReadString(TXmlElement(), QStringLiteral("Texts/LanguageFolder"), QString());
    if (!named.trimmed().isEmpty())
        return QFileInfo(settings.FileName()).absoluteDir().absoluteFilePath(named);
    // A relative program folder would be the working folder's again.
    if (programFolder.isEmpty() || QDir::isRelativePath(programFolder)) return QString();
    const QDir program(programFolder);
    const QString beside = program.absoluteFilePath(QStringLiteral("lang"));
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(program.absoluteFilePath(QStringLiteral(KVT_LANG_RELATIVE_DIR)));
}
