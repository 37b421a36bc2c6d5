// The Windows program under Wine: its command line reads and writes a whole configuration from
// the Linux simulator on the mapped COM port $KVT_TEST_COM (scripts/windows-test.sh), and says
// what the build leaves out. Parity stays off: even parity fails on a pseudo-terminal there.

#include "support/ProgramRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The build's path is a Linux one; under Wine the Linux root is drive Z:.
QString Program() {
    // A Linux path such as "/build/kvt.exe" becomes "Z:/build/kvt.exe". A path that does not start
    // with '/' is returned unchanged.
    const QString path = QStringLiteral(KVT_PROGRAM);
    return path.startsWith(u'/') ? QStringLiteral("Z:") + path : path;
}

QString SourceFile(const QString& relative) {
    const QString root = QStringLiteral(KVT_SOURCE_DIR);
    // The source root gets the same Z: mapping, then the relative path is joined with '/'.
    return (root.startsWith(u'/') ? QStringLiteral("Z:") + root : root) + u'/' + relative;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of attribute `attribute` of the first element `element` in a configuration file.
QString Attribute(const QByteArray& file, const QString& element, const QString& attribute) {
    // For Server and Address the pattern is <Server\b[^>]*\bAddress="([^"]*)". It matches inside
    // one tag only, and \b keeps <ServerX from matching. An absent attribute and an empty value
    // both yield an empty string.
    const QRegularExpression pattern(u'<' + element + QStringLiteral("\\b[^>]*\\b") + attribute +
                                     QStringLiteral("=\"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(file));
    return match.hasMatch() ? match.captured(1) : QString();
}

class WinProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = qEnvironmentVariable("KVT_TEST_COM");
        // Without a mapped port the test is skipped, not failed.
        if (port.isEmpty()) GTEST_SKIP() << "no mapped COM port (windows-test.sh)";
        ASSERT_TRUE(dir.isValid());
    }

    TProgramRun Run(QStringList words) {
        words << QStringLiteral("--settings") << Path("settings.xml") << QStringLiteral("--journal")
              << Path("journal.sqlite");
        // Parity is off, and the timeouts (3000 and 50) are longer than the Linux tests' 300 and
        // 10.
        const QStringList line{QStringLiteral("--parity"),        QStringLiteral("no"),
                               QStringLiteral("--read-timeout"),  QStringLiteral("3000"),
                               QStringLiteral("--break-timeout"), QStringLiteral("50")};
        return RunCliOnPort(Program(), port, dir.path(), words, line);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QString port;
    QTemporaryDir dir;
};

TEST_F(WinProgramTest, ReadsAWholeConfigurationWritesItChangedAndReadsTheChangeBack) {
    const TProgramRun read =
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("before.cfg")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains(QStringLiteral("Reading complete"))) << read.err.toStdString();
    const QByteArray before = ReadAll(Path("before.cfg"));
    // A nonempty server address shows that the file was written and its Server element parsed.
    ASSERT_FALSE(Attribute(before, QStringLiteral("Server"), QStringLiteral("Address")).isEmpty())
        << before.toStdString();

    // A server address this run alone writes, in the recorded runs' template.
    const QString address = QStringLiteral("10.%1.%2.%3")
                                .arg(QDateTime::currentMSecsSinceEpoch() / 65536 % 250 + 1)
                                .arg(QDateTime::currentMSecsSinceEpoch() / 256 % 250 + 1)
                                .arg(QDateTime::currentMSecsSinceEpoch() % 250 + 1);
    QByteArray changed =
        ReadAll(SourceFile(QStringLiteral("tests/app/cli/golden/inputs/module.cfg")));
    ASSERT_TRUE(changed.contains("Address=\"127.0.0.1\""));
    // QByteArray::replace changes every occurrence of the template's address.
    changed.replace("Address=\"127.0.0.1\"", "Address=\"" + address.toLatin1() + '"');
    {
        QFile file(Path("changed.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(changed);
    }
    const TProgramRun write =
        Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("changed.cfg")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains(QStringLiteral("Writing complete"))) << write.err.toStdString();

    const TProgramRun again =
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("after.cfg")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QByteArray after = ReadAll(Path("after.cfg"));
    EXPECT_EQ(Attribute(after, QStringLiteral("Server"), QStringLiteral("Address")), address);
    // The other fields must read back as the template has them, so the rest of the write took
    // effect as well.
    for (const auto& [element, attribute] : {std::pair{"Manufacturer", "Text"},
                                             {"SerialNumber", "Text"},
                                             {"Operator", "APN"},
                                             {"Operator", "Code"},
                                             {"Client", "Port"},
                                             {"Server", "Port"},
                                             {"Timeout", "Period"}})
        EXPECT_EQ(Attribute(after, element, attribute), Attribute(changed, element, attribute))
            << element << ' ' << attribute;
}

TEST_F(WinProgramTest, AChartExportSaysTheBuildHasNoCharts) {
    const TProgramRun run = Run({QStringLiteral("read-archive"), QStringLiteral("daily"),
                                 QStringLiteral("--out"), Path("daily.png")});
    // Exit code 2 and no file: the export is refused before anything is written.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not in this build"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("daily.png")));
}

} // namespace
