// The commission command as a script meets it: the built program run as a child process against
// a stack of simulated modules, with its journal in a temporary folder.

#include "support/ProgramRun.h"
#include "support/RoundFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <set>

namespace {

using TRun = TProgramRun;

class CommissionCliTest : public RoundFixture {
protected:
    QStringList Arguments(const QString& list, const QStringList& more = {}) {
        QStringList arguments = {QStringLiteral("--cli"),  QStringLiteral("commission"),
                                 QStringLiteral("--in"),   Path("template.cfg"),
                                 QStringLiteral("--list"), list};
        arguments << more;
        arguments << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
                  << QStringLiteral("--baud") << QStringLiteral("115200")
                  << QStringLiteral("--read-timeout") << QStringLiteral("1500")
                  << QStringLiteral("--break-timeout") << QStringLiteral("10")
                  << QStringLiteral("--settings") << Path("settings.xml")
                  << QStringLiteral("--journal") << Path("journal.sqlite");
        return arguments;
    }

    void Start(QProcess& process, const QStringList& arguments) {
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KVT_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
    }

    TRun Run(const QStringList& arguments) {
        QProcess process;
        Start(process, arguments);
        return FinishProgram(process, 120000);
    }

    void StartQuickStack(int modules) {
        sim::TStackOptions options;
        options.modules = modules;
        options.quietBeforeRemoval = std::chrono::milliseconds(400);
        options.absence = std::chrono::milliseconds(600);
        stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    }

    // A second probe: a stack of its own on another pseudo-terminal, serial numbers from
    // 20000001.
    QString StartSecondProbe(int modules) {
        second = std::make_unique<sim::TModuleSimulator>();
        EXPECT_TRUE(second->IsValid());
        sim::InstallConfigItems(second->Model());
        sim::TStackOptions options;
        options.modules = modules;
        options.firstSerial = "20000001";
        options.quietBeforeRemoval = std::chrono::milliseconds(400);
        options.absence = std::chrono::milliseconds(600);
        secondStack = std::make_unique<sim::TModuleStack>(second->Model(), options);
        return QString::fromStdString(second->DevicePath());
    }

    std::unique_ptr<sim::TModuleSimulator> second;
    std::unique_ptr<sim::TModuleStack> secondStack;
};

const QByteArray kList = "Device/Setting/NetAdr;Device/Setting/UserID\r\n"
                         "21;first\r\n"
                         "22;second\r\n"
                         "23;third\r\n";

TEST_F(CommissionCliTest, RoundOfThreeModulesVerifiedExitsZero) {
    StartQuickStack(3);
    const TRun run = Run(Arguments(WriteFile("list.csv", kList), {QStringLiteral("--verify")}));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    for (const char* line :
         {"1/3 10000001 verified", "2/3 10000002 verified", "3/3 10000003 verified",
          "Waiting for module 3 of 3", "Round ended: 3 of 3 rows done, 0 failed, 0 left"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(line))) << line << "\n"
                                                                 << run.out.toStdString();
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(5))) << run.out.toStdString();
    EXPECT_EQ(HeldByte(2, 21), 22);
    EXPECT_EQ(Records(OpWriteConfig).size(), 3);
}

// Two --port: one round over both probes. Each JSON line names the probe its module was on, and
// the progress lines name their probe.
TEST_F(CommissionCliTest, TwoProbesShareTheListAndEachLineNamesItsProbe) {
    StartQuickStack(2);
    const QString other = StartSecondProbe(2);
    const QString port = QString::fromStdString(simulator.DevicePath());
    const QByteArray list = "Device/Setting/NetAdr\n31\n32\n33\n34\n";
    const TRun run = Run(Arguments(
        WriteFile("list.csv", list),
        {QStringLiteral("--verify"), QStringLiteral("--json"), QStringLiteral("--port"), other}));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    std::set<int> rows;
    for (const QString& text : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject line = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString serial = line.value(QStringLiteral("serial")).toString();
        // Serial numbers 1000000x are on the first probe, 2000000x on the second.
        EXPECT_EQ(line.value(QStringLiteral("probe")).toString(),
                  serial.startsWith(QLatin1Char('1')) ? port : other)
            << text.toStdString();
        EXPECT_EQ(line.value(QStringLiteral("state")).toString(), QStringLiteral("verified"));
        rows.insert(line.value(QStringLiteral("row")).toInt());
    }
    EXPECT_EQ(rows, (std::set<int>{1, 2, 3, 4})) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(other + QStringLiteral(": Waiting for module ")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Round ended: 4 of 4 rows done, 0 failed, 0 left")))
        << run.err.toStdString();
}

// SIGTERM while both probes work ends each after its module in hand, and the process with 143.
TEST_F(CommissionCliTest, TerminatedRoundOverTwoProbesEndsEveryProbe) {
    StartQuickStack(3);
    const QString other = StartSecondProbe(3);
    TRun run;
    QProcess process;
    Start(process,
          Arguments(WriteFile("list.csv", "Device/Setting/NetAdr\n31\n32\n33\n34\n35\n36\n"),
                    {QStringLiteral("--port"), other}));
    while (!run.out.contains(QStringLiteral(" written ")) && process.state() == QProcess::Running) {
        process.waitForReadyRead(10000);
        run.out += QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    process.terminate();
    run = FinishProgram(process, 120000, run);
    EXPECT_EQ(run.exitCode, 143) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Stopped after the current module")));
    // No module was left half done: each one begun was written and recorded.
    const int written = int(run.out.count(QStringLiteral(" written ")));
    EXPECT_GE(written, 1);
    EXPECT_LE(written, 4) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Round ended: %1 of 6 rows done, 0 failed, %2 left")
                                     .arg(written)
                                     .arg(6 - written)))
        << run.out.toStdString();
    EXPECT_EQ(Records(OpWriteConfig).size(), written);
}

