// Where the Windows program keeps its settings: the user's own configuration folder, unless a
// settings file already lies beside the program (a portable install). Never created beside it.

#include "core/files/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString Beside() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absoluteDir().filePath(exe.completeBaseName() + QStringLiteral(".xml"));
}

TEST(WinSettingsPath, IsTheUsersOwnFolderThoughTheProgramsFolderCanBeWritten) {
    ASSERT_FALSE(QFileInfo::exists(Beside()));
    ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    const QString path = DefaultSettingsPath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    // The per-user local application data, as Windows has it.
    EXPECT_TRUE(folder.contains(QStringLiteral("/AppData/Local/"), Qt::CaseInsensitive))
        << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Beside()));
}

TEST(WinSettingsPath, AFileBesideTheProgramIsUsed) {
    QFile file(Beside());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = DefaultSettingsPath();
    QFile::remove(Beside());
    EXPECT_EQ(QFileInfo(path).absoluteFilePath(), QFileInfo(Beside()).absoluteFilePath());
}

} // namespace
