// The settings file holds the pages' access code and cipher key and the default password: the
// window writes it for its owner's eyes only, also over a file that others could read before.

#include "support/FormFixture.h"

#include <QFile>
#include <sys/stat.h>

namespace {

class SecretFilesTest : public FormFixture {};

mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

TEST_F(SecretFilesTest, TheSettingsAreWrittenForTheirOwnerAlone) {
    const mode_t mask = ::umask(022);
    {
        QFile old(options.settingsPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\" />\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(options.settingsPath).constData(), 0644), 0);
    Form().close();
    QFile saved(options.settingsPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Password")); // the pages' access code
    EXPECT_EQ(ModeOf(options.settingsPath), mode_t(0600));
    ::umask(mask);
}

} // namespace