TEST_F(CommissionCliTest, BadListExitsTwoWithTheLineAndSendsNothing) {
    StartQuickStack(1);
    const TRun run =
        Run(Arguments(WriteFile("list.csv", "Device/Setting/NetAdr;Setting/Server/Port\n"
                                            "7;9000\n"
                                            "8\n")));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Line 3, column 2"))) << run.err.toStdString();
    // A text the module's code page cannot hold, refused at its line and column.
    const TRun text =
        Run(Arguments(WriteFile("list.csv", "Device/Setting/NetAdr;Device/Setting/UserID\n"
                                            "7;flat 7\n"
                                            "8;flat \xE2\x9C\x93\n")));
    EXPECT_EQ(text.exitCode, 2);
    EXPECT_TRUE(
        text.err.contains(QStringLiteral("Line 3, column 2: \"Device/Setting/UserID\" cannot "
                                         "hold \"flat \u2713\": the module's code page has "
                                         "no \"\u2713\"")))
        << text.err.toStdString();
    const TRun key = Run(Arguments(WriteFile("list.csv", kList),
                                   {QStringLiteral("--match"), QStringLiteral("Device/Nope")}));
    EXPECT_EQ(key.exitCode, 2);
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// A journal that cannot be read: a list of network addresses is refused (exit 2, the reason and
// the way on said) before anything is sent; --ignore-journal goes on.
TEST_F(CommissionCliTest, AJournalThatCannotBeReadRefusesIdentitiesUnlessIgnored) {
    StartQuickStack(3);
    // A folder where the journal's file would be.
    const QString unreadable = Path("folder.sqlite");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    const QString list = WriteFile("list.csv", kList);
    const TRun refused = Run(Arguments(list).replaceInStrings(Path("journal.sqlite"), unreadable));
    EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("kvt-nbiot-config: The journal cannot show which modules are done (")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--ignore-journal")))
        << refused.err.toStdString();
    EXPECT_EQ(simulator.RequestCount(), 0u);

    const TRun ignored = Run(Arguments(list, {QStringLiteral("--ignore-journal")})
                                 .replaceInStrings(Path("journal.sqlite"), unreadable));
    EXPECT_EQ(ignored.exitCode, 0) << ignored.out.toStdString() << ignored.err.toStdString();
    EXPECT_TRUE(ignored.err.contains(QStringLiteral("The journal cannot be read (")))
        << ignored.err.toStdString();
    EXPECT_TRUE(
        ignored.out.contains(QStringLiteral("Round ended: 3 of 3 rows done, 0 failed, 0 left")))
        << ignored.out.toStdString();
}

// Ctrl+C twice while another program holds the journal: the first ends the round after its
// module, the second comes while the round's records wait for the journal and is taken too. The
// records are kept in the spool, each told, and the exit status tells the signal.
TEST_F(CommissionCliTest, ASecondCtrlCWhileTheJournalIsBusyLosesNoRecord) {
    StartQuickStack(3);
    QTemporaryDir dataHome; // the user's data folder: the spool lies there
    ASSERT_TRUE(dataHome.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    process.setProcessEnvironment(environment);
    Start(process,
          Arguments(WriteFile("list.csv", "Device/Setting/UserID\nfirst\nsecond\nthird\n")));
    TRun run;
    const auto readUntil = [&](const QString& text) {
        while (!run.out.contains(text) && process.state() == QProcess::Running) {
            process.waitForReadyRead(10000);
            run.out += QString::fromLocal8Bit(process.readAllStandardOutput());
        }
        return run.out.contains(text);
    };
    // The journal is made and read as the round starts; then another program takes it.
    ASSERT_TRUE(readUntil(QStringLiteral("Waiting for module 1 of 3"))) << run.out.toStdString();
    QSqlDatabase locker =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    locker.setDatabaseName(Path("journal.sqlite"));
    ASSERT_TRUE(locker.open());
    {
        QSqlQuery lock(locker);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    ASSERT_TRUE(readUntil(QStringLiteral("1/3 10000001 written"))) << run.out.toStdString();
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    ASSERT_TRUE(readUntil(QStringLiteral("Round ended: "))) << run.out.toStdString();
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGINT), 0);
    run = FinishProgram(process, 60000, run);
    {
        QSqlQuery unlock(locker);
        unlock.exec(QStringLiteral("ROLLBACK"));
    }
    locker.close();
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    EXPECT_EQ(run.exitCode, 128 + SIGINT) << run.out.toStdString() << run.err.toStdString();

    // Module 1's read and write, in the journal or in the spool.
    QMultiMap<int, QString> records; // operation, serial number
    QDirIterator files(dataHome.path(), {QStringLiteral("*.jsonl")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (!record.isEmpty())
                records.insert(record.value(QStringLiteral("operation")).toInt(),
                               record.value(QStringLiteral("serialNumber")).toString());
        }
    }
    for (const TJournalRecord& record : Records())
        records.insert(record.operation, record.serialNumber);
    EXPECT_EQ(records.values(OpWriteConfig), QStringList{QStringLiteral("10000001")})
        << run.err.toStdString();
    EXPECT_EQ(records.values(OpReadConfig), QStringList{QStringLiteral("10000001")})
        << run.err.toStdString();
}

// The program killed while another program holds the journal, its first module written and
// recorded: the record never reached the journal nor the spool, but the next run, the journal
// free again, still knows the serial number given and gives the next module the next row.
TEST_F(CommissionCliTest, AKilledRoundWhoseRecordWaitedForTheJournalGivesNoSerialTwice) {
    StartQuickStack(3);
    QTemporaryDir dataHome; // the user's data folder: the spool lies there
    ASSERT_TRUE(dataHome.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber;Device/Setting/NetAdr\n"
                                               "51000001;31\n"
                                               "51000002;32\n"
                                               "51000003;33\n");
    QSqlDatabase locker =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        Start(process, Arguments(list));
        TRun run;
        const auto readUntil = [&](const QString& text) {
            while (!run.out.contains(text) && process.state() == QProcess::Running) {
                process.waitForReadyRead(10000);
                run.out += QString::fromLocal8Bit(process.readAllStandardOutput());
            }
            return run.out.contains(text);
        };
        ASSERT_TRUE(readUntil(QStringLiteral("Waiting for module 1 of 3")))
            << run.out.toStdString();
        locker.setDatabaseName(Path("journal.sqlite"));
        ASSERT_TRUE(locker.open());
        ASSERT_TRUE(QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(readUntil(QStringLiteral("1/3 10000001 written"))) << run.out.toStdString();
        // Killed once the module is taken off, before the next one is put on.
        ASSERT_TRUE(stack->WaitRemoved(1, std::chrono::seconds(30))) << run.out.toStdString();
        ::kill(pid_t(process.processId()), SIGKILL);
        FinishProgram(process, 60000, run);
        QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
        locker.close();
    }
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    ASSERT_TRUE(Records(OpWriteConfig).isEmpty()) << "the record was lost with the program";

    QProcess second;
    second.setProcessEnvironment(environment);
    Start(second, Arguments(list));
    const TRun run = FinishProgram(second, 120000);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(10))) << run.out.toStdString();
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(HeldText(m, 18), "5100000" + std::to_string(m)) << "module " << m;
}

