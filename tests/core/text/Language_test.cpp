// Languages read from real language files in a temporary folder.

#include "core/text/Language.h"
#include "widgets/AppContext.h"
#include "widgets/DefaultTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

// Each test gets an empty temporary folder that its language list is built from; the folder and
// its files are removed when the fixture is destroyed.
class LanguageTest : public ::testing::Test {
protected:
    // Writes raw bytes for files the store itself would never produce, such as unclosed or foreign
    // documents; a failed open ends only this helper through its ASSERT, not the calling test.
    void WriteFile(const char* fileName, const QByteArray& content) {
        QFile file(dir.filePath(QString::fromUtf8(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // A language file written through the store itself; entries map keys to texts.
    void WriteLanguage(const char* fileName, const char* name, const Entries& entries = {}) {
        // The final true lets the store create the file, so each call starts a new document of the
        // "language" kind under the program's tag.
        TMyXmlFile file(dir.filePath(QString::fromUtf8(fileName)), kXmlAppTag,
                        QStringLiteral("language"), true);
        // A key without a slash is an attribute of the start element, so the display name becomes
        // the root's name attribute.
        file.WriteString({}, QStringLiteral("name"), QString::fromUtf8(name));
        // Each entry becomes an element path ending in a text attribute, so "Common/ErrorText" is
        // stored as the text attribute of ErrorText under Common.
        for (const auto& [key, text] : entries)
            file.WriteString({}, QString::fromUtf8(key) + QStringLiteral("/text"),
                             QString::fromUtf8(text));
        // Without Save the file on disk would hold only what creation wrote, with no name or
        // texts, and the TLanguage built afterwards would skip it.
        file.Save();
    }

    // Collects the names in index order from 0 to LanguageCount() - 1, so a comparison checks both
    // which languages are listed and their order.
    QStringList Names(const TLanguage& language) const {
        QStringList names;
        for (int i = 0; i < language.LanguageCount(); ++i)
            names << language.LanguageName(i);
        return names;
    }

    QTemporaryDir dir;
};

// Sorting is by UTF-16 code units, not by locale: uppercase B (0x42) and E (0x45) come before
// lowercase a (0x61), and Cyrillic letters, at 0x0400 and above, come after every Latin one, so
// "Русский" is last although it was written first.
TEST_F(LanguageTest, ListIsSortedByCodeUnitsLatinBeforeCyrillic) {
    WriteLanguage("a.xml", "Русский");
    WriteLanguage("b.xml", "English");
    WriteLanguage("c.xml", "apple");
    WriteLanguage("d.xml", "Banana");
    const TLanguage language(kXmlAppTag, dir.path());
    EXPECT_EQ(Names(language), (QStringList{QStringLiteral("Banana"), QStringLiteral("English"),
                                            QStringLiteral("apple"), QStringLiteral("Русский")}));
    // Indexes outside 0 to count - 1 give an empty name instead of failing; with four languages, 4
    // is already one past the end.
    EXPECT_EQ(language.LanguageName(-1), QString());
    EXPECT_EQ(language.LanguageName(4), QString());
    // Building the list selects nothing, so no language is current until SelectLanguage or
    // PeekText names one.
    EXPECT_EQ(language.CurrentLanguage(), QString());
}

TEST_F(LanguageTest, FilesEndingInXmlInAnyCaseAreLanguagesAndNoOthers) {
    // The extension is matched without regard to case, so ".XML" counts.
    WriteLanguage("upper.XML", "Upper");
    // Only the ending is checked, so a file name that is nothing but ".xml" is still a language
    // and is listed.
    WriteLanguage(".xml", "Hidden");
    WriteLanguage("copy.xml.bak", "Backup");
    // "xml" without a dot does not end in ".xml", and "copy.xml.bak" ends in ".bak"; neither is
    // listed.
    WriteLanguage("xml", "Bare");
    WriteLanguage("lower.xml", "Lower");
    const TLanguage language(kXmlAppTag, dir.path());
    EXPECT_EQ(Names(language), (QStringList{QStringLiteral("Hidden"), QStringLiteral("Lower"),
                                            QStringLiteral("Upper")}));
}

TEST_F(LanguageTest, SettingsFileForeignXmlAndNamelessFilesAreSkipped) {
    WriteLanguage("english.xml", "English");
    // Created on the spot under the program's tag but with id "setting", so it is a file of this
    // program that is not a language file and must be left out.
    TMyXmlFile settings(dir.filePath(QStringLiteral("kvt-nbiot-config.xml")), kXmlAppTag,
                        QStringLiteral("setting"), true);
    WriteFile("project.xml", "<project><name>other program</name></project>");
    // Shaped like a language file but with another app value, so a name attribute alone does not
    // make a language.
    WriteFile("other-app.xml", "<doc app=\"someone-else\" id=\"language\" name=\"Klingon\"/>");
    // App and id match, but an empty name keeps the file out of the list.
    WriteLanguage("nameless.xml", "");
    // Content that would qualify, kept out by the .txt ending alone.
    WriteFile("notes.txt", "<doc app=\"kvt-nbiot\" id=\"language\" name=\"Text\"/>");
    const TLanguage language(kXmlAppTag, dir.path());
    EXPECT_EQ(Names(language), QStringList{QStringLiteral("English")});
}

// A half-saved or foreign file in the language folder costs only itself: the other languages
// are listed, and each skipped file is named with why.
TEST_F(LanguageTest, DamagedAndForeignFilesAreSkippedAndNamed) {
    WriteLanguage("english.xml", "English", {{"Common/ErrorText", "Error!"}});
    // The root element is never closed, so the file fails to parse and is reported as unreadable
    // rather than as foreign.
    WriteFile("broken.xml", "<doc app=\"kvt-nbiot\" id=\"language\" name=\"Broken\">");
    WriteFile("empty.xml", "");
    WriteFile("project.xml", "<project><name>other program</name></project>");
    // The settings file, where the settings name their own folder: nothing to tell.
    WriteFile("settings.xml", "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\"/>");
    TLanguage language(kXmlAppTag, dir.path());
    EXPECT_EQ(Names(language), QStringList{QStringLiteral("English")});
    language.SelectLanguage(QStringLiteral("English"));
    EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
              QStringLiteral("Error!"));
    // Skip messages give each file's path with native separators, so the expected folder is built
    // the same way.
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    EXPECT_EQ(
        language.SkippedTexts(),
        (QStringList{QStringLiteral("Language file skipped, it cannot be read: ") + folder +
                         QStringLiteral("broken.xml"),
                     // Nothing saved yet: no document, so none of this program's.
                     QStringLiteral("Language file skipped, it is not a language file of this "
                                    "program: ") +
                         folder + QStringLiteral("empty.xml"),
                     QStringLiteral("Language file skipped, it is not a language file of this "
                                    "program: ") +
                         folder + QStringLiteral("project.xml")}));
}

// The working folder is whatever the user started the program in: it is never scanned.
TEST_F(LanguageTest, WithoutFolderNoLanguageIsReadNotEvenTheWorkingFolders) {
    WriteLanguage("english.xml", "English");
    WriteFile("broken.xml", "<doc");
    const QString saved = QDir::currentPath();
    // The working folder now holds a valid language and an unreadable file, so an empty folder
    // argument that fell back to it would list English and report broken.xml.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const TLanguage language(kXmlAppTag, QString());
    // Restored right after construction, the only step that could read the working folder, so
    // later tests run where they started.
    QDir::setCurrent(saved);
    EXPECT_EQ(language.LanguageCount(), 0);
    EXPECT_TRUE(language.SkippedTexts().isEmpty());
}

TEST_F(LanguageTest, SelectedLanguageGivesTrimmedTextsEmptyTextsAndDefaults) {
    WriteLanguage("deutsch.xml", "Deutsch",
                  {{"Common/ErrorText", "Fehler"},
                   {"Common/WarningText", "   Warnung  "},
                   {"Common/VersionText", ""},
                   {"MainForm/Deep/Key", "Tief"}});
    TLanguage language(kXmlAppTag, dir.path());
    // Before any selection the default comes back even though a loaded file has this key.
    EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
              QStringLiteral("Error"));

    language.SelectLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
              QStringLiteral("Fehler"));
    // Texts are trimmed: "   Warnung  " gives "Warnung".
    EXPECT_EQ(language.GetText(QStringLiteral("Common/WarningText"), QStringLiteral("Warning")),
              QStringLiteral("Warnung"));
    // An empty text in the file comes back empty; the default is not put in its place.
    EXPECT_EQ(language.GetText(QStringLiteral("Common/VersionText"), QStringLiteral("Version")),
              QString());
    // Keys nested deeper than two levels are found the same way.
    EXPECT_EQ(language.GetText(QStringLiteral("MainForm/Deep/Key"), QStringLiteral("Deep")),
              QStringLiteral("Tief"));
    // A key the selected file lacks gives the default.
    EXPECT_EQ(language.GetText(QStringLiteral("Common/BtnNoText"), QStringLiteral("No")),
              QStringLiteral("No"));
}

TEST_F(LanguageTest, UnknownOrEmptyNameSelectsNothing) {
    WriteLanguage("deutsch.xml", "Deutsch", {{"Common/ErrorText", "Fehler"}});
    TLanguage language(kXmlAppTag, dir.path());
    // Matching is exact and case sensitive: "deutsch" differs from the listed "Deutsch" in its
    // first letter, "Français" is not listed, and the empty name selects nothing.
    for (const QString& name : {QStringLiteral("deutsch"), QStringLiteral("Français"), QString()}) {
        language.SelectLanguage(name);
        EXPECT_EQ(language.CurrentLanguage(), QString());
        EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
                  QStringLiteral("Error"));
    }
}

