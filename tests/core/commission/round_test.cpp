// The round against a stack of simulated modules: by order and by matching key, with the
// journal's records; a verification failure; lists refused before anything is sent; Stop in
// the middle and a second run that finishes the list.

#include "core/commission/CommissionRound.h"
#include "core/journal/JournalWriter.h"
#include "core/link/PacketLink.h"
#include "support/RoundFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace {

class RoundTest : public RoundFixture {
protected:
    std::unique_ptr<TCommissionRound> NewRound(TJournalWriter* journal) {
        session = std::make_unique<TModuleSession>();
        QuickPort(*session, simulator);
        auto round = std::make_unique<TCommissionRound>(*session);
        round->journal = journal;
        round->spoolFolder = Path("spool");
        round->probeIntervalMs = 150;
        round->moduleWaitMs = kTestWaitMs;
        round->removalWaitMs = kTestWaitMs;
        round->probeTimeoutMs = kTestProbeTimeoutMs;
        round->onLine = [this](const QString& line) { lines << line; };
        return round;
    }

    TRoundSetup Setup(const QString& list, const char* match = "", bool verify = true) {
        return {Path("template.cfg"), list, QString::fromLatin1(match), verify};
    }

    // The fixture's template with another server port.
    QString OtherTemplate() {
        TModuleSession other;
        EXPECT_TRUE(LoadConfigFile(other, Path("template.cfg")));
        EXPECT_TRUE(
            SetConfigValue(other, QStringLiteral("Setting/Server/Port"), QStringLiteral("7002")));
        EXPECT_TRUE(SaveConfigFile(other, Path("other.cfg")));
        return Path("other.cfg");
    }

    // One round over the list; the journal's records are in when it returns.
    void RunRound(const TRoundSetup& setup) {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(setup)) << round->Error().toStdString();
        round->Run();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }

    struct TLaterRun {
        const char* name;
        TRoundSetup setup;
        std::vector<TRowState> states; // each row's state once the journal has been read
    };

    // Each later run only prepared: which rows the journal shows as done.
    void ExpectDoneBefore(const std::vector<TLaterRun>& runs) {
        for (const TLaterRun& run : runs) {
            TJournalWriter journal(journalLocation, Path("spool"));
            auto round = NewRound(&journal);
            ASSERT_TRUE(round->Prepare(run.setup)) << run.name;
            EXPECT_TRUE(round->Warning().isEmpty()) << run.name;
            ASSERT_EQ(round->List().rows.size(), qsizetype(run.states.size())) << run.name;
            for (size_t r = 0; r < run.states.size(); ++r)
                EXPECT_EQ(int(round->Row(int(r)).state), int(run.states[r]))
                    << run.name << ", row " << r + 1;
        }
    }

    std::unique_ptr<TModuleSession> session;
    QStringList lines;
};

const QByteArray kByOrder = "Device/Setting/NetAdr,Device/Setting/UserID\n"
                            "11,flat 11\n"
                            "12,flat 12\n"
                            "13,flat 13\n";

TEST_F(RoundTest, ByOrderEachModuleGetsTheTemplateAndTheNextRowAndIsRecorded) {
    StartStack(3);
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))))
            << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(round->Row(r).state, TRowState::Verified) << r;
        journal.WaitIdle(10000);
    }
    // The last module stays on the probe: the round looks for no other.
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(5)));
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(HeldByte(m, 21), 10 + m) << "network address of module " << m;
        EXPECT_EQ(HeldText(m, 22), "flat 1" + std::to_string(m));
        // The factory serial number stays: the row does not set it, the template never does.
        EXPECT_EQ(HeldText(m, 18), stack->SerialOf(m));
        // The template's server: 10.0.0.5, port 7001 (0x1B59) low byte first.
        EXPECT_EQ(HeldByte(m, 69, 80, 0), 10);
        EXPECT_EQ(HeldByte(m, 69, 80, 3), 5);
        EXPECT_EQ(HeldByte(m, 69, 80, 4), 0x59);
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Waiting for module 1 of 3")));
    EXPECT_TRUE(
        lines.filter(QRegularExpression(QStringLiteral("^2/3 10000002 verified [0-9.]+ s$")))
            .size() == 1)
        << lines.join(QLatin1Char('\n')).toStdString();

    // Per module: the read (the state before, with the module's old address), and the write
    // carrying its outcome and its read-back.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(writes[m - 1].serialNumber.toStdString(), stack->SerialOf(m));
        EXPECT_EQ(writes[m - 1].resultCode, 0);
    }
    const QList<TJournalRecord> all = Records();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0].operation, OpReadConfig);
    EXPECT_EQ(all[0].serialNumber, QStringLiteral("10000001"));
    TJournalStore store;
    ASSERT_TRUE(store.Open(journalLocation));
    const auto before = store.Record(all[0].id);
    ASSERT_TRUE(before.has_value());
    TModuleSession held;
    ASSERT_TRUE(LoadConfigText(held, before->configuration));
    for (const TConfigValue& value : ConfigValues(held.pages, held.config)) {
        if (value.key == QStringLiteral("Device/Setting/NetAdr")) {
            EXPECT_EQ(value.value, QStringLiteral("1")) << "the module's address before the round";
        }
    }
}

