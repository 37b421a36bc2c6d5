// Verification after writing against the simulated module, through the real serial port with
// the command line's host: each write the pages make is read back and compared under the file
// keys. A module that keeps one old value shows that value and no other; the keys a write is
// said to send are the ones its encoders send, on each firmware path.

#include "SimSession.h"
#include "app/cli/CliHost.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QString ValueOf(const TModuleSession& session, const QString& key) {
    for (const TConfigValue& value : ConfigValues(session.pages, session.config))
        if (value.key == key) return value.value;
    return QStringLiteral("<no such key>");
}

// One write: the value it changes on the pages (after ticking what the write needs), and the
// module item that keeps its old value when the fault is on.
struct TWriteCase {
    const char* name;
    int operation;
    const char* key;
    const char* value; // null: `change` alters the value itself
    uint8_t p, o;
    void (*change)(TPageData& pages);
};

void Nothing(TPageData&) {}

const TWriteCase kWriteCases[] = {
    {"WholeConfiguration", OpWriteConfig, "Setting/Operator/APN", "internet", 69, 82, Nothing},
    {"DevicePage", OpSetDevice, "Device/Setting/UserID", "U-42", 22, 0,
     [](TPageData& pages) { pages.device.setDevice = true; }},
    {"ProtocolPage", OpSetProtocol, "Setting/Server/Port", "7001", 69, 80, Nothing},
    {"ParamsPage", OpSetParams, "Parameter/Hex/", nullptr, 69, 70,
     [](TPageData& pages) { pages.params.texts.removeLast(); }},
    {"TimePage", OpSetTime, "Device/Time/TimeZone", "+5", 69, 11, Nothing},
    {"CountersPage", OpSetCounters, "Counters/WeightMul1", "7", 24, 0,
     [](TPageData& pages) { pages.counters.set = true; }},
    {"TimeoutsPage", OpSetTimeouts, "Device/Timeout/PollingPeriod", "400", 24, 1, Nothing},
};

class VerifySimTest : public ::testing::TestWithParam<TWriteCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.IsValid());
        sim::InstallConfigItems(simulator.Model(), "1.04");
        host = std::make_unique<TCliHost>(
            *session, [this](const QString& line) { printed << line; },
            [this](const QString& line) { printed << line; });
        ASSERT_EQ(host->RunOperation(OpReadConfig), 0) << printed.join('\n').toStdString();
        host->verify = true;
    }

    // Changes the case's value on the pages and encodes them as the write's page would.
    void Change(const TWriteCase& c) {
        before = ValueOf(*session, QString::fromLatin1(c.key));
        c.change(session->pages);
        if (c.value) {
            ASSERT_TRUE(
                SetConfigValue(*session, QString::fromLatin1(c.key), QString::fromLatin1(c.value)));
        }
        ASSERT_EQ(EncodeAllPages(session->pages, session->config), 0);
        written = ValueOf(*session, QString::fromLatin1(c.key));
        ASSERT_NE(written, before);
    }

    sim::TModuleSimulator simulator;
    std::unique_ptr<TModuleSession> session = SimSession(simulator);
    std::unique_ptr<TCliHost> host;
    QStringList printed;
    QString before, written;
};

TEST_P(VerifySimTest, WriteThatTookPassesAndTheWrittenValuesStayOnThePages) {
    const TWriteCase& c = GetParam();
    Change(c);
    const int keys = int(KeysWrittenBy(c.operation, session->pages, session->config).size());
    ASSERT_GT(keys, 0);

    EXPECT_EQ(host->RunOperation(c.operation), 0) << printed.join('\n').toStdString();
    EXPECT_TRUE(host->Differences().isEmpty());
    // One key (the parameter list) reads "1 value".
    EXPECT_EQ(host->Info(),
              QStringLiteral("Writing complete and verified: %1 %2 read back "
                             "as written")
                  .arg(keys)
                  .arg(keys == 1 ? QStringLiteral("value") : QStringLiteral("values")));
    EXPECT_EQ(ValueOf(*session, QString::fromLatin1(c.key)), written);
}

TEST_P(VerifySimTest, ModuleThatKeptOneOldValueFailsWithThatValueAlone) {
    const TWriteCase& c = GetParam();
    Change(c);
    simulator.Model().KeepOldValueOnce(c.p, c.o);

    EXPECT_EQ(host->RunOperation(c.operation), VerificationFailed);
    EXPECT_EQ(host->LastResult(), VerificationFailed);
    const QList<TConfigDifference> expected = {{QString::fromLatin1(c.key), written, before}};
    EXPECT_EQ(host->Differences(), expected);
    EXPECT_EQ(host->Info(), QStringLiteral("Verification failed: 1 value differs"));
    // The pages show what was written, not what was read back, so it can be written again.
    EXPECT_EQ(ValueOf(*session, QString::fromLatin1(c.key)), written);
    EXPECT_EQ(host->RunOperation(c.operation), 0) << host->Info().toStdString();
    EXPECT_TRUE(host->Differences().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writes, VerifySimTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything ticked, on each firmware path: what the firmware does not take (time
// synchronisation before 1.04, counter 2's own weight before 1.03) is not expected back.
class VerifyFirmwareTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VerifyFirmwareTest, WholeWriteWithEveryBoxTickedVerifies) {
    sim::TModuleSimulator simulator;
    ASSERT_TRUE(simulator.IsValid());
    sim::InstallConfigItems(simulator.Model(), GetParam());
    auto session = SimSession(simulator);
    QStringList printed;
    TCliHost host(
        *session, [&printed](const QString& line) { printed << line; },
        [&printed](const QString& line) { printed << line; });
    ASSERT_EQ(host.RunOperation(OpReadConfig), 0) << printed.join('\n').toStdString();

    TPageData& pages = session->pages;
    pages.device.setDevice = true;
    pages.device.setManufactureDate = true;
    pages.device.userId = QStringLiteral("U-7");
    pages.counters.set = true;
    pages.counters.weight1Multiplier = QStringLiteral("3");
    pages.counters.weight2Multiplier = QStringLiteral("9");
    pages.time.timeZone = QStringLiteral("+6");
    pages.time.setDs = true;
    pages.protocol.apn = QStringLiteral("internet");
    host.verify = true;
    EXPECT_EQ(host.RunOperation(OpWriteConfig), 0) << host.Info().toStdString();
    for (const TConfigDifference& d : host.Differences())
        ADD_FAILURE() << d.key.toStdString() << ": " << d.expected.toStdString() << " / "
                      << d.actual.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Firmware, VerifyFirmwareTest, ::testing::Values("1.02", "1.03", "1.04"));

} // namespace