TEST_F(LanguageTest, PeekTextReadsAnotherLanguageAndRecordsItsName) {
    WriteLanguage("deutsch.xml", "Deutsch", {{"MainForm/ChangeLanguageText", "Neu starten!"}});
    WriteLanguage("english.xml", "English");
    TLanguage language(kXmlAppTag, dir.path());
    language.SelectLanguage(QStringLiteral("English"));

    // Key and default come from the shared table of default texts, the same pair Tr uses for this
    // text.
    const QString def = QString::fromUtf8(kMainFormChangeLanguageText.text);
    const QString key = QString::fromUtf8(kMainFormChangeLanguageText.key);
    // PeekText reads one text from a named language without changing the texts in use, yet
    // CurrentLanguage afterwards reports the peeked name.
    EXPECT_EQ(language.PeekText(QStringLiteral("Deutsch"), key, def),
              QStringLiteral("Neu starten!"));
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("Deutsch"));
    // The texts in use stay those of the selected language.
    EXPECT_EQ(language.GetText(key, def), def);

    // English lacks the key, so the default comes back, and English is recorded as current again.
    EXPECT_EQ(language.PeekText(QStringLiteral("English"), key, def), def);
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("English"));
    // Unknown name: empty text, the recorded name stays.
    EXPECT_EQ(language.PeekText(QStringLiteral("Klingon"), key, def), QString());
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("English"));
    // Empty name: the default.
    EXPECT_EQ(language.PeekText(QString(), key, def), def);
    EXPECT_EQ(language.CurrentLanguage(), QStringLiteral("English"));
}