TEST_F(RoundTest, ByMatchingKeyEachModuleGetsTheRowOfItsSerialNumber) {
    StartStack(3);
    auto round = NewRound(nullptr);
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber;Device/Setting/NetAdr\n"
                                               "10000003;33\n"
                                               "10000001;31\n"
                                               "10000002;32\n");
    ASSERT_TRUE(round->Prepare(Setup(list, "Device/Setting/SerialNumber")))
        << round->Error().toStdString();
    EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The last module stays on the probe: the round looks for no other.
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(5)));
    EXPECT_EQ(HeldByte(1, 21), 31);
    EXPECT_EQ(HeldByte(2, 21), 32);
    EXPECT_EQ(HeldByte(3, 21), 33);
    EXPECT_EQ(round->Row(0).serial, QStringLiteral("10000003"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Waiting for module 1 of 3")));
}

TEST_F(RoundTest, AValueTheModuleKeepsFailsVerificationWithItsDifference) {
    StartStack(3);
    stack->KeepOldValue(2, 21, 0);
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))));
        EXPECT_EQ(round->Run(), 1);
        EXPECT_EQ(round->Row(0).state, TRowState::Verified);
        EXPECT_EQ(round->Row(2).state, TRowState::Verified);
        const TRowStatus& failed = round->Row(1);
        ASSERT_EQ(failed.state, TRowState::Failed);
        EXPECT_EQ(failed.reason, QStringLiteral("Verification failed: 1 value differs"));
        ASSERT_EQ(failed.differences.size(), 1);
        EXPECT_EQ(failed.differences[0],
                  (TConfigDifference{QStringLiteral("Device/Setting/NetAdr"), QStringLiteral("12"),
                                     QStringLiteral("1")}));
        EXPECT_EQ(round->Summary().failed, 1);
        journal.WaitIdle(10000);
    }
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[1].resultCode, VerificationFailed);
    EXPECT_EQ(writes[1].serialNumber, QStringLiteral("10000002"));
}

