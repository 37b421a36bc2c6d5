// The journal as the command line leaves it: the built program run against the simulated module
// with a journal on SQLite or on PostgreSQL; what each record holds, what it never holds, a
// process killed half-way, and journals that cannot be written.

#include "LockedJournal.h"
#include "SilentProxy.h"
#include "TestJournal.h"
#include "core/files/ConfigCodec.h"
#include "core/files/ConfigFile.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalExport.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalStore.h"
#include "core/session/ModuleSession.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TRun = TProgramRun;

// How a child is started: as another user (a folder root could write anyway), with a file size
// limit (a full disk).
struct TChildLimits {
    bool asNobody = false;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

constexpr uid_t kNobody = 65534;

class JournalCliTest : public ::testing::TestWithParam<TBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataHome.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const char* name) const { return journal.dir.filePath(QString::fromLatin1(name)); }

    QStringList Line() const {
        return {QStringLiteral("--port"),          QString::fromStdString(simulator.DevicePath()),
                QStringLiteral("--baud"),          QStringLiteral("115200"),
                QStringLiteral("--read-timeout"),  QString::number(readTimeoutMs),
                QStringLiteral("--break-timeout"), QStringLiteral("10"),
                QStringLiteral("--settings"),      Path("settings.xml")};
    }

    // The program with this test's line, settings and journal after the given words.
    QProcess* Start(const QStringList& words, const TChildLimits& limits = {}) {
        auto* process = new QProcess;
        processes.emplace_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(journal.dir.path());
        process->setChildProcessModifier([limits] {
            if (limits.fileSizeLimit != RLIM_INFINITY) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{limits.fileSizeLimit, limits.fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (limits.asNobody && geteuid() == 0) {
                if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(97);
            }
        });
        QStringList arguments = {QStringLiteral("--cli")};
        arguments << words << Line() << QStringLiteral("--journal")
                  << (journalName.isEmpty() ? journal.name : journalName);
        process->start(QStringLiteral(KVT_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        process->closeWriteChannel();
        return process;
    }

    TRun Run(const QStringList& words, const TChildLimits& limits = {}) {
        return FinishProgram(*Start(words, limits));
    }

    QList<TJournalRecord> Records() {
        TJournalStore store;
        EXPECT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        const auto records = store.Find({});
        EXPECT_TRUE(records.has_value()) << store.Error().toStdString();
        return records.value_or(QList<TJournalRecord>());
    }

    TJournalRecord Whole(const TJournalRecord& listed) {
        TJournalStore store;
        EXPECT_TRUE(store.Open(journal.location));
        return store.Record(listed.id).value_or(TJournalRecord());
    }

    // Lets another user reach the line, the settings and the data folder.
    void OpenUpForNobody() {
        chmod(journal.dir.path().toLocal8Bit().constData(), 0777);
        chmod(dataHome.path().toLocal8Bit().constData(), 0777);
        // The spool's folders, which every record passes through, made by the runs before.
        for (const char* folder : {"kvt-nbiot-config", "kvt-nbiot-config/journal-pending"})
            chmod(dataHome.filePath(QLatin1String(folder)).toLocal8Bit().constData(), 0777);
        chmod(simulator.DevicePath().c_str(), 0666);
        // The settings file is made its owner's alone.
        chmod(Path("settings.xml").toLocal8Bit().constData(), 0644);
    }

    int readTimeoutMs = 300;
    TTestJournal journal{GetParam()};
    QString journalName;    // what --journal names, when not the test's journal
    QTemporaryDir dataHome; // the user's data folder: the spool lies there
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_P(JournalCliTest, AReadAndAWriteLeaveTheirRecordsWithIdentityAndConfiguration) {
    KVT_NEED_JOURNAL(journal);
    const TRun read = Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const TRun write = Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("a.cfg")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    // Nothing but the results on standard error: the journal was written.
    EXPECT_FALSE(read.err.contains(QStringLiteral("journal"))) << read.err.toStdString();

    const QList<TJournalRecord> records = Records();
    ASSERT_EQ(records.size(), 2);
    const TJournalRecord readRecord = Whole(records.at(1));
    const TJournalRecord writeRecord = Whole(records.at(0));
    EXPECT_EQ(readRecord.operation, 0);
    EXPECT_EQ(readRecord.resultCode, 0);
    EXPECT_EQ(ShownResultText(readRecord), QStringLiteral("Reading complete"));
    EXPECT_EQ(readRecord.origin, TJournalOrigin::CommandLine);
    EXPECT_EQ(readRecord.port, QString::fromStdString(simulator.DevicePath()));
    EXPECT_TRUE(ShownLineSettings(readRecord)
                    .startsWith(QStringLiteral(
                        "8E1,115200, read timeout 300 ms, break timeout 10 ms, 3 attempts")))
        << ShownLineSettings(readRecord).toStdString();
    EXPECT_GT(readRecord.framesSent, 10);
    EXPECT_LE(readRecord.startedMs, readRecord.endedMs);

    // The identity is the module's, as its Device page shows it after the read.
    TModuleSession fromFile;
    ASSERT_TRUE(LoadConfigFile(fromFile, Path("a.cfg")));
    const TDeviceData& device = fromFile.pages.device;
    ASSERT_FALSE(device.serialNumber.isEmpty());
    EXPECT_EQ(readRecord.deviceId, device.id);
    EXPECT_EQ(readRecord.firmwareVersion, device.softwareVersion);
    EXPECT_EQ(readRecord.serialNumber, device.serialNumber);
    EXPECT_EQ(readRecord.netAddress, device.netAddress);
    EXPECT_EQ(readRecord.userId, device.userId);

    // Its configuration is the file's, value for value.
    TModuleSession fromJournal;
    ASSERT_TRUE(LoadConfigText(fromJournal, readRecord.configuration));
    EXPECT_EQ(fromJournal.pages.protocol, fromFile.pages.protocol);
    EXPECT_EQ(fromJournal.pages.time, fromFile.pages.time);
    EXPECT_EQ(fromJournal.pages.counters, fromFile.pages.counters);
    EXPECT_EQ(fromJournal.pages.device.serialNumber, fromFile.pages.device.serialNumber);

    EXPECT_EQ(writeRecord.operation, 1);
    EXPECT_EQ(ShownResultText(writeRecord), QStringLiteral("Writing complete"));
    EXPECT_FALSE(writeRecord.firmwareVersion.isEmpty());
    TModuleSession written;
    ASSERT_TRUE(LoadConfigText(written, writeRecord.configuration));
    EXPECT_EQ(written.pages.protocol, fromFile.pages.protocol);
}

TEST_P(JournalCliTest, NoSecretEntersTheJournal) {
    KVT_NEED_JOURNAL(journal);
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    const QString accessCode = QStringLiteral("A1B2C3D4E5F60718");
    const QString cipherKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    const QString password = QStringLiteral("Pw4Journ");
    TModuleSession session;
    ASSERT_TRUE(LoadConfigFile(session, Path("a.cfg")));
    session.pages.protocol.password = true;
    session.pages.protocol.accessCode = accessCode;
    session.pages.protocol.cipher = true;
    session.pages.protocol.cipherKey = cipherKey;
    ASSERT_TRUE(SaveConfigFile(session, Path("secret.cfg")));
    simulator.Model().SetMainPassword(password.toStdString());
    const TRun write = Run({QStringLiteral("write-config"), QStringLiteral("--in"),
                            Path("secret.cfg"), QStringLiteral("--password"), password});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("b.cfg"),
                   QStringLiteral("--password"), password})
                  .exitCode,
              0);
    ASSERT_EQ(Records().size(), 3);

    const QByteArray everything = journal.Everything();
    ASSERT_FALSE(everything.isEmpty());
    for (const QString& secret :
         {accessCode, cipherKey, password, ScrambleText(accessCode, kPasswordAddend),
          ScrambleText(cipherKey, kCipherKeyAddend)}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(everything.contains(secret.toUtf8()));
        EXPECT_FALSE(everything.contains(secret.toLower().toUtf8()));
    }
    // Nor in the spool, had anything gone there.
    EXPECT_FALSE(QDir(dataHome.path()).exists(QStringLiteral("kvt-nbiot-config/journal-pending")) &&
                 !QDir(dataHome.filePath(QStringLiteral("kvt-nbiot-config/journal-pending")))
                      .entryList(QDir::Files)
                      .filter(QStringLiteral(".jsonl"))
                      .isEmpty());
}

