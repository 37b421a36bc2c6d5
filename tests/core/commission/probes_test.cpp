// One round over several probes at once, each a stack of simulated modules on a pseudo-terminal
// of its own: every row is taken by one probe, a module put on two probes is written once, a
// probe that cannot be used leaves the others going, and Stop ends every probe.

#include "core/commission/CommissionRound.h"
#include "core/journal/JournalWriter.h"
#include "core/link/PacketLink.h"
#include "support/RoundFixture.h"

#include <QSet>
#include <map>
#include <set>

namespace {

class ProbesTest : public RoundFixture {
protected:
    struct TProbe {
        std::unique_ptr<sim::TModuleSimulator> simulator;
        std::unique_ptr<sim::TModuleStack> stack;
        QString Port() const { return QString::fromStdString(simulator->DevicePath()); }
    };

    // A stack of `modules` on a pseudo-terminal of its own; `firstSerial` counts up.
    // `quiet` and `absence`: when each module is taken off and the next put on (the stack's
    // options).
    void AddProbe(int modules, const char* firstSerial, int looksBeforeRemovalUnworked = 0,
                  std::chrono::milliseconds quiet = std::chrono::milliseconds(80),
                  std::chrono::milliseconds absence = std::chrono::milliseconds(120)) {
        TProbe probe;
        probe.simulator = std::make_unique<sim::TModuleSimulator>();
        ASSERT_TRUE(probe.simulator->IsValid());
        sim::InstallConfigItems(probe.simulator->Model());
        sim::TStackOptions options;
        options.modules = modules;
        options.firstSerial = firstSerial;
        options.quietBeforeRemoval = quiet;
        options.absence = absence;
        options.looksBeforeRemovalUnworked = looksBeforeRemovalUnworked;
        probe.stack = std::make_unique<sim::TModuleStack>(probe.simulator->Model(), options);
        probes.push_back(std::move(probe));
    }

    QStringList Ports() const {
        QStringList ports;
        for (const TProbe& probe : probes)
            ports << probe.Port();
        return ports;
    }

    std::unique_ptr<TCommissionRound> NewRound(TJournalWriter* journal, const QStringList& ports) {
        session = std::make_unique<TModuleSession>();
        QuickPort(*session, simulator);
        auto round = std::make_unique<TCommissionRound>(*session);
        round->SetPorts(ports);
        round->journal = journal;
        round->spoolFolder = Path("spool");
        round->probeIntervalMs = 150;
        round->moduleWaitMs = kTestWaitMs;
        round->removalWaitMs = kTestWaitMs;
        round->probeTimeoutMs = kTestProbeTimeoutMs;
        round->onLine = [this](const QString& line) { lines << line; };
        return round;
    }

    // What module `module` of probe `p` held: item (p, o) as its first byte.
    int Held(size_t p, int module, uint8_t item) const {
        const auto items = probes[p].stack->ItemsOf(module);
        const auto found = items.find(sim::TItemKey{3, item, 0, 0, 0});
        return found == items.end() || found->second.empty() ? -1 : found->second[0];
    }

    std::string Lines() const { return lines.join(QLatin1Char('\n')).toStdString(); }

    std::vector<TProbe> probes;
    std::unique_ptr<TModuleSession> session;
    QStringList lines;
};

QByteArray ByOrder(int rows) {
    QByteArray list = "Device/Setting/NetAdr,Device/Setting/UserID\n";
    for (int r = 1; r <= rows; ++r)
        list += QStringLiteral("%1,flat %1\n").arg(10 + r).toUtf8();
    return list;
}

// Three probes of two modules each and six rows: each row on one module of one probe, each module
// with one row, and the row's probe column naming the probe its module was on.
TEST_F(ProbesTest, EachRowIsTakenByOneProbeAndEachModuleGetsOneRow) {
    AddProbe(2, "10000001");
    AddProbe(2, "20000001");
    AddProbe(2, "30000001");
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal, Ports());
        ASSERT_TRUE(round->Prepare(
            {Path("template.cfg"), WriteFile("list.csv", ByOrder(6)), QString(), true}))
            << round->Error().toStdString();
        EXPECT_EQ(round->Run(), 0) << Lines();
        for (int r = 0; r < 6; ++r) {
            const TRowStatus row = round->Row(r);
            EXPECT_EQ(row.state, TRowState::Verified) << "row " << r + 1;
            // The module the row names is on the probe the row names, and holds the row.
            const auto p = Ports().indexOf(row.probe);
            ASSERT_GE(p, 0) << "row " << r + 1 << " on " << row.probe.toStdString();
            const int module = row.serial.right(1).toInt();
            EXPECT_EQ(row.serial.toStdString(), probes[size_t(p)].stack->SerialOf(module));
            EXPECT_EQ(Held(size_t(p), module, 21), 11 + r) << "row " << r + 1;
        }
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    // Every module holds one row's address: six modules, six addresses.
    std::multiset<int> addresses;
    for (size_t p = 0; p < probes.size(); ++p)
        for (int m = 1; m <= 2; ++m)
            addresses.insert(Held(p, m, 21));
    EXPECT_EQ(addresses, (std::multiset<int>{11, 12, 13, 14, 15, 16}));
    const QList<TJournalRecord> writes = Records(OpWriteConfig);
    EXPECT_EQ(writes.size(), 6);
    QSet<QString> serials;
    for (const TJournalRecord& write : writes)
        serials.insert(write.serialNumber);
    EXPECT_EQ(serials.size(), 6);
    // With several probes each line names its probe.
    for (const QString& port : Ports())
        EXPECT_FALSE(lines.filter(port + QStringLiteral(": Waiting for module ")).isEmpty())
            << Lines();
}