// Each list is refused with its line and column while the line stays untouched.
TEST_F(RoundTest, BadListsAreRefusedBeforeAnythingIsSent) {
    StartStack(1);
    const struct {
        const char* list;
        const char* match;
        const char* error;
    } cases[] = {
        {"Device/Setting/NetAdr,Device/Setting/Nope\n1,2\n", "", "Line 1, column 2"},
        {"Device/Setting/SerialNumber,Device/Setting/NetAdr\n1,7\n1,8\n",
         "Device/Setting/SerialNumber", "Line 3, column 1"},
        {"Device/Setting/NetAdr,Setting/Server/Port\n7,9000\n8\n", "", "Line 3, column 2"},
        // Values the keys cannot hold, found by applying each row to the template.
        {"Device/Setting/NetAdr,Setting/Server/Port\n7,9000\n8,port\n", "", "Line 3, column 2"},
        {"Setting/Server/Port\n99999\n", "", "Line 2"},
        // A text the module's code page has no byte for ("✓").
        {"Device/Setting/NetAdr,Device/Setting/UserID\n7,flat 7\n8,flat \xE2\x9C\x93\n", "",
         "Line 3, column 2: \"Device/Setting/UserID\" cannot hold \"flat \xE2\x9C\x93\": the "
         "module's "
         "code page has no"},
        {"Device/Setting/NetAdr\n7\n", "Device/Setting/SerialNumber", "Line 1"},
    };
    for (const auto& c : cases) {
        auto round = NewRound(nullptr);
        EXPECT_FALSE(round->Prepare(Setup(WriteFile("bad.csv", c.list), c.match))) << c.list;
        EXPECT_TRUE(round->Error().startsWith(QString::fromUtf8(c.error)))
            << c.list << " -> " << round->Error().toStdString();
    }
    auto round = NewRound(nullptr);
    EXPECT_FALSE(round->Prepare({WriteFile("not.cfg", "not a configuration"),
                                 WriteFile("good.csv", kByOrder), QString(), false}));
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

TEST_F(RoundTest, StopEndsAfterTheCurrentModuleAndTheNextRunFinishesTheList) {
    StartStack(3);
    const QString list = WriteFile("list.csv", kByOrder);
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        // Stop while the first module is being written: it is still finished.
        round->onRow = [r](int row) {
            if (r->Row(row).state == TRowState::Writing) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list)));
        EXPECT_EQ(round->Run(), 1);
        const TRoundSummary summary = round->Summary();
        EXPECT_EQ(summary.done, 1);
        EXPECT_EQ(summary.left, 2);
        EXPECT_TRUE(summary.stopped);
        EXPECT_TRUE(
            lines.contains(QStringLiteral("Round ended: 1 of 3 rows done, 0 failed, 2 left")))
            << lines.join(QLatin1Char('\n')).toStdString();
        journal.WaitIdle(10000);
    }
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(list)));
        EXPECT_EQ(round->Row(0).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(round->Summary().done, 3);
        journal.WaitIdle(10000);
    }
    // The last module stays on the probe: the round looks for no other.
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(5)));
    EXPECT_EQ(HeldByte(2, 21), 12);
    EXPECT_EQ(HeldByte(3, 21), 13);
    // Module 1, still on the probe as the second run began, was recognised and not written
    // again.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0].serialNumber, QStringLiteral("10000001"));
    EXPECT_EQ(writes[1].serialNumber, QStringLiteral("10000002"));
    EXPECT_EQ(writes[2].serialNumber, QStringLiteral("10000003"));
}

// A list that gives each module its serial number, stopped once the first module is written
// and still on the probe: the next run knows that module by the serial number it was given and
// leaves it, and the next modules take the next rows. Each module holds one row's serial number.
TEST_F(RoundTest, ARestartedRoundKnowsTheModuleItGaveASerialNumber) {
    sim::TStackOptions options;
    options.modules = 3;
    // Module 1 stays on the probe from the first run into the second.
    options.quietBeforeRemoval = std::chrono::milliseconds(3000);
    options.absence = std::chrono::milliseconds(120);
    stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n"
                                               "20000001,11\n"
                                               "20000002,12\n"
                                               "20000003,13\n");
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        round->onLine = [this, r](const QString& line) {
            lines << line;
            if (line.startsWith(QStringLiteral("Take module "))) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list))) << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 1);
        EXPECT_EQ(round->Summary().done, 1) << lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    ASSERT_EQ(stack->Removed(), 0) << "module 1 is on the probe as the second run begins";
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(list)));
        EXPECT_EQ(round->Row(0).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(
            QStringLiteral("Module 20000001 is done already: take it off the probe")))
            << lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(HeldText(m, 18), "2000000" + std::to_string(m)) << "module " << m;
        EXPECT_EQ(HeldByte(m, 21), 10 + m) << "module " << m;
    }
    // One write per module, each recorded with the serial number it had before.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(writes[m - 1].serialNumber.toStdString(), stack->SerialOf(m));
}