TEST_P(JournalCliTest, AVerifiedWriteKeepsTheReadBacksOutcomeAndNoSecret) {
    KVT_NEED_JOURNAL(journal);
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    const QString cipherKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    TModuleSession session;
    ASSERT_TRUE(LoadConfigFile(session, Path("a.cfg")));
    const QString apn = session.pages.protocol.apn;
    session.pages.protocol.apn = QStringLiteral("iot.example");
    session.pages.protocol.cipher = true;
    session.pages.protocol.cipherKey = cipherKey;
    ASSERT_TRUE(SaveConfigFile(session, Path("b.cfg")));
    simulator.Model().KeepOldValueOnce(69, 82);
    const TRun write = Run({QStringLiteral("write-config"), QStringLiteral("--in"), Path("b.cfg"),
                            QStringLiteral("--verify")});
    ASSERT_EQ(write.exitCode, 1) << write.err.toStdString();

    // Newest first: the write with its read-back in one record, the first read.
    const QList<TJournalRecord> records = Records();
    ASSERT_EQ(records.size(), 2);
    const TJournalRecord written = Whole(records.at(0));
    EXPECT_EQ(written.operation, 1);
    EXPECT_EQ(written.resultCode, -126);
    EXPECT_EQ(ShownResultText(written),
              QStringLiteral("Verification failed: 1 value differs (Setting/Operator/APN)"));
    EXPECT_EQ(written.origin, TJournalOrigin::CommandLine);
    // Found by the module's serial number, as every record of it.
    EXPECT_EQ(written.serialNumber, Whole(records.at(1)).serialNumber);
    EXPECT_FALSE(written.serialNumber.isEmpty());
    // What the module held after the write, as read back.
    EXPECT_TRUE(written.configuration.contains(apn.toUtf8()));
    EXPECT_FALSE(written.configuration.contains("iot.example"));
    EXPECT_FALSE(journal.Everything().contains(cipherKey.toUtf8()));

    // A write read back as written: one record that says so.
    const TRun verified = Run({QStringLiteral("write-config"), QStringLiteral("--in"),
                               Path("b.cfg"), QStringLiteral("--verify")});
    ASSERT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    const QList<TJournalRecord> after = Records();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0).operation, 1);
    EXPECT_EQ(after.at(0).resultCode, 0);
    EXPECT_TRUE(
        ShownResultText(after.at(0)).startsWith(QStringLiteral("Writing complete and verified")))
        << ShownResultText(after.at(0)).toStdString();
}

