// The round against a stack of simulated modules: by order and by matching key, with the
// journal's records; a verification failure; lists refused before anything is sent; Stop in
// the middle and a second run that finishes the list.

#include "CommissionRound.h"
#include "JournalWriter.h"
#include "PacketLink.h"
#include "RoundFixture.h"

#include <QRegularExpression>

namespace {

// Each test builds its own rounds on this fixture and reads back what the round printed and what
// the simulated modules hold.
class RoundTest : public RoundFixture {
protected:
    // The round is built on a new session that QuickPort connects to the simulator, so each call
    // replaces the session the previous round used; a null journal is allowed, and every line the
    // round reports is appended to lines so a failing check can print the whole log.
    std::unique_ptr<TCommissionRound> NewRound(TJournalWriter* journal) {
        session = std::make_unique<TModuleSession>();
        QuickPort(*session, simulator);
        auto round = std::make_unique<TCommissionRound>(*session);
        round->journal = journal;
        round->probeIntervalMs = 150;
        round->onLine = [this](const QString& line) { lines << line; };
        return round;
    }

    // Fields go in the order template path, list path, match key, verify flag; an empty match key
    // is how the tests ask for the by-order round.
    TRoundSetup Setup(const QString& list, const char* match = "", bool verify = true) {
        return {Path("template.cfg"), list, QString::fromLatin1(match), verify};
    }

    std::unique_ptr<TModuleSession> session;
    QStringList lines;
};

// The header row names the configuration keys and each further row gives their values; by order,
// row r goes to the r-th module, so module 2 gets address 12 and user id "flat 12".
const QByteArray kByOrder = "Device/Setting/NetAdr,Device/Setting/UserID\n"
                            "11,flat 11\n"
                            "12,flat 12\n"
                            "13,flat 13\n";

TEST_F(RoundTest, ByOrderEachModuleGetsTheTemplateAndTheNextRowAndIsRecorded) {
    StartStack(3);
    {
        // The writer lives only in this block, so it is gone before the records are read back from
        // journalLocation below.
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))))
            << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(round->Row(r).state, TRowState::Verified) << r;
        journal.WaitIdle(10000);
    }
    // Held values are inspected only once the stack reports all three modules removed, within five
    // seconds.
    ASSERT_TRUE(stack->WaitRemoved(3, std::chrono::seconds(5)));
    for (int m = 1; m <= 3; ++m) {
        // Item 21 holds the network address: row m sets 10 + m, so module 1 holds 11 and module 3
        // holds 13.
        EXPECT_EQ(HeldByte(m, 21), 10 + m) << "network address of module " << m;
        EXPECT_EQ(HeldText(m, 22), "flat 1" + std::to_string(m));
        // The factory serial number stays: the row does not set it, the template never does.
        EXPECT_EQ(HeldText(m, 18), stack->SerialOf(m));
        // The template's server: 10.0.0.5, port 7001 (0x1B59) low byte first.
        EXPECT_EQ(HeldByte(m, 69, 80, 0), 10);
        EXPECT_EQ(HeldByte(m, 69, 80, 3), 5);
        EXPECT_EQ(HeldByte(m, 69, 80, 4), 0x59);
    }
    // The wait line comes before the first module, and exactly one line reports row 2 verified
    // under module 2's serial number with its time in seconds.
    EXPECT_TRUE(lines.contains(QStringLiteral("Waiting for module 1 of 3")));
    EXPECT_TRUE(
        lines.filter(QRegularExpression(QStringLiteral("^2/3 10000002 verified [0-9.]+ s$")))
            .size() == 1)
        << lines.join(QLatin1Char('\n')).toStdString();

    // Per module: the read (the state before, with the module's old address), the write with
    // its outcome, the read-back.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    // One write record per module, in the order the modules were served, each with result 0.
    ASSERT_EQ(writes.size(), 3);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(writes[m - 1].serialNumber.toStdString(), stack->SerialOf(m));
        EXPECT_EQ(writes[m - 1].resultCode, 0);
    }
    const QList<TJournalRecord> all = Records();
    // Nine records are three per module: the read, the write and the read-back; the first is
    // module 1's read.
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all[0].operation, OpReadConfig);
    EXPECT_EQ(all[0].serialNumber, QStringLiteral("10000001"));
    // A separate store on the same location gives the whole saved record, whose configuration text
    // holds the values read before the write.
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