// A round without verification stopped with its second module on the probe, started again with
// verification: the first row was written without a read-back into module 1, which is gone. The
// module on the probe gets its own row again, read back this time; the first row waits for its
// module and goes to no other.
TEST_F(RoundTest, AVerifyingRoundKeepsARowWrittenWithoutAReadBackForItsModule) {
    sim::TStackOptions options;
    options.modules = 3;
    // Module 2 stays on the probe from the first run into the second.
    options.quietBeforeRemoval = std::chrono::milliseconds(3000);
    options.absence = std::chrono::milliseconds(120);
    stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n"
                                               "20000001,11\n"
                                               "20000002,12\n"
                                               "20000003,13\n");
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        const QString second =
            QStringLiteral("Take module %1 ").arg(QString::fromStdString(stack->SerialOf(2)));
        round->onLine = [this, r, second](const QString& line) {
            lines << line;
            if (line.startsWith(second)) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list, "", false))) << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 1);
        EXPECT_EQ(round->Summary().done, 2) << lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    ASSERT_EQ(stack->Removed(), 1) << "module 2 is on the probe as the second run begins";
    ASSERT_EQ(HeldText(1, 18), "20000001");
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        int finished = 0;
        // Modules 2 and 3 are all the stack has left.
        round->onModuleDone = [r, &finished](int) {
            if (++finished == 2) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list))) << round->Error().toStdString();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(round->Row(row).state, TRowState::Waiting) << "row " << row + 1;
        EXPECT_EQ(round->Run(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(round->Row(0).state, TRowState::Waiting);
        EXPECT_EQ(round->Row(1).state, TRowState::Verified);
        EXPECT_EQ(round->Row(2).state, TRowState::Verified);
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(HeldText(m, 18), "2000000" + std::to_string(m)) << "module " << m;
        EXPECT_EQ(HeldByte(m, 21), 10 + m) << "module " << m;
    }
    // Module 2 written twice, the second time read back; each write with the serial number the
    // module held before it.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 4);
    const std::vector<std::string> before = {stack->SerialOf(1), stack->SerialOf(2), "20000002",
                                             stack->SerialOf(3)};
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(writes[w].resultCode, 0) << "write " << w + 1;
        EXPECT_EQ(writes[w].serialNumber.toStdString(), before[size_t(w)]) << "write " << w + 1;
    }
}

// A verifying round whose second module keeps its old address: the write gave it the row's serial
// number and still failed, and the round was stopped as it was taken off. The next run gives that
// row to no other module: the third module, first on the probe, takes the third row.
TEST_F(RoundTest, AFailedWriteThatChangedTheIdentityKeepsItsRowForItsModule) {
    StartStack(3);
    stack->KeepOldValue(2, 21, 0);
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n"
                                               "20000001,11\n"
                                               "20000002,12\n"
                                               "20000003,13\n");
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        const QString second =
            QStringLiteral("Take module %1 ").arg(QString::fromStdString(stack->SerialOf(2)));
        round->onLine = [this, r, second](const QString& line) {
            lines << line;
            if (line.startsWith(second)) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list))) << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 1);
        ASSERT_EQ(round->Row(1).state, TRowState::Failed)
            << lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    ASSERT_TRUE(stack->WaitRemoved(2, std::chrono::seconds(5)));
    ASSERT_EQ(HeldText(2, 18), "20000002") << "the failed write changed module 2's serial number";
    ASSERT_EQ(Records(OpWriteConfig).size(), 2);
    EXPECT_EQ(Records(OpWriteConfig)[1].resultCode, VerificationFailed);
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        round->onModuleDone = [r](int) { r->Stop(); };
        ASSERT_TRUE(round->Prepare(Setup(list))) << round->Error().toStdString();
        EXPECT_EQ(round->Row(0).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Row(1).state, TRowState::Waiting);
        round->Run();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "1 of 3 rows were written before by a write that failed: each waits for its own module")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stack->Current(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(HeldText(m, 18), "2000000" + std::to_string(m)) << "module " << m;
}

// A round stopped while another program held the journal: its writes wait in the spool. The
// next run, the journal free again, takes them as the journal's: the module still on the probe
// is known by the serial number it was given, and no serial number goes to two modules.
TEST_F(RoundTest, WritesWaitingInTheSpoolCountAsDone) {
    sim::TStackOptions options;
    options.modules = 3;
    // Module 2 stays on the probe from the first run into the second.
    options.quietBeforeRemoval = std::chrono::milliseconds(5000);
    options.absence = std::chrono::milliseconds(120);
    stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    const QString list = WriteFile("list.csv", "Device/Setting/SerialNumber,Device/Setting/NetAdr\n"
                                               "20000001,11\n"
                                               "20000002,12\n"
                                               "20000003,13\n");
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        TCommissionRound* r = round.get();
        round->onLine = [this, r](const QString& line) {
            lines << line;
            if (line.startsWith(QStringLiteral("Take module 10000002 "))) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list))) << round->Error().toStdString();
        // Another program takes the journal once the round has read it.
        QSqlDatabase locker =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker.setDatabaseName(journalLocation.path);
        ASSERT_TRUE(locker.open());
        QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_EQ(round->Run(), 1);
        EXPECT_EQ(round->Summary().done, 2) << lines.join(QLatin1Char('\n')).toStdString();
        // The run ends: what the journal has not taken goes to the spool.
        journal.Finish(1500);
        QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
        locker.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    ASSERT_TRUE(Records(OpWriteConfig).isEmpty()) << "the writes wait in the spool";
    ASSERT_EQ(stack->Removed(), 1) << "module 2 is on the probe as the second run begins";
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        round->spoolFolder = Path("spool");
        ASSERT_TRUE(round->Prepare(Setup(list)));
        EXPECT_TRUE(round->Warning().isEmpty()) << round->Warning().toStdString();
        EXPECT_EQ(round->Row(0).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Row(1).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(HeldText(m, 18), "2000000" + std::to_string(m)) << "module " << m;
    // The spool went into the journal with the second run's first record.
    EXPECT_EQ(Records(OpWriteConfig).size(), 3);
}