TEST_P(JournalCliTest, AProcessKilledHalfWayLosesNoRecordWrittenBeforeIt) {
    KVT_NEED_JOURNAL(journal);
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    ASSERT_EQ(Run({QStringLiteral("read-archive"), QStringLiteral("daily")}).exitCode, 0);
    ASSERT_EQ(Records().size(), 2);

    // A status poll that would run for hours, killed once it has printed a few snapshots.
    QProcess* polling =
        Start({QStringLiteral("status"), QStringLiteral("--polls"), QStringLiteral("1000000")});
    QElapsedTimer waited;
    waited.start();
    QByteArray printed;
    while (printed.count("\n\n") < 2 && waited.elapsed() < 30000) {
        polling->waitForReadyRead(200);
        printed += polling->readAllStandardOutput();
    }
    ASSERT_GE(printed.count("\n\n"), 2);
    ::kill(pid_t(polling->processId()), SIGKILL);
    ASSERT_TRUE(polling->waitForFinished(10000));

    const QList<TJournalRecord> records = Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).operation, 11);
    EXPECT_EQ(records.at(1).operation, 3);
    // The journal takes the next record as if nothing had happened.
    const TRun next = Run({QStringLiteral("status")});
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_FALSE(next.err.contains(QStringLiteral("journal"))) << next.err.toStdString();
    EXPECT_EQ(Records().size(), 3);
}

// A question answered No and a prompt nobody answers are recorded as cancelled, never as done.
TEST_P(JournalCliTest, CancelledOperationsAreRecordedAsCancelled) {
    KVT_NEED_JOURNAL(journal);
    const TRun no = Run({QStringLiteral("clear-archive"), QStringLiteral("accumulations")});
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE(no.err.endsWith(QStringLiteral("No\nCancelled\n"))) << no.err.toStdString();
    simulator.Model().SetMainPassword("11112222");
    const TRun unanswered =
        Run({QStringLiteral("clear-archive"), QStringLiteral("events"), QStringLiteral("--yes")});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_TRUE(unanswered.err.endsWith(QStringLiteral("Yes\nCancelled\n")))
        << unanswered.err.toStdString();

    const QList<TJournalRecord> records = Records();
    ASSERT_EQ(records.size(), 2);
    for (const TJournalRecord& record : records) {
        EXPECT_EQ(record.resultCode, -127);
        EXPECT_EQ(ShownResultText(record), QStringLiteral("Cancelled"));
    }
    EXPECT_EQ(records.at(1).operation, 12);
    EXPECT_EQ(records.at(0).operation, 14);
}

