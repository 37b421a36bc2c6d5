// Where the program reads its languages: the folder its settings name, "lang" beside the
// program, or its data folder once installed; never the working folder.

#include "core/files/LanguageFolder.h"
#include "core/text/XmlFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LanguageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("etc"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("usr/bin"))));
    }

    // A settings file in etc/, naming `folder` when one is given.
    std::unique_ptr<TMyXmlFile> Settings(const QString& folder = QString()) {
        auto settings = std::make_unique<TMyXmlFile>(dir.filePath(QStringLiteral("etc/s.xml")),
                                                     QStringLiteral("kvt-nbiot"),
                                                     QStringLiteral("setting"), true);
        if (!folder.isNull())
            settings->WriteString(TXmlElement(), QStringLiteral("Texts/LanguageFolder"), folder);
        return settings;
    }

    QString Path(const char* relative) const {
        return QDir::cleanPath(dir.filePath(QString::fromLatin1(relative)));
    }

    QTemporaryDir dir;
};

TEST_F(LanguageFolderTest, TheSettingsChoiceThenBesideTheProgramThenItsDataFolder) {
    const QString bin = Path("usr/bin");
    // Installed: the data folder, found from the program's folder.
    EXPECT_EQ(LanguageFolder(*Settings(), bin), Path("usr/share/kvt-nbiot-config/lang"));
    // The build: "lang" beside the program.
    ASSERT_TRUE(QDir().mkpath(Path("usr/bin/lang")));
    EXPECT_EQ(LanguageFolder(*Settings(), bin), Path("usr/bin/lang"));
    // The settings' choice before both, relative to the settings file's own folder.
    EXPECT_EQ(LanguageFolder(*Settings(QStringLiteral("my-lang")), bin), Path("etc/my-lang"));
#ifdef Q_OS_WIN
    // A path from the root: on the settings file's drive.
    const QString rooted = dir.path().left(2) + QStringLiteral("/opt/lang");
#else
    const QString rooted = QStringLiteral("/opt/lang");
#endif
    EXPECT_EQ(LanguageFolder(*Settings(QStringLiteral("/opt/lang")), bin), rooted);
    EXPECT_EQ(LanguageFolder(*Settings(QStringLiteral(" ")), bin), Path("usr/bin/lang"));
}

TEST_F(LanguageFolderTest, WithoutTheProgramsOwnFolderNoFolderAtAll) {
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("lang")));
    const QString none = LanguageFolder(*Settings(), QString());
    const QString relative = LanguageFolder(*Settings(), QStringLiteral("."));
    QDir::setCurrent(saved);
    EXPECT_EQ(none, QString());
    EXPECT_EQ(relative, QString());
}

} // namespace
