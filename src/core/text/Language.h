#pragma once
// Languages: XML store documents with id "language" lying in the program's language folder, each
// naming its language in the root attribute "name" and holding the text of key "Family/Name" in the
// attribute "text" of the element Family/Name. One language is selected at start-up; a change
// of language takes effect at the next start.

#include "core/text/XmlFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TLangFile {
    QString fileName;     // as found, without folder
    QString languageName; // the file's "name" attribute
};

// The language's short code: "en" for English.xml, "ru" for Russian.xml (the first two letters
// of the language file's name, in lower case); "en" for none, the program's own texts.
QString LanguageCode(const QString& languageFileName);

class TLanguage;
// The name of the language whose code is that of the locale name `locale` ("ru_RU.UTF-8",
// "ru", as LANG gives it); empty when no language file has it, and for English, which the
// program's own texts are.
QString LanguageForLocale(const TLanguage& language, const QString& locale);

class TLanguage {
public:
    // Scans "*.xml" in folder, the program's language folder; an empty folder holds no language.
    // A file that cannot be read or is not a language file of this program is skipped and
    // named by SkippedTexts (another document of this program, the settings file, silently):
    // no file there stops the program or a command.
    explicit TLanguage(const QString& appTag, const QString& folder);
    ~TLanguage();
    TLanguage(const TLanguage&) = delete;
    TLanguage& operator=(const TLanguage&) = delete;

    // The selected language's text of key, or def when nothing is selected or the key is
    // missing (a present but empty text is returned as empty).
    QString GetText(const QString& key, const QString& def) const;
    // Opens the first language of that name as the current one; failures select nothing.
    void SelectLanguage(const QString& name);
    // One text of another language; records name as the current name (saved at close) without
    // changing the texts in use.
    QString PeekText(const QString& name, const QString& key, const QString& def);

    int LanguageCount() const { return static_cast<int>(languages.size()); }
    // Empty for an index outside the list.
    QString LanguageName(int index) const;
    QString FileName(int index) const;
    const QString& CurrentLanguage() const { return currentName; }
    // The file of the texts in use (without folder); empty when none is selected.
    const QString& CurrentFileName() const { return currentFile; }
    // One line for each file the scan skipped, in the current language ("Language file
    // skipped, ...: PATH").
    QStringList SkippedTexts() const;

private:
    const TLangFile* Find(const QString& name) const;
    QString PathOf(const TLangFile& file) const;

    QString appTag;
    QString currentName;
    QString currentFile;
    std::vector<TLangFile> languages;
    struct TSkipped {
        QString path;
        bool damaged; // else readable, but not a language file of this program
    };
    std::vector<TSkipped> skipped;
    std::unique_ptr<TMyXmlFile> current;
    QString folder;
};
