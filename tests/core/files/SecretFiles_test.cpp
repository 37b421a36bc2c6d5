// A configuration file carries the access code and the cipher key: it is its owner's alone,
// from the moment its new file is made, whether it is new or replaces a file others could read.

#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "support/FailingCalls.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

TEST(SecretFilesTest, AConfigurationFileIsItsOwnersAlone) {
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("module.cfg"));
    TModuleSession session;
    session.pages.protocol.accessCode = QStringLiteral("58326147");
    session.pages.protocol.cipherKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    for (const mode_t old : {mode_t(0), mode_t(0644), mode_t(0664)}) {
        SCOPED_TRACE(testing::Message() << "old file " << std::oct << old);
        QFile::remove(path);
        if (old != 0) {
            ASSERT_TRUE(SaveConfigFile(session, path).Ok());
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), old), 0);
        }
        ClearFailingCalls();
        ASSERT_TRUE(SaveConfigFile(session, path).Ok());
        EXPECT_EQ(ModeOf(path), mode_t(0600));
        const std::vector<mode_t> made = NewFileModes();
        EXPECT_FALSE(made.empty());
        for (const mode_t mode : made)
            EXPECT_EQ(mode, mode_t(0600));
    }
    ClearFailingCalls();
    ::umask(mask);
}

} // namespace
