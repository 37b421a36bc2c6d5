/*
 * Lists the language files of a folder and reads texts from the one selected. The constructor
 * scans *.xml files, keeps each one that opens with the language document id and has a name, and
 * records the rest as skipped. Entries are then sorted by name. SelectLanguage opens one file for
 * GetText to read from, and PeekText reads a single text from any listed file without selecting
 * it.
 */
#include "core/text/Language.h"

#include "core/text/TextDef.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <utility>

namespace {

// Document id a file must carry to open as a language file.
const QString kLanguageDocId = QStringLiteral("language");

inline constexpr TextDef kLanguageFileDamagedText{"MainForm/LanguageFileDamagedText",
                                                  "Language file skipped, it cannot be read: %1"};
inline constexpr TextDef kLanguageFileForeignText{
    "MainForm/LanguageFileForeignText",
    "Language file skipped, it is not a language file of this program: %1"};

// Another document of this program, such as the settings file when the settings name their own
// folder: not a language, and nothing to tell.
bool OtherDocumentOfOurs(const QString& path, const QString& appTag) {
    // False on any file that cannot be opened or parsed, so it is still reported as foreign.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    pugi::xml_document doc;
    if (!doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default,
                         pugi::encoding_auto))
        return false;
    const pugi::xml_node root = doc.document_element();
    // Belongs to this program when the root element is doc and its app attribute equals the
    // program's tag.
    return std::strcmp(root.name(), "doc") == 0 &&
           QString::fromUtf8(root.attribute("app").value()) == appTag;
}

} // namespace

TLanguage::TLanguage(const QString& appTag, const QString& folder)
    : appTag(appTag), folder(folder) {
    // With no folder there are no languages, and nothing is skipped.
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    // Named by suffix here rather than by a name filter, which would compile a regular
    // expression at every start.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The name-sorted listing gives a fixed scan order, which the later sort keeps for equal
    // names.
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) continue;
        TLangFile entry{name, QString()};
        try {
            // Opening the file also checks its app tag and document id; a failure throws
            // XmlStoreError.
            TMyXmlFile file(PathOf(entry), appTag, kLanguageDocId, false);
            entry.languageName = file.ReadString({}, QStringLiteral("name"), QString());
        } catch (const XmlStoreError& error) {
            // A half-saved or foreign file costs its own language, never the program's start.
            const bool wrong = error.Code() == XmlWrongDocument;
            // A damaged file is always reported. A wrong document is reported as foreign unless it
            // is another document of this program.
            if (!wrong || !OtherDocumentOfOurs(PathOf(entry), appTag))
                skipped.push_back({PathOf(entry), !wrong});
            continue;
        }
        // A file that opens but carries no name is dropped without a report.
        if (!entry.languageName.isEmpty()) languages.push_back(std::move(entry));
    }
    // Exchange sort by UTF-16 code units; entries of equal name keep the order it gives.
    for (size_t i = 0; i + 1 < languages.size(); ++i)
        for (size_t j = i + 1; j < languages.size(); ++j)
            if (languages[j].languageName < languages[i].languageName)
                std::swap(languages[i], languages[j]);
}

TLanguage::~TLanguage() = default;

// File names are stored bare and joined to the folder only when needed.
QString TLanguage::PathOf(const TLangFile& file) const {
    return QDir(folder).filePath(file.fileName);
}

// One translated line per skipped file, with the path in the platform's separators.
QStringList TLanguage::SkippedTexts() const {
    QStringList texts;
    for (const TSkipped& file : skipped)
        texts << Tr(file.damaged ? kLanguageFileDamagedText : kLanguageFileForeignText)
                     .arg(QDir::toNativeSeparators(file.path));
    return texts;
}

// Returns the first entry with that exact name, or null.
const TLangFile* TLanguage::Find(const QString& name) const {
    for (const TLangFile& file : languages)
        if (file.languageName == name) return &file;
    return nullptr;
}

QString TLanguage::GetText(const QString& key, const QString& def) const {
    // With no language selected, every text is its default.
    if (!current) return def;
    return current->ReadString({}, key + QStringLiteral("/text"), def);
}

QString LanguageCode(const QString& languageFileName) {
    // An empty file name stands for the built-in English, "en".
    if (languageFileName.isEmpty()) return QStringLiteral("en");
    // The first two letters, lowercased, are the code: "De.xml" gives "de".
    return languageFileName.left(2).toLower();
}

QString LanguageForLocale(const TLanguage& language, const QString& locale) {
    const QString code = locale.left(2).toLower();
    // An English or unusable locale gives an empty name, so no file is chosen.
    if (code.size() != 2 || code == u"en") return QString();
    for (int i = 0; i < language.LanguageCount(); ++i)
        if (LanguageCode(language.FileName(i)) == code) return language.LanguageName(i);
    return QString();
}

void TLanguage::SelectLanguage(const QString& name) {
    // Clearing first means that an empty, unknown or unreadable name leaves no language selected,
    // so defaults show.
    current.reset();
    currentName.clear();
    currentFile.clear();
    if (name.isEmpty()) return;
    const TLangFile* file = Find(name);
    if (!file) return;
    try {
        current = std::make_unique<TMyXmlFile>(PathOf(*file), appTag, kLanguageDocId, false);
    } catch (const XmlStoreError&) {
        return;
    }
    currentName = name;
    currentFile = file->fileName;
}

// Reads one text from another language without opening it for GetText. An empty name gives the
// default, while an unknown or unreadable file gives an empty string.
QString TLanguage::PeekText(const QString& name, const QString& key, const QString& def) {
    if (name.isEmpty()) return def;
    const TLangFile* file = Find(name);
    if (!file) return QString();
    try {
        const TMyXmlFile other(PathOf(*file), appTag, kLanguageDocId, false);
        currentName = name;
        return other.ReadString({}, key + QStringLiteral("/text"), def);
    } catch (const XmlStoreError&) {
        return QString();
    }
}

QString TLanguage::FileName(int index) const {
    // An index out of range gives an empty string instead of failing.
    return index >= 0 && index < LanguageCount() ? languages[size_t(index)].fileName : QString();
}

QString TLanguage::LanguageName(int index) const {
    if (index < 0 || index >= LanguageCount()) return QString();
    return languages[static_cast<size_t>(index)].languageName;
}
