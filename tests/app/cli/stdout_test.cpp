// Standard output that takes nothing (/dev/full, as a full disk behaves): every command that
// prints fails with exit code 1 and says so on standard error, whatever it printed (lines, a
// JSON document, the commissioning round's JSON lines, the help, the version).

#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"
#include "support/RoundFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The message each run below must leave on standard error. It is matched as a substring, so the
// rest of the error text may vary from command to command.
const QString kLost = QStringLiteral("standard output could not be written");

// Runs the program with `arguments`, its standard output /dev/full.
TProgramRun RunToFullOutput(const QString& folder, const QStringList& arguments,
                            int timeoutMs = 60000) {
    // Standard output goes to /dev/full, where every write fails with ENOSPC. Standard error keeps
    // its pipe, so FinishProgram can still collect the message.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(KVT_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    // Closing standard input gives end-of-file to any command that reads it, so none of them waits
    // for input.
    process.closeWriteChannel();
    return FinishProgram(process, timeoutMs);
}

class StandardOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The command against the module with quick line settings and this test's files.
    QStringList Command(const QString& words) const {
        // The command words are split on single spaces, so a word must not contain a space. Files
        // are named relative to the working directory, which is the test folder, as in "--in
        // a.cfg".
        QStringList arguments = {QStringLiteral("--cli")};
        arguments << words.split(QLatin1Char(' '));
        // The short read and break timeouts keep each run quick against the simulator.
        arguments << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
                  << QStringLiteral("--baud") << QStringLiteral("115200")
                  << QStringLiteral("--read-timeout") << QStringLiteral("300")
                  << QStringLiteral("--break-timeout") << QStringLiteral("10")
                  << QStringLiteral("--settings") << Path("settings.xml");
        // Journal commands already bring their own --journal in their words, so it is not added
        // twice. For example, "journal --json --journal <folder>/journal.sqlite" gets no second
        // one.
        if (!words.startsWith(QLatin1String("journal")))
            arguments << QStringLiteral("--journal") << Path("journal.sqlite");
        return arguments;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(StandardOutputTest, EveryCommandThatPrintsFailsWhenItsOutputIsLost) {
    // Records in the journal and a configuration file to compare with, from runs that printed.
    const QString journal = QStringLiteral(" --journal ") + Path("journal.sqlite");
    // These two runs print normally. They create a.cfg, which diff-config below compares against,
    // and they leave records in the journal for the journal commands to list.
    for (const QString& words :
         {QStringLiteral("read-config --out a.cfg"), QStringLiteral("status --json")}) {
        const TProgramRun run = RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                                             QString::fromStdString(simulator.DevicePath()),
                                             dir.path(), words.split(QLatin1Char(' ')),
                                             {QStringLiteral("--settings"), Path("settings.xml"),
                                              QStringLiteral("--journal"), Path("journal.sqlite")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // The list covers each kind of printing: plain lines, a JSON document, CSV sent to "-", the
    // help and the archive reads.
    const QStringList commands = {
        QStringLiteral("--help"),
        QStringLiteral("ports"),
        QStringLiteral("ports --json"),
        QStringLiteral("journal") + journal,
        QStringLiteral("journal --json") + journal,
        QStringLiteral("journal --out - --format csv") + journal,
        QStringLiteral("read-config --json"),
        QStringLiteral("read-config --out -"),
        QStringLiteral("status"),
        QStringLiteral("status --json"),
        QStringLiteral("read-archive daily"),
        QStringLiteral("read-archive daily --json"),
        QStringLiteral("read-archive event-mask"),
        QStringLiteral("diff-config --in a.cfg --json"),
        QStringLiteral("debug buf"),
    };
    for (const QString& words : commands) {
        SCOPED_TRACE(words.toStdString());
        const TProgramRun run = RunToFullOutput(dir.path(), Command(words));
        // The exit code must be exactly 1, not just nonzero.
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(kLost)) << run.err.toStdString();
    }
    // The version request gets no --cli, port or journal arguments. Its one line still cannot be
    // written, so it must fail in the same way.
    const TProgramRun version = RunToFullOutput(dir.path(), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 1);
    EXPECT_TRUE(version.err.contains(kLost)) << version.err.toStdString();
}

class CommissionOutputTest : public RoundFixture {};

// The round does its work (the modules are written and recorded) but its report is lost: the
// run has failed.
TEST_F(CommissionOutputTest, ARoundWhoseLinesAreLostFails) {
    // Each pass starts a stack with one module and drops it at the end, so the second pass does
    // not reuse the first pass's modules.
    for (const bool json : {true, false}) {
        SCOPED_TRACE(json ? "--json" : "lines");
        StartStack(1);
        // The list has one row, which sets NetAdr to 21, with CR LF line ends.
        const QString list = WriteFile("list.csv", "Device/Setting/NetAdr\r\n21\r\n");
        // There is no journal here, and the read timeout is 1500 rather than the 300 used by
        // StandardOutputTest.
        QStringList arguments = {QStringLiteral("--cli"),
                                 QStringLiteral("commission"),
                                 QStringLiteral("--in"),
                                 Path("template.cfg"),
                                 QStringLiteral("--list"),
                                 list,
                                 QStringLiteral("--port"),
                                 QString::fromStdString(simulator.DevicePath()),
                                 QStringLiteral("--baud"),
                                 QStringLiteral("115200"),
                                 QStringLiteral("--read-timeout"),
                                 QStringLiteral("1500"),
                                 QStringLiteral("--break-timeout"),
                                 QStringLiteral("10"),
                                 QStringLiteral("--settings"),
                                 Path("settings.xml"),
                                 QStringLiteral("--no-journal")};
        if (json) arguments << QStringLiteral("--json");
        // The timeout is 120000 ms, twice RunToFullOutput's default.
        const TProgramRun run = RunToFullOutput(dir.path(), arguments, 120000);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(kLost)) << run.err.toStdString();
        // With --json the progress is on standard error: the round itself went well.
        if (json) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("Round ended: 1 of 1 rows done")))
                << run.err.toStdString();
        }
        // The stack is released before the next pass calls StartStack(1) again.
        stack.reset();
    }
}

} // namespace