// Every kind of operation that talks to the module records its serial number and device ID,
// writes, clears, polls and password changes included, so a filter by serial number finds them
// all; the status view's polls are one record that counts them.
TEST_P(JournalCliTest, EveryOperationOnAModuleIsFoundByItsSerialNumber) {
    KVT_NEED_JOURNAL(journal);
    QByteArray serial("10000001");
    serial.resize(16, '\0');
    simulator.Model().SetItem(18, 0, 0, 0, std::vector<uint8_t>(serial.begin(), serial.end()));
    const QList<QStringList> commands = {
        {QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")},
        {QStringLiteral("write-config"), QStringLiteral("--in"), Path("a.cfg")},
        {QStringLiteral("write-config"), QStringLiteral("--in"), Path("a.cfg"),
         QStringLiteral("--page"), QStringLiteral("protocol")},
        {QStringLiteral("status"), QStringLiteral("--polls"), QStringLiteral("3")},
        {QStringLiteral("read-archive"), QStringLiteral("daily")},
        {QStringLiteral("read-archive"), QStringLiteral("event-archive")},
        {QStringLiteral("clear-archive"), QStringLiteral("accumulations"), QStringLiteral("--yes")},
        {QStringLiteral("clear-archive"), QStringLiteral("events"), QStringLiteral("--yes")},
        {QStringLiteral("write-event-mask"), QStringLiteral("--mask"),
         QStringLiteral("0123456789ABCDEF")},
        {QStringLiteral("debug"), QStringLiteral("res")},
        {QStringLiteral("change-password"), QStringLiteral("main"), QStringLiteral("--new"),
         QStringLiteral("12345678")}};
    QList<int> operations;
    for (const QStringList& words : commands) {
        const TRun run = Run(words);
        ASSERT_EQ(run.exitCode, 0) << words.join(QLatin1Char(' ')).toStdString() << "\n"
                                   << run.err.toStdString();
    }
    const QList<TJournalRecord> records = Records();
    ASSERT_EQ(records.size(), commands.size());
    for (const TJournalRecord& record : records) {
        SCOPED_TRACE(ShownOperationName(record).toStdString());
        EXPECT_EQ(record.serialNumber, QStringLiteral("10000001"));
        EXPECT_EQ(record.deviceId, QStringLiteral("0505"));
        operations << record.operation;
    }
    std::sort(operations.begin(), operations.end());
    EXPECT_EQ(operations, (QList<int>{0, 1, 2, 3, 5, 11, 12, 13, 14, 14, 15}));
    const TJournalRecord status = *std::find_if(
        records.cbegin(), records.cend(), [](const TJournalRecord& r) { return r.operation == 3; });
    EXPECT_EQ(ShownResultText(status), QStringLiteral("Operation completed (3 polls)"));

    TJournalStore store;
    ASSERT_TRUE(store.Open(journal.location));
    TJournalFilter filter;
    filter.serialOrDevice = QStringLiteral("10000001");
    EXPECT_EQ(store.Find(filter).value_or(QList<TJournalRecord>()).size(), records.size());
    filter.serialOrDevice = QStringLiteral("0505");
    EXPECT_EQ(store.Find(filter).value_or(QList<TJournalRecord>()).size(), records.size());
}

// The journal keeps codes for its captions: what an English command line recorded reads in Russian
// where the settings say Russian; a record stored before the codes, with its English words, shows
// those words as they were.
TEST_P(JournalCliTest, CaptionsShowInTheViewersLanguage) {
    KVT_NEED_JOURNAL(journal);
    const TRun status =
        Run({QStringLiteral("status"), QStringLiteral("--polls"), QStringLiteral("2")});
    ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
    EXPECT_TRUE(status.err.endsWith(QStringLiteral("Operation completed\n")))
        << status.err.toStdString();
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    {
        TJournalRecord old = SampleRecord(QDateTime::currentMSecsSinceEpoch() - 60000,
                                          QStringLiteral("OLD-1"), OpReadConfig, -105);
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location));
        ASSERT_TRUE(store.Add({old}));
    }
    QFile settings(Path("settings.xml"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                   "id=\"setting\" ver=\"1.0\"><Language>Русский</Language></doc>\n");
    settings.close();

    const TRun printed = Run({QStringLiteral("journal")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QString& out = printed.out;
    for (const char* shown :
         {"Состояние устройства", "Операция завершена (2 опроса)", "Чтение конфигурации",
          "Чтение завершено",
          "8E1,115200, тайм-аут чтения 300 мс, тайм-аут паузы 10 мс, попыток: 3",
          // The old record's words.
          "Read config", "Timeout", "8E1,2400, read timeout 4000 ms"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(shown))) << shown << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Reading complete"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("op:"))) << out.toStdString();
}

// More records than a page of the journal's reading, many of one moment, on top of a module's
// own: the listing and the files --out writes hold every record the filter takes, as many as
// another tool counts in the journal.
TEST_P(JournalCliTest, TheJournalCommandListsAndExportsEveryRecordPastOnePage) {
    KVT_NEED_JOURNAL(journal);
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    QList<TJournalRecord> many;
    for (int i = 0; i < 2 * kJournalExportPage + 123; ++i)
        many << SampleRecord(1'780'000'000'000LL + (i / 9) * 1000, QStringLiteral("SN%1").arg(i), 3,
                             i % 5 == 0 ? 4 : 0);
    {
        TJournalStore store;
        ASSERT_TRUE(store.Open(journal.location)) << store.Error().toStdString();
        ASSERT_TRUE(store.Add(many)) << store.Error().toStdString();
    }
    const qint64 all = journal.RecordCount();
    ASSERT_EQ(all, many.size() + 1);
    // The data lines of the text report: between its "=" border and its last border.
    const auto textRows = [](const QString& text) {
        const QStringList lines =
            text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        qsizetype first = -1;
        for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
            if (lines[i].startsWith(QLatin1String("+="))) first = i + 1;
        return first < 0 ? QStringList() : lines.mid(first, lines.size() - first - 1);
    };

    const TRun printed = Run({QStringLiteral("journal")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QStringList rows = textRows(printed.out);
    EXPECT_EQ(rows.size(), all);
    // Newest first: the module's own record, then the last stored of the newest moment.
    EXPECT_TRUE(rows.value(1).contains(QStringLiteral("| SN%1 ").arg(many.size() - 1)))
        << rows.value(1).toStdString();
    EXPECT_TRUE(rows.value(rows.size() - 1).contains(QStringLiteral("| SN0 ")));

    for (const char* name : {"journal.csv", "journal.txt"}) {
        SCOPED_TRACE(name);
        const TRun exported = Run({QStringLiteral("journal"), QStringLiteral("--out"), Path(name)});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const bool text = QString::fromLatin1(name).endsWith(QLatin1String(".txt"));
        const QString content =
            text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                      (bytes.size() - 2) / 2)
                 : QString::fromUtf8(bytes);
        const qsizetype lines =
            text ? textRows(content).size() : content.count(QStringLiteral("\r\n")) - 1;
        EXPECT_EQ(lines, all);
    }
    // A filter's records, counted by both.
    const TRun one = Run({QStringLiteral("journal"), QStringLiteral("--serial"),
                          QStringLiteral("SN2000"), QStringLiteral("--out"), Path("one.csv")});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    QFile oneFile(Path("one.csv"));
    ASSERT_TRUE(oneFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(oneFile.readAll()).count(QStringLiteral("\r\n")) - 1,
              journal.RecordCount(QStringLiteral("WHERE serial_number = 'SN2000'")));
}

// SIGINT and SIGTERM end the operation at its next poll: its record says Interrupted and the
// process exits with 128 + the signal's number. A module that stays silent holds the read in
// its reply wait, a status poll runs until told to stop.
TEST_P(JournalCliTest, ASignalEndsTheOperationInterruptedAndRecordsIt) {
    KVT_NEED_JOURNAL(journal);
    struct Case {
        int signal;
        int exitCode;
        bool silent;
    };
    for (const Case c :
         {Case{SIGINT, 130, false}, Case{SIGTERM, 143, false}, Case{SIGINT, 130, true}}) {
        SCOPED_TRACE(::strsignal(c.signal));
        SCOPED_TRACE(c.silent ? "silent module" : "status poll");
        simulator.ClearFaults();
        simulator.ClearRequests();
        const qsizetype before = Records().size();
        QProcess* process = nullptr;
        TRun run;
        if (c.silent) {
            simulator.AddFault(sim::TFault::NoAnswer());
            // Every attempt would wait a minute for its reply.
            readTimeoutMs = 60000;
            process =
                Start({QStringLiteral("read-config"), QStringLiteral("--out"), Path("silent.cfg")});
            readTimeoutMs = 300;
            ASSERT_TRUE(simulator.WaitForRequests(1, std::chrono::seconds(30)));
        } else {
            process = Start(
                {QStringLiteral("status"), QStringLiteral("--polls"), QStringLiteral("1000000")});
            QElapsedTimer waited;
            waited.start();
            while (run.out.count(QStringLiteral("\n\n")) < 2 && waited.elapsed() < 30000) {
                process->waitForReadyRead(200);
                run.out += QString::fromLocal8Bit(process->readAllStandardOutput());
            }
            ASSERT_GE(run.out.count(QStringLiteral("\n\n")), 2);
        }
        ASSERT_EQ(::kill(pid_t(process->processId()), c.signal), 0);
        run = FinishProgram(*process, 30000, run);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Interrupted\n"))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("silent.cfg")));

        const QList<TJournalRecord> records = Records();
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.at(0).operation, c.silent ? 0 : 3);
        EXPECT_EQ(records.at(0).resultCode, -128);
        EXPECT_EQ(ShownResultText(records.at(0)), QStringLiteral("Interrupted"));
    }
}

// The journal's server goes silent as the record's INSERT goes out, after "Reading complete":
// the connection stays open and nothing answers. SIGTERM then still ends the program within
// the journal's few seconds, and the record waits in the spool, named on standard error.
TEST_P(JournalCliTest, SigtermEndsTheProgramWhileTheJournalsServerIsSilent) {
    if (GetParam() != TBackend::Postgres) GTEST_SKIP() << "a server's journal";
    KVT_NEED_JOURNAL(journal);
    ASSERT_TRUE(journal.location.host.startsWith(u'/')) << "the test server listens on a socket";
    TSilentProxy proxy(ServerSocket(journal.location), "INSERT INTO journal_records");
    ASSERT_NE(proxy.Port(), 0);
    TJournalLocation through = Through(journal.location, proxy);
    journalName = through.Display();
    QProcess* program =
        Start({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")});
    QElapsedTimer waited;
    waited.start();
    while (!proxy.Silenced() && program->state() != QProcess::NotRunning &&
           waited.elapsed() < 60000)
        program->waitForFinished(50);
    ASSERT_TRUE(proxy.Silenced()) << program->readAllStandardError().toStdString();
    ::kill(pid_t(program->processId()), SIGTERM);
    // Ended at all: a bound in minutes, not a measure of speed.
    const bool ended = program->waitForFinished(30000);
    EXPECT_TRUE(ended) << "SIGTERM did not end the program";
    if (!ended) {
        proxy.Release(); // the server gone at last lets the old program end
        program->waitForFinished(60000);
    }
    TRun run;
    run.exitCode = program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -1;
    run.out = QString::fromLocal8Bit(program->readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program->readAllStandardError());
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Reading complete")) ||
                run.err.contains(QStringLiteral("Reading complete")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("did not answer in time")))
        << run.err.toStdString();
    EXPECT_EQ(TJournalSpool(dataHome.filePath(QStringLiteral("kvt-nbiot-config/journal-pending")),
                            through.Key())
                  .Count(),
              1);
    EXPECT_EQ(journal.RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalCliTest,
                         ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

// Journals a SQLite file cannot be written to. Each leaves the operation's result as it is and
// adds the journal's line; the record waits and goes in with the next one once the journal can
// be written again.
class JournalFaultTest : public JournalCliTest {};

TEST_P(JournalFaultTest, AReadOnlyFolderKeepsTheResultAndTheRecord) {
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    OpenUpForNobody();
    const QString folder = journal.dir.path();
    // The journal's folder and file as nobody may write them.
    chmod(journal.name.toLocal8Bit().constData(), 0444);
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(journal.name + QLatin1String(suffix));
    chmod(folder.toLocal8Bit().constData(), 0555);
    TChildLimits nobody;
    nobody.asNobody = true;
    const TRun run = Run({QStringLiteral("status")}, nobody);
    chmod(folder.toLocal8Bit().constData(), 0777);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Operation completed\nThe journal could not be "
                                                "written (")))
        << run.err.toStdString();
    EXPECT_EQ(Records().size(), 1);

    chmod(journal.name.toLocal8Bit().constData(), 0666);
    const TRun next = Run({QStringLiteral("status")}, nobody);
    EXPECT_FALSE(next.err.contains(QStringLiteral("journal"))) << next.err.toStdString();
    EXPECT_EQ(Records().size(), 3);
}

TEST_P(JournalFaultTest, AFullDiskKeepsTheResultAndTheRecord) {
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    const qint64 size = QFileInfo(journal.name).size() + QFileInfo(journal.name + "-wal").size();
    // Room for the spool's line, none for the journal to grow.
    TChildLimits full;
    full.fileSizeLimit = rlim_t(std::max<qint64>(size, 16384));
    const TRun run =
        Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("b.cfg")}, full);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Reading complete\nThe journal could not be "
                                                "written (")))
        << run.err.toStdString();
    const TRun next = Run({QStringLiteral("status")});
    EXPECT_FALSE(next.err.contains(QStringLiteral("journal"))) << next.err.toStdString();
    EXPECT_EQ(Records().size(), 3);
}