// Stop while the round's first look is on the line (the look keeps this thread's events
// flowing): the module it finds is left as it is, and nothing is read, written or recorded.
TEST_F(RoundTest, StopDuringTheFirstLookEndsTheRoundBeforeAnythingIsWritten) {
    StartStack(3);
    TJournalWriter journal(journalLocation, Path("spool"));
    auto round = NewRound(&journal);
    TCommissionRound* r = round.get();
    round->onLine = [this, r](const QString& line) {
        lines << line;
        if (line == QStringLiteral("Waiting for module 1 of 3"))
            QTimer::singleShot(0, [r] { r->Stop(); });
    };
    ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))));
    EXPECT_EQ(round->Run(), 1);
    const TRoundSummary summary = round->Summary();
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.done, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(summary.left, 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(round->Row(row).state, TRowState::Waiting) << row;
    ASSERT_TRUE(journal.WaitIdle(10000));
    EXPECT_EQ(HeldByte(1, 21), 1) << "module 1 keeps its factory address";
    EXPECT_EQ(stack->Current(), 1) << "the module was never worked with";
    EXPECT_TRUE(Records().isEmpty()) << "no operation was recorded";
}

constexpr TRowState kDone = TRowState::DoneBefore;
constexpr TRowState kWaiting = TRowState::Waiting;

// A verified round whose second module keeps its old address and whose third row gives no value:
// a later run counts a row as done only for a verified write of the same template and row.
TEST_F(RoundTest, OnlyASuccessfulWriteOfTheSameTemplateAndRowMarksARowDone) {
    StartStack(3);
    stack->KeepOldValue(2, 21, 0);
    const QString list = WriteFile("list.csv", "Device/Setting/NetAdr,Device/Setting/UserID\n"
                                               "11,flat 11\n"
                                               "12,flat 12\n"
                                               ",\n");
    RunRound(Setup(list));
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0].resultCode, 0);
    EXPECT_EQ(writes[1].resultCode, VerificationFailed);
    EXPECT_EQ(writes[2].resultCode, 0) << "the empty row's module has the template written";

    const QString changed = WriteFile("changed.csv", "Device/Setting/NetAdr,Device/Setting/UserID\n"
                                                     "11,flat 12\n"
                                                     "12,flat 12\n"
                                                     "11,flat 11\n");
    const QString other = OtherTemplate();
    ExpectDoneBefore({
        {"the same round again", Setup(list), {kDone, kWaiting, kWaiting}},
        {"without verification", Setup(list, "", false), {kDone, kWaiting, kWaiting}},
        {"another template", {other, list, QString(), true}, {kWaiting, kWaiting, kWaiting}},
        // The first row's values moved to the third: the write marks the row that has them.
        {"rows changed", Setup(changed), {kWaiting, kWaiting, kDone}},
    });
}

// A round without verification whose second module refuses its write: a later round that
// verifies takes none of its rows as done, one that does not takes the written ones.
TEST_F(RoundTest, AWriteNotReadBackIsNotDoneForARoundThatVerifies) {
    StartStack(3);
    stack->RefuseWrite(2);
    const QString list = WriteFile("list.csv", kByOrder);
    RunRound(Setup(list, "", false));
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    EXPECT_NE(writes[1].resultCode, 0);
    ExpectDoneBefore({
        {"without verification", Setup(list, "", false), {kDone, kWaiting, kDone}},
        {"with verification", Setup(list), {kWaiting, kWaiting, kWaiting}},
    });
}