// The same three modules put on two probes (same serial numbers): each is written once, on one
// of them, and three rows are done.
TEST_F(ProbesTest, AModuleOnTwoProbesIsWrittenOnce) {
    AddProbe(3, "10000001", 2);
    AddProbe(3, "10000001", 2);
    {
        TJournalWriter journal(journalLocation, Path("spool"));
        auto round = NewRound(&journal, Ports());
        ASSERT_TRUE(round->Prepare(
            {Path("template.cfg"), WriteFile("list.csv", ByOrder(3)), QString(), true}));
        EXPECT_EQ(round->Run(), 0) << Lines();
        EXPECT_EQ(round->Summary().done, 3);
        ASSERT_TRUE(journal.WaitIdle(10000));
    }
    // Per serial number: one write in the journal, and one of its two modules has a row.
    std::map<std::string, int> writes;
    for (const TJournalRecord& write : Records(OpWriteConfig))
        ++writes[write.serialNumber.toStdString()];
    EXPECT_EQ(writes,
              (std::map<std::string, int>{{"10000001", 1}, {"10000002", 1}, {"10000003", 1}}))
        << Lines();
    std::multiset<int> addresses;
    for (int m = 1; m <= 3; ++m) {
        const int first = Held(0, m, 21);
        const int second = Held(1, m, 21);
        // A module never written keeps its factory address (1), or was never put on (-1).
        EXPECT_TRUE((first > 1) != (second > 1))
            << "module " << m << ": " << first << ", " << second << "\n"
            << Lines();
        addresses.insert(std::max(first, second));
    }
    EXPECT_EQ(addresses, (std::multiset<int>{11, 12, 13}));
}

// A probe whose port cannot be opened is told and ends; the other does the whole list.
TEST_F(ProbesTest, AProbeThatCannotBeOpenedIsToldAndTheOthersGoOn) {
    AddProbe(2, "10000001");
    const QString missing = Path("no-such-probe");
    auto round = NewRound(nullptr, {missing, probes[0].Port()});
    ASSERT_TRUE(round->Prepare(
        {Path("template.cfg"), WriteFile("list.csv", ByOrder(2)), QString(), false}));
    EXPECT_EQ(round->Run(), 0) << Lines();
    const TRoundSummary summary = round->Summary();
    EXPECT_EQ(summary.done, 2);
    EXPECT_EQ(summary.probesFailed, 1);
    EXPECT_EQ(lines.filter(missing + QStringLiteral(": The probe ends: ")).size(), 1) << Lines();
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(round->Row(r).probe, probes[0].Port());
}

// Four rows on three probes, two of whose modules are never taken off: once the first probe's
// second module has taken the last row, every row is done and the round ends, though two probes
// still hold modules that are done.
TEST_F(ProbesTest, TheRoundEndsWhenEveryRowIsDoneThoughProbesStillHoldModules) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    // The next module comes late: the other probes are done with theirs and wait meanwhile.
    AddProbe(2, "10000001", 0, milliseconds(80), milliseconds(1500));
    AddProbe(1, "20000001", 0, hours(1));
    AddProbe(1, "30000001", 0, hours(1));
    auto round = NewRound(nullptr, Ports());
    round->removalWaitMs = 20000;
    ASSERT_TRUE(round->Prepare(
        {Path("template.cfg"), WriteFile("list.csv", ByOrder(4)), QString(), false}));
    EXPECT_EQ(round->Run(), 0) << Lines();
    const TRoundSummary summary = round->Summary();
    EXPECT_EQ(summary.done, 4) << Lines();
    EXPECT_FALSE(summary.timedOut) << Lines();
    EXPECT_TRUE(lines.filter(QStringLiteral("was not taken off")).isEmpty()) << Lines();
    // Both modules that stayed were waited for while the last row waited.
    for (const char* serial : {"20000001", "30000001"})
        EXPECT_EQ(
            lines.filter(QStringLiteral("Take module %1 off").arg(QLatin1String(serial))).size(), 1)
            << serial << "\n"
            << Lines();
    EXPECT_EQ((std::multiset<int>{Held(0, 1, 21), Held(0, 2, 21), Held(1, 1, 21), Held(2, 1, 21)}),
              (std::multiset<int>{11, 12, 13, 14}));
}

// Stop while one probe writes and the other waits for a module that never comes: the first
// finishes its module, the other ends at once, and no row is left half done.
TEST_F(ProbesTest, StopEndsEveryProbeAfterItsCurrentModule) {
    AddProbe(3, "10000001");
    AddProbe(0, "20000001");
    TJournalWriter journal(journalLocation, Path("spool"));
    auto round = NewRound(&journal, Ports());
    // Long enough that only Stop ends the waiting probe within the test's time.
    round->moduleWaitMs = 3600 * 1000;
    TCommissionRound* r = round.get();
    // Told on this thread while the probe goes on: the first row taken stops the round.
    round->onRow = [r](int row) {
        if (r->Row(row).state != TRowState::Waiting) r->Stop();
    };
    ASSERT_TRUE(
        round->Prepare({Path("template.cfg"), WriteFile("list.csv", ByOrder(3)), QString(), true}));
    EXPECT_EQ(round->Run(), 1);
    const TRoundSummary summary = round->Summary();
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.done, 1) << Lines();
    EXPECT_EQ(summary.left, 2);
    EXPECT_EQ(round->Row(0).state, TRowState::Verified);
    EXPECT_TRUE(lines.contains(QStringLiteral("Round ended: 1 of 3 rows done, 0 failed, 2 left")))
        << Lines();
    ASSERT_TRUE(journal.WaitIdle(10000));
    EXPECT_EQ(Records(OpWriteConfig).size(), 1);
}

} // namespace