TEST_P(JournalFaultTest, ADamagedFileIsMovedAsideWithAMessage) {
    // One of the program's journals, damaged past the header that tells it for one.
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    ASSERT_FALSE(QFileInfo::exists(journal.name + QStringLiteral("-wal")));
    QFile damaged(journal.name);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(100);
    damaged.write(QByteArray(int(damaged.size()) - 100, '\x7f'));
    damaged.close();
    // A listing says so and leaves it where it is.
    const TRun listed = Run({QStringLiteral("journal")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains(QStringLiteral(" is damaged ("))) << listed.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(journal.name));
    const TRun run = Run({QStringLiteral("status")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Operation completed\nThe journal file was "
                                                "damaged: it was moved aside as ") +
                                 journal.name + QStringLiteral(".damaged-")))
        << run.err.toStdString();
    EXPECT_EQ(Records().size(), 1);
    EXPECT_EQ(QDir(journal.dir.path())
                  .entryList({QStringLiteral("journal.sqlite.damaged-*")}, QDir::Files)
                  .filter(QRegularExpression(QStringLiteral("damaged-[0-9-]+$")))
                  .size(),
              1);
}

TEST_P(JournalFaultTest, TheJournalCommandPrintsAndExportsWhatItsFilterTakes) {
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    ASSERT_EQ(Run({QStringLiteral("read-config"), QStringLiteral("--out"), Path("a.cfg")}).exitCode,
              0);
    const TJournalRecord read = Records().at(0);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const TRun printed =
        Run({QStringLiteral("journal"), QStringLiteral("--serial"), read.serialNumber,
             QStringLiteral("--since"), today, QStringLiteral("--until"), today});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.contains(QStringLiteral("Read config")));
    // The status view reads the serial number once, for its record.
    EXPECT_TRUE(printed.out.contains(QStringLiteral("Device status")));
    const TRun yesterday = Run({QStringLiteral("journal"), QStringLiteral("--until"),
                                QDate::currentDate().addDays(-1).toString(Qt::ISODate)});
    EXPECT_FALSE(yesterday.out.contains(QStringLiteral("Read config")));

    const TRun exported =
        Run({QStringLiteral("journal"), QStringLiteral("--out"), Path("journal.csv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile csv(Path("journal.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.contains("Device status"));
    EXPECT_TRUE(text.contains("Read config"));
    EXPECT_TRUE(text.contains(read.serialNumber.toUtf8()));

    // --no-journal and an empty setting record nothing.
    QProcess plain;
    plain.start(QStringLiteral(KVT_PROGRAM),
                QStringList{QStringLiteral("--cli"), QStringLiteral("status"),
                            QStringLiteral("--no-journal")}
                    << Line());
    ASSERT_TRUE(plain.waitForFinished(60000));
    EXPECT_EQ(plain.exitCode(), 0);
    EXPECT_EQ(Records().size(), 2);
}

// Files that are no journal of this program, named as the journal: a listing refuses them, an
// operation keeps its record in the spool and says why; each stays byte for byte as it was,
// and nothing is made beside it.
TEST_P(JournalFaultTest, AFileThatIsNoJournalIsRefusedAndLeftAsItWas) {
    struct TCase {
        const char* file;
        QByteArray bytes;
        const char* says;
    };
    const TCase cases[] = {
        {"modules.csv", "serial;password\r\n10000002;TopSecret\r\n",
         "is not a journal: it is no SQLite database"},
        {"other.db", QByteArray("SQLite format 3\0", 16) + QByteArray(5000, '\x7f'),
         "not known for a journal of this program"},
    };
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0); // the settings file made
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        journalName = Path(c.file);
        QFile file(journalName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QStringList files = QDir(journal.dir.path()).entryList(QDir::Files);
        const TRun listed = Run({QStringLiteral("journal")});
        EXPECT_EQ(listed.exitCode, 1);
        EXPECT_TRUE(listed.err.contains(QString::fromLatin1(c.says))) << listed.err.toStdString();
        const TRun status = Run({QStringLiteral("status")});
        EXPECT_EQ(status.exitCode, 0);
        EXPECT_TRUE(status.err.contains(QStringLiteral("Operation completed\nThe journal could "
                                                       "not be written (")))
            << status.err.toStdString();
        EXPECT_TRUE(status.err.contains(QString::fromLatin1(c.says))) << status.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
        EXPECT_EQ(QDir(journal.dir.path()).entryList(QDir::Files), files);
    }
}

