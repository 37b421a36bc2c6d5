// Module texts on a terminal: a user ID holding an escape sequence, a bell, a carriage return and a
// backspace is shown with those characters escaped (\xNN) wherever the command line prints it,
// its lines and a text file sent to a terminal alike, so the terminal obeys none of them. A file
// written to disk keeps the text as the module gave it.

#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A user ID (of 16 bytes at most) that colours a terminal red, rings its bell, and goes back
// with a carriage return and a backspace. (The configuration values trim control characters
// at their ends, as the XML store trims every value.)
const QByteArray kHostile = QByteArray("a\x1B[31mred\x07\r\x08"
                                       "b",
                                       13);
const QByteArray kShown = "a\\x1B[31mred\\x07\\x0D\\x08b";

// The control bytes a terminal would obey: all but the tab and the line end, with the carriage
// returns before it (a file's CR LF, to which a terminal adds a CR of its own).
QByteArray ControlBytes(const QByteArray& bytes) {
    QByteArray found;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        qsizetype next = i;
        while (next < bytes.size() && bytes[next] == '\r')
            ++next;
        const bool lineEnd = c == '\n' || (c == '\r' && next < bytes.size() && bytes[next] == '\n');
        if ((c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F) found += char(c);
    }
    return found;
}

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void SetUserId(const QByteArray& text) {
        std::vector<uint8_t> bytes(16, 0);
        std::copy(text.begin(), text.end(), bytes.begin());
        simulator.Model().SetItem(22, 0, 0, 0, bytes);
    }

    QStringList Words(const char* words) const {
        QStringList list = {QStringLiteral("--cli")};
        list << QString::fromLatin1(words).split(QLatin1Char(' '));
        list << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
             << QStringLiteral("--baud") << QStringLiteral("115200")
             << QStringLiteral("--read-timeout") << QStringLiteral("300")
             << QStringLiteral("--break-timeout") << QStringLiteral("10")
             << QStringLiteral("--settings") << Path("settings.xml") << QStringLiteral("--journal")
             << Path("journal.sqlite");
        return list;
    }

    // The run's standard output and error as bytes, standard output to a pipe.
    struct TBytes {
        int exitCode = -1;
        QByteArray out, err;
    };
    TBytes Run(const char* words) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KVT_PROGRAM), Words(words));
        EXPECT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // The same with standard output on a pseudo-terminal: what the terminal was given.
    TBytes RunOnTerminal(const char* words) {
        int master = -1;
        int slave = -1;
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setChildProcessModifier([slave] { ::dup2(slave, STDOUT_FILENO); });
        process.start(QStringLiteral(KVT_PROGRAM), Words(words));
        EXPECT_TRUE(process.waitForStarted(10000));
        ::close(slave);
        process.closeWriteChannel();
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        QByteArray shown;
        char buffer[4096];
        const auto drain = [&] {
            ssize_t n = 0;
            while ((n = ::read(master, buffer, sizeof buffer)) > 0)
                shown.append(buffer, n);
        };
        while (!process.waitForFinished(50))
            drain();
        drain();
        ::close(master);
        return {process.exitCode(), shown, process.readAllStandardError()};
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(TerminalTest, AModulesTextObeysNoTerminal) {
    SetUserId("plain");
    ASSERT_EQ(Run("read-config --out plain.cfg").exitCode, 0);
    SetUserId(kHostile);

    // The difference's line shows the module's user ID escaped.
    const TBytes diff = Run("diff-config --in plain.cfg");
    EXPECT_EQ(diff.exitCode, 1) << diff.err.toStdString();
    EXPECT_TRUE(diff.out.contains("\"" + kShown + "\"")) << diff.out.toStdString();
    EXPECT_EQ(ControlBytes(diff.out), QByteArray());
    EXPECT_EQ(ControlBytes(diff.err), QByteArray());

    // The journal's record of that read holds the text as it is; its lines show it escaped.
    const TBytes lines = Run("journal");
    ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    EXPECT_TRUE(lines.out.contains(kShown)) << lines.out.toStdString();
    EXPECT_EQ(ControlBytes(lines.out), QByteArray());

    // A report sent to a terminal is escaped the same way; written to a file it is the module's.
    const TBytes shown = RunOnTerminal("journal --out - --format csv");
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(kShown)) << shown.out.toStdString();
    EXPECT_EQ(ControlBytes(shown.out), QByteArray());
    ASSERT_EQ(Run("journal --out journal.csv").exitCode, 0);
    QFile file(Path("journal.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(kHostile));
    const TBytes piped = Run("journal --out - --format csv");
    EXPECT_TRUE(piped.out.contains(kHostile));
}

} // namespace