// The rows come in serial order 3, 1, 2 and use ';' as the separator; each module must get the row
// carrying its own serial number.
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
    ASSERT_TRUE(stack->WaitRemoved(3, std::chrono::seconds(5)));
    EXPECT_EQ(HeldByte(1, 21), 31);
    EXPECT_EQ(HeldByte(2, 21), 32);
    EXPECT_EQ(HeldByte(3, 21), 33);
    // Row indexes follow the list, not the modules: row 0 is the one for serial 10000003.
    EXPECT_EQ(round->Row(0).serial, QStringLiteral("10000003"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Waiting for module 1 of 3")));
}

TEST_F(RoundTest, AValueTheModuleKeepsFailsVerificationWithItsDifference) {
    StartStack(3);
    // Module 2 keeps its old value of item 21, so the read-back finds 1 where 12 was written.
    stack->KeepOldValue(2, 21, 0);
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(WriteFile("list.csv", kByOrder))));
        // Run returns 1 with one failed row, while rows 0 and 2 are still verified, so one failure
        // does not end the round.
        EXPECT_EQ(round->Run(), 1);
        EXPECT_EQ(round->Row(0).state, TRowState::Verified);
        EXPECT_EQ(round->Row(2).state, TRowState::Verified);
        const TRowStatus& failed = round->Row(1);
        ASSERT_EQ(failed.state, TRowState::Failed);
        EXPECT_EQ(failed.reason, QStringLiteral("Verification failed: 1 value differs"));
        ASSERT_EQ(failed.differences.size(), 1);
        // A difference holds the key, the value written and the value read back.
        EXPECT_EQ(failed.differences[0],
                  (TConfigDifference{QStringLiteral("Device/Setting/NetAdr"), QStringLiteral("12"),
                                     QStringLiteral("1")}));
        EXPECT_EQ(round->Summary().failed, 1);
        journal.WaitIdle(10000);
    }
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    ASSERT_EQ(writes.size(), 3);
    // The write of module 2 is journalled with the verification result in place of 0.
    EXPECT_EQ(writes[1].resultCode, VerificationFailed);
    EXPECT_EQ(writes[1].serialNumber, QStringLiteral("10000002"));
}

// Each list is refused with its line and column while the line stays untouched.
TEST_F(RoundTest, BadListsAreRefusedBeforeAnythingIsSent) {
    // A single module is enough: any request sent would show in the simulator's count checked at
    // the end.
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
        {"Device/Setting/NetAdr\n7\n", "Device/Setting/SerialNumber", "Line 1"},
    };
    // A fresh round per case, so no error text carries over; Error must begin with the expected
    // place.
    for (const auto& c : cases) {
        auto round = NewRound(nullptr);
        EXPECT_FALSE(round->Prepare(Setup(WriteFile("bad.csv", c.list), c.match))) << c.list;
        EXPECT_TRUE(round->Error().startsWith(QString::fromLatin1(c.error)))
            << c.list << " -> " << round->Error().toStdString();
    }
    auto round = NewRound(nullptr);
    // A template that is not a configuration is refused even with a good list and verification
    // off.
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
        // The callback holds a plain pointer, since the round owns the callback and the unique_ptr
        // cannot be copied into it.
        TCommissionRound* r = round.get();
        // Stop while the first module is being written: it is still finished.
        round->onRow = [r](int row) {
            if (r->Row(row).state == TRowState::Writing) r->Stop();
        };
        ASSERT_TRUE(round->Prepare(Setup(list)));
        // A stopped round returns 1 even with no failed row.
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
    // Cleared so the second run's log is checked on its own.
    lines.clear();
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal);
        ASSERT_TRUE(round->Prepare(Setup(list)));
        // The second round has a new session but the same journal location, and its Prepare
        // already marks row 0 done.
        EXPECT_EQ(round->Row(0).state, TRowState::DoneBefore);
        EXPECT_EQ(round->Run(), 0) << lines.join(QLatin1Char('\n')).toStdString();
        // Three counts the row done by the first run together with the two written now.
        EXPECT_EQ(round->Summary().done, 3);
        journal.WaitIdle(10000);
    }
    ASSERT_TRUE(stack->WaitRemoved(3, std::chrono::seconds(5)));
    EXPECT_EQ(HeldByte(2, 21), 12);
    EXPECT_EQ(HeldByte(3, 21), 13);
    // Module 1, still on the probe as the second run began, was recognised and not written
    // again.
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    // Three writes, not four: the first run wrote module 1 and the second wrote modules 2 and 3.
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0].serialNumber, QStringLiteral("10000001"));
    EXPECT_EQ(writes[1].serialNumber, QStringLiteral("10000002"));
    EXPECT_EQ(writes[2].serialNumber, QStringLiteral("10000003"));
}

} // namespace