// Another program holds the journal locked: the result comes, the program waits a few seconds
// for the journal, not minutes, and says which record waits; the record goes in once the lock
// is gone.
TEST_P(JournalFaultTest, AJournalLockedByAnotherProgramDelaysTheEndOnlyBriefly) {
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    {
        TLockedJournal locked(journal.name);
        ASSERT_TRUE(locked.Locked());
        // A minute means the wait has no bound (it was minutes), not that the machine is slow.
        const TRun run = FinishProgram(*Start({QStringLiteral("status")}), 60000);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Operation completed\nThe journal (") +
                                     journal.location.Display() +
                                     QStringLiteral(") did not answer in time: the record waits "
                                                    "in the spool and is written with the next "
                                                    "one (Device status, ")))
            << run.err.toStdString();
    }
    const TRun next = Run({QStringLiteral("status")});
    EXPECT_FALSE(next.err.contains(QStringLiteral("journal"))) << next.err.toStdString();
    EXPECT_EQ(Records().size(), 3);
}

// Names that are no journal: refused before anything runs, nothing made for them (a name
// with one slash is no file path in the working folder), and a password in one never shown.
TEST_P(JournalFaultTest, ANameThatIsNoJournalIsRefusedAndItsPasswordNeverShown) {
    const char* const names[] = {
        "postgresql:/team",
        "postgres:team",
        "postgresql://bob:Hunter2Secret@db.example/journal",
        "postgresql://bob:Hunter2Secret@db.example",
        "postgresql://bob:Hunter2Secret@db example/journal",
    };
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0); // the settings file made
    const QStringList files =
        QDir(journal.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        journalName = QString::fromLatin1(name);
        const TRun run = Run({QStringLiteral("status")});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("the journal's"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Hunter2Secret"))) << run.err.toStdString();
        EXPECT_EQ(QDir(journal.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  files);
    }
}

// The journal and the settings file (the default password) are made readable by their owner
// only, whatever the umask lets others read.
TEST_P(JournalFaultTest, TheJournalAndTheSettingsAreTheirOwnersAlone) {
    ASSERT_FALSE(QFileInfo::exists(Path("settings.xml")));
    const TRun run = Run({QStringLiteral("status")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString& path : {journal.name, Path("settings.xml")}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(QFile::permissions(path) & (owner | others), owner);
    }
}

// A journal that may only be read (its file and folder not the user's to write) is listed.
TEST_P(JournalFaultTest, AReadOnlyJournalIsListed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to run the program as another user";
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0);
    OpenUpForNobody();
    chmod(journal.name.toLocal8Bit().constData(), 0444);
    const QString folder = journal.dir.path();
    chmod(folder.toLocal8Bit().constData(), 0555);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    TChildLimits nobody;
    nobody.asNobody = true;
    const TRun listed = Run({QStringLiteral("journal")}, nobody);
    chmod(folder.toLocal8Bit().constData(), 0777);
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("Device status"))) << listed.out.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);
}