// The exchange sort is not stable: found as one, two, zzz, the list becomes Alpha (zzz), then
// the swap of Alpha with one puts two before one. Both choices open two.
TEST_F(LanguageTest, TwoFilesWithTheSameNameBothListedFirstOneOpened) {
    WriteLanguage("one.xml", "Dup", {{"Common/ErrorText", "from one"}});
    WriteLanguage("two.xml", "Dup", {{"Common/ErrorText", "from two"}});
    WriteLanguage("zzz.xml", "Alpha");
    TLanguage language(kXmlAppTag, dir.path());
    // Files with the same name are not merged; each keeps its own entry.
    EXPECT_EQ(Names(language),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Dup"), QStringLiteral("Dup")}));
    language.SelectLanguage(QStringLiteral("Dup"));
    EXPECT_EQ(language.GetText(QStringLiteral("Common/ErrorText"), QStringLiteral("Error")),
              QStringLiteral("from two"));
}

TEST_F(LanguageTest, TrFollowsTheApplicationLanguage) {
    WriteLanguage("deutsch.xml", "Deutsch", {{"Common/BtnYesText", "Ja"}});
    TLanguage language(kXmlAppTag, dir.path());
    language.SelectLanguage(QStringLiteral("Deutsch"));
    // Tr reads through the application language, not through any TLanguage that exists or has a
    // selection, so before SetAppLanguage it gives the built-in English text.
    EXPECT_EQ(Tr(kCommonBtnYesText), QStringLiteral("Yes"));
    SetAppLanguage(&language);
    EXPECT_EQ(AppLanguage(), &language);
    EXPECT_EQ(Tr(kCommonBtnYesText), QStringLiteral("Ja"));
    // A key missing from the Deutsch file falls back to the built-in text.
    EXPECT_EQ(Tr(kCommonBtnNoText), QStringLiteral("No"));
    // Clearing the pointer also keeps later tests from reaching this stack object through the
    // global after it is destroyed.
    SetAppLanguage(nullptr);
    EXPECT_EQ(Tr(kCommonBtnYesText), QStringLiteral("Yes"));
}

} // namespace