// SIGTERM (as Ctrl+C) ends the round after the module in hand and the process with 143; the
// same list run again skips the row the journal shows as done and finishes the others.
TEST_F(CommissionCliTest, TerminatedRoundEndsWithASummaryAndTheNextRunFinishes) {
    StartQuickStack(3);
    const QString list = WriteFile("list.csv", kList);
    TRun first;
    {
        QProcess process;
        Start(process, Arguments(list));
        while (!first.out.contains(QStringLiteral("1/3 10000001 written")) &&
               process.state() == QProcess::Running) {
            process.waitForReadyRead(10000);
            first.out += QString::fromLocal8Bit(process.readAllStandardOutput());
        }
        process.terminate();
        first = FinishProgram(process, 120000, first);
    }
    // The exit status tells the signal: 128 + SIGTERM.
    EXPECT_EQ(first.exitCode, 143) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(
        first.out.contains(QStringLiteral("Round ended: 1 of 3 rows done, 0 failed, 2 left")))
        << first.out.toStdString();

    const TRun second = Run(Arguments(list));
    EXPECT_EQ(second.exitCode, 0) << second.out.toStdString() << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("1 of 3 rows are done already")))
        << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("3/3 10000003 written")));
    EXPECT_EQ(Records(OpWriteConfig).size(), 3);
}

} // namespace
