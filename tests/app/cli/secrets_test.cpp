// No secret in any text: a write refused for an access code or cipher key the module cannot
// hold, and a comparison of files that differ in them, show "**" on standard error, standard
// output and in the journal, never the value.

#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Longer than either item: the access code holds 16 characters, the cipher key 32.
const QString kSecret = QStringLiteral("TopSecretCode-123");
const QString kLongSecret = kSecret + kSecret;

class SecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    TProgramRun Run(QStringList words) {
        return RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                            QString::fromStdString(simulator.DevicePath()), dir.path(), words,
                            {QStringLiteral("--settings"), Path("settings.xml"),
                             QStringLiteral("--journal"), Path("journal.sqlite")});
    }

    // The module's configuration with one key set, saved as `name`.
    void FileWith(const char* name, const char* key, const QString& value) {
        TModuleSession session;
        ASSERT_TRUE(LoadConfigFile(session, Path("module.cfg")));
        ASSERT_TRUE(SetConfigValue(session, QString::fromLatin1(key), value)) << key;
        ASSERT_TRUE(SaveConfigFile(session, Path(name)));
    }

    // Every byte the runs left in the folder (the journal among them), but the files the test
    // wrote the secrets into.
    QByteArray LeftBehind() const {
        QByteArray all;
        QDirIterator files(dir.path(), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QStringLiteral(".cfg"))) continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return all;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(SecretsTest, ARefusedSecretShowsAsStarsOnTheLineAndInTheJournal) {
    ASSERT_EQ(
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("module.cfg")}).exitCode,
        0);
    const struct {
        const char* key;
        QString value;
        const char* field;
    } cases[] = {
        {"Setting/Password/Hex", kSecret, "Protocol / Access code = \"**\""},
        {"Setting/Cipher/Hex", kLongSecret, "Protocol / Key = \"**\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FileWith("secret.cfg", c.key, c.value);
        for (const QStringList& write :
             {QStringList{QStringLiteral("write-config"), QStringLiteral("--in"),
                          Path("secret.cfg")},
              QStringList{QStringLiteral("write-config"), QStringLiteral("--in"),
                          Path("secret.cfg"), QStringLiteral("--page"),
                          QStringLiteral("protocol")}}) {
            const TProgramRun run = Run(write);
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.field))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(kSecret)) << run.err.toStdString();
            EXPECT_FALSE(run.out.contains(kSecret)) << run.out.toStdString();
        }
    }
    // The journal holds the refusals, with stars only.
    const TProgramRun listed = Run({QStringLiteral("journal")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("Access code = \"\"**\"\"")) ||
                listed.out.contains(QStringLiteral("Access code = \"**\"")))
        << listed.out.toStdString();
    EXPECT_FALSE(listed.out.contains(kSecret)) << listed.out.toStdString();
    EXPECT_FALSE(LeftBehind().contains(kSecret.toUtf8()));
}

TEST_F(SecretsTest, FilesThatDifferInASecretShowStarsOnBothSides) {
    ASSERT_EQ(
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("module.cfg")}).exitCode,
        0);
    FileWith("a.cfg", "Setting/Password/Hex", QStringLiteral("FirstCode"));
    FileWith("b.cfg", "Setting/Password/Hex", QStringLiteral("OtherCode"));
    const TProgramRun run = Run({QStringLiteral("diff-config"), QStringLiteral("--in"),
                                 Path("a.cfg"), QStringLiteral("--against"), Path("b.cfg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Setting/Password/Hex: ")) &&
                run.out.contains(QStringLiteral("\"**\", ")))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("FirstCode")) ||
                 run.out.contains(QStringLiteral("OtherCode")))
        << run.out.toStdString();
}

// A commissioning round checks each row applied to its template before anything is sent: a
// template whose secret the module cannot hold is refused, the value shown as stars. (A list
// cannot name a secret at all.)
TEST_F(SecretsTest, ACommissioningTemplatesSecretShowsAsStarsInItsRefusal) {
    ASSERT_EQ(
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("module.cfg")}).exitCode,
        0);
    const struct {
        const char* key;
        QString value;
        const char* field;
    } cases[] = {
        {"Setting/Password/Hex", kSecret,
         "Line 2: Nothing written: Protocol / Access code = \"**\""},
        {"Setting/Cipher/Hex", kLongSecret, "Line 2: Nothing written: Protocol / Key = \"**\""},
    };
    QFile list(Path("list.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Device/Setting/NetAdr\n7\n");
    list.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FileWith("template.cfg", c.key, c.value);
        const TProgramRun run =
            Run({QStringLiteral("commission"), QStringLiteral("--in"), Path("template.cfg"),
                 QStringLiteral("--list"), Path("list.csv")});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.field))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(kSecret)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(kSecret)) << run.out.toStdString();
    }
}

} // namespace