// A password stays masked in what the command line says, whatever it holds: "/", "?", "#",
// "@", "&", with or without the address's slashes, in the userinfo or as a parameter.
TEST_P(JournalFaultTest, APasswordInANameStaysMaskedWhateverItHolds) {
    const char* const names[] = {
        "postgresql://bob:S3cr/et@db.example/journal",
        "postgresql://bob:S3cr?et@db.example/journal",
        "postgresql://bob:S3cr#et@db.example/journal",
        "postgresql://bob:S3cr@et@db.example",
        "postgresql:bob:S3cr/et@db.example/journal",
        "postgres:/bob:S3cr?et@db.example/journal",
        "postgresql://db.example/journal?password=S3cr&et",
        "postgresql://db.example/journal?sslpassword=S3cr#et",
    };
    ASSERT_EQ(Run({QStringLiteral("status")}).exitCode, 0); // the settings file made
    for (const char* name : names) {
        SCOPED_TRACE(name);
        journalName = QString::fromLatin1(name);
        for (const char* command : {"status", "journal"}) {
            const TRun run = Run({QString::fromLatin1(command)});
            EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("the journal's"))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QStringLiteral("S3cr"))) << run.err.toStdString();
            EXPECT_FALSE(run.out.contains(QStringLiteral("S3cr"))) << run.out.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, JournalFaultTest, ::testing::Values(TBackend::Sqlite),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

} // namespace