// A journal an earlier version kept (no digest column) is brought up to date; its writes mark no
// row, and its records stay whole.
TEST_F(RoundTest, AJournalFromBeforeTheDigestKeepsItsRecordsAndMarksNoRow) {
    StartStack(3);
    const QString list = WriteFile("list.csv", kByOrder);
    RunRound(Setup(list));
    ASSERT_EQ(Records(OpWriteConfig).size(), 3);
    // The version before kept no notes of the identities its rounds gave.
    ASSERT_TRUE(QDir(Path("spool")).removeRecursively());
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(journalLocation.path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE journal_records DROP COLUMN round_digest")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE journal_schema SET version = 1")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    ExpectDoneBefore({{"the old journal", Setup(list), {kWaiting, kWaiting, kWaiting}}});
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    TJournalStore store;
    ASSERT_TRUE(store.Open(journalLocation));
    const auto whole = store.Record(writes[0].id);
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(whole->configuration.isEmpty());
    EXPECT_TRUE(whole->roundDigest.isEmpty());
}

// A journal that cannot be opened shows no row as done. A list that gives serial numbers or
// network addresses is refused then (a module given its own before would get another), unless
// the round is told to go on; any other list is told and goes on.
TEST_F(RoundTest, AJournalThatCannotBeReadRefusesAListOfIdentitiesUnlessToldToGoOn) {
    StartStack(1);
    WriteFile("plain-file", "not a folder");
    const TJournalLocation unreadable =
        ParseJournalLocation(Path("plain-file") + QStringLiteral("/journal.sqlite")).location;
    const struct {
        const char* name;
        QByteArray list;
        const char* match;
        bool ignoreJournal;
        bool refused;
    } cases[] = {
        {"addresses", kByOrder, "", false, true},
        {"addresses, told to go on", kByOrder, "", true, false},
        {"serial numbers",
         "Device/Setting/SerialNumber,Device/Setting/UserID\n20000001,a\n20000002,b\n", "", false,
         true},
        {"user IDs only", "Device/Setting/UserID\nflat 1\nflat 2\n", "", false, false},
        // Matched by serial number, the modules keep theirs.
        {"serial numbers matched", "Device/Setting/SerialNumber,Device/Setting/UserID\n1,a\n2,b\n",
         "Device/Setting/SerialNumber", false, false},
        // A column of addresses that gives none.
        {"addresses empty", "Device/Setting/NetAdr,Device/Setting/UserID\n,a\n,b\n", "", false,
         false},
    };
    for (const auto& c : cases) {
        TJournalWriter journal(unreadable, Path("spool"));
        auto round = NewRound(&journal);
        TRoundSetup setup = Setup(WriteFile("list.csv", c.list), c.match);
        setup.ignoreJournal = c.ignoreJournal;
        const bool prepared = round->Prepare(setup);
        EXPECT_EQ(prepared, !c.refused) << c.name << ": " << round->Error().toStdString();
        if (c.refused) {
            EXPECT_TRUE(round->Error().startsWith(
                QStringLiteral("The journal cannot show which modules are done (")))
                << c.name << ": " << round->Error().toStdString();
            continue;
        }
        EXPECT_TRUE(round->Warning().startsWith(QStringLiteral("The journal cannot be read (")))
            << c.name << ": " << round->Warning().toStdString();
        for (int r = 0; r < int(round->List().rows.size()); ++r)
            EXPECT_EQ(round->Row(r).state, TRowState::Waiting) << c.name;
    }
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// Neither a module that never comes nor one that is never taken off holds the round for good:
// each wait ends at its deadline with its own line.
TEST_F(RoundTest, EveryWaitEndsAtItsDeadlineWithItsOwnLine) {
    const struct {
        int modules;
        const char* line;
        int done;
    } cases[] = {
        {0, "No module answered within 1 s: the round ends", 0},
        {3, "Module 10000001 was not taken off the probe within 1 s: the round ends", 1},
    };
    for (const auto& c : cases) {
        stack.reset();
        sim::TStackOptions options;
        options.modules = c.modules;
        options.quietBeforeRemoval = std::chrono::hours(1); // the engineer walked away
        stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
        lines.clear();
        auto round = NewRound(nullptr);
        round->moduleWaitMs = 1000;
        round->removalWaitMs = 1000;
        ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))));
        EXPECT_EQ(round->Run(), 1);
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.line)))
            << lines.join(QLatin1Char('\n')).toStdString();
        const TRoundSummary summary = round->Summary();
        EXPECT_TRUE(summary.timedOut);
        EXPECT_FALSE(summary.stopped);
        EXPECT_EQ(summary.done, c.done);
        EXPECT_EQ(lines.last(), QStringLiteral("Round ended: %1 of 3 rows done, 0 failed, %2 left")
                                    .arg(c.done)
                                    .arg(3 - c.done));
    }
}

} // namespace
