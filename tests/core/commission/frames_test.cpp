// What a verified module costs on the line, counted at the simulator: the look that finds it, the
// read, the write and the read-back, request by request, against a list counted by hand. The
// identity and the firmware version are asked once per module; the read-back asks only for the
// items the write sent. A verification failure still names every key that differs.

#include "core/commission/CommissionRound.h"
#include "support/RoundFixture.h"

#include <mutex>

namespace {

// A request as the list below writes it: "read P.O" (or "read P.O.T.U" when T or U is set),
// "write P.O", "identity ITEM", "login", "logout".
std::string RequestText(const std::vector<uint8_t>& request) {
    if (request.size() < 2) return "?";
    const auto n = [&](size_t i) { return i < request.size() ? std::to_string(request[i]) : "?"; };
    switch (request[1]) {
    case 3: {
        std::string text = "read " + n(2) + "." + n(3);
        if (request.size() > 5 && (request[4] != 0 || request[5] != 0))
            text += "." + n(4) + "." + n(5);
        return text;
    }
    case 16:
        return "write " + n(2) + "." + n(3);
    case 104:
        return "identity " + n(2);
    case 31:
        return "login";
    case 32:
        return "logout";
    default:
        return "function " + n(1);
    }
}

class FramesTest : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        // A request repeated after a late reply on a busy machine is counted once. The observer
        // may still be running as the test ends: what it writes outlives the fixture.
        simulator.SetObserver([seen = seen](const std::vector<uint8_t>& request,
                                            const std::vector<uint8_t>& reply) {
            const std::string text = RequestText(request);
            std::lock_guard lock(seen->mutex);
            if (reply.empty()) return; // a look at a line without a module
            if (seen->requests.empty() || seen->requests.back() != text || request != seen->last)
                seen->requests.push_back(text);
            seen->last = request;
        });
    }
    void TearDown() override { simulator.SetObserver({}); }

    std::unique_ptr<TCommissionRound> NewRound() {
        QuickPort(session, simulator);
        auto round = std::make_unique<TCommissionRound>(session);
        round->probeIntervalMs = 150;
        round->moduleWaitMs = kTestWaitMs;
        round->removalWaitMs = kTestWaitMs;
        round->probeTimeoutMs = kTestProbeTimeoutMs;
        return round;
    }

    std::vector<std::string> Requests() {
        std::lock_guard lock(seen->mutex);
        return seen->requests;
    }

    struct TSeen {
        std::mutex mutex;
        std::vector<std::string> requests;
        std::vector<uint8_t> last;
    };
    std::shared_ptr<TSeen> seen = std::make_shared<TSeen>();
    TModuleSession session;
};

const QByteArray kOneRow = "Device/Setting/NetAdr,Device/Setting/UserID\n"
                           "11,flat 11\n";

// Firmware 1.04: the guarded identity write, time synchronisation and counter 2's own items.
const std::vector<std::string> kLook = {"read 0.0", "read 68.0", "read 18.0"};
// The state before: the firmware version, then everything but the identification and the serial
// number, which the look gave.
const std::vector<std::string> kRead = {
    "read 20.0",      "read 69.71",     "read 69.72",      "read 69.75",    "read 69.76",
    "read 69.77",     "read 69.78",     "read 69.73",      "read 69.81",    "read 69.82",
    "read 69.80",     "read 69.70",     "read 17.0",       "read 19.0",     "read 21.0",
    "read 22.0",      "read 32.0",      "read 32.0.0.255", "read 69.11",    "read 27.0",
    "read 28.0",      "read 1.0.0.7",   "read 24.0.0.9",   "read 24.0",     "read 24.0.0.13",
    "read 24.0.0.12", "read 24.0.0.1",  "read 24.0.0.10",  "read 24.0.0.2", "read 24.0.0.3",
    "read 24.0.0.4",  "read 24.0.0.11", "read 24.0.0.5",   "read 24.0.0.6", "read 24.0.0.7",
    "read 24.0.0.8",  "read 33.0"};
// The row's address and user ID arm the device block (date and serial number through the guarded
// write); the template sends the channel (the cipher key too, no access code), the parameter list,
// time synchronisation and the sensor timing.
const std::vector<std::string> kWrite = {
    "login",       "identity 19", "identity 18", "write 21.0",  "write 22.0",  "write 69.71",
    "write 69.72", "write 69.75", "write 69.76", "write 69.77", "write 69.78", "write 69.73",
    "write 69.74", "write 69.81", "write 69.82", "write 69.80", "write 69.70", "write 69.11",
    "write 24.1",  "write 24.10", "write 24.2",  "write 24.3",  "write 24.4",  "write 24.11",
    "write 24.5",  "write 24.6",  "write 24.7",  "write 24.8",  "logout"};
// What was written, read again: all of it but the cipher key, which no module gives back.
const std::vector<std::string> kReadBack = {
    "read 69.71",    "read 69.72",     "read 69.75",     "read 69.76",    "read 69.77",
    "read 69.78",    "read 69.73",     "read 69.81",     "read 69.82",    "read 69.80",
    "read 69.70",    "read 19.0",      "read 18.0",      "read 21.0",     "read 22.0",
    "read 69.11",    "read 24.0.0.1",  "read 24.0.0.10", "read 24.0.0.2", "read 24.0.0.3",
    "read 24.0.0.4", "read 24.0.0.11", "read 24.0.0.5",  "read 24.0.0.6", "read 24.0.0.7",
    "read 24.0.0.8"};

TEST_F(FramesTest, AVerifiedModuleCostsTheLookReadWriteAndTheWrittenItemsReadBack) {
    StartStack(1);
    auto round = NewRound();
    ASSERT_TRUE(
        round->Prepare({Path("template.cfg"), WriteFile("list.csv", kOneRow), QString(), true}))
        << round->Error().toStdString();
    ASSERT_EQ(round->Run(), 0);
    ASSERT_EQ(round->Row(0).state, TRowState::Verified);

    std::vector<std::string> expected = kLook;
    for (const auto* phase : {&kRead, &kWrite, &kReadBack})
        expected.insert(expected.end(), phase->begin(), phase->end());
    const std::vector<std::string> seen = Requests();
    EXPECT_EQ(seen, expected);
    EXPECT_LE(expected.size(), 95u);

    // What the read-back compared is what the module holds: a whole read of it agrees.
    TModuleSession reader;
    QuickPort(reader, simulator);
    TReadHost host(reader);
    ASSERT_EQ(reader.Run(OpReadConfig, host), 0);
    const QHash<QString, QString> held = [&] {
        QHash<QString, QString> map;
        for (const TConfigValue& value : ConfigValues(reader.pages, reader.config))
            map.insert(value.key, value.value);
        return map;
    }();
    EXPECT_EQ(held.value(QStringLiteral("Device/Setting/NetAdr")), QStringLiteral("11"));
    EXPECT_EQ(held.value(QStringLiteral("Device/Setting/UserID")), QStringLiteral("flat 11"));
    EXPECT_EQ(held.value(QStringLiteral("Setting/Server/Port")), QStringLiteral("7001"));
}

// The look for the first module's removal sees the second one already on the probe: that look
// is the one that finds it, and no other follows before its read.
TEST_F(FramesTest, TheLookThatSeesTheNextModuleIsTheOneThatFindsIt) {
    sim::TStackOptions options;
    options.modules = 2;
    options.quietBeforeRemoval = std::chrono::milliseconds(80);
    options.absence = std::chrono::milliseconds(20);
    options.notify = [seen = seen](int module, bool on) {
        std::lock_guard lock(seen->mutex);
        if (on && module == 2) {
            seen->requests.clear();
            seen->last.clear();
        }
    };
    stack = std::make_unique<sim::TModuleStack>(simulator.Model(), options);
    auto round = NewRound();
    ASSERT_TRUE(
        round->Prepare({Path("template.cfg"),
                        WriteFile("list.csv", "Device/Setting/NetAdr,Device/Setting/UserID\n"
                                              "12,flat 12\n11,flat 11\n"),
                        QString(), true}));
    ASSERT_EQ(round->Run(), 0);
    std::vector<std::string> expected = kLook;
    for (const auto* phase : {&kRead, &kWrite, &kReadBack})
        expected.insert(expected.end(), phase->begin(), phase->end());
    EXPECT_EQ(Requests(), expected);
}

// Three items kept at their old values: the failure names each key they hold, with both sides.
TEST_F(FramesTest, AFailedReadBackNamesEveryKeyThatDiffers) {
    StartStack(1);
    stack->KeepOldValue(1, 21, 0);
    stack->KeepOldValue(1, 22, 0);
    stack->KeepOldValue(1, 69, 80);
    auto round = NewRound();
    ASSERT_TRUE(
        round->Prepare({Path("template.cfg"), WriteFile("list.csv", kOneRow), QString(), true}));
    EXPECT_EQ(round->Run(), 1);
    const TRowStatus row = round->Row(0);
    ASSERT_EQ(row.state, TRowState::Failed);
    EXPECT_EQ(row.reason, QStringLiteral("Verification failed: 4 values differ"));
    std::map<std::string, std::pair<std::string, std::string>> differences;
    for (const TConfigDifference& d : row.differences)
        differences[d.key.toStdString()] = {d.expected.toStdString(), d.actual.toStdString()};
    // The server block as the module kept it: address bytes, then the port low byte first.
    const std::string oldAddress =
        std::to_string(HeldByte(1, 69, 80, 0)) + "." + std::to_string(HeldByte(1, 69, 80, 1)) +
        "." + std::to_string(HeldByte(1, 69, 80, 2)) + "." + std::to_string(HeldByte(1, 69, 80, 3));
    const std::string oldPort =
        std::to_string(HeldByte(1, 69, 80, 4) | HeldByte(1, 69, 80, 5) << 8);
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"Device/Setting/NetAdr", {"11", "1"}},
        {"Device/Setting/UserID", {"flat 11", HeldText(1, 22)}},
        {"Setting/Server/Address", {"10.0.0.5", oldAddress}},
        {"Setting/Server/Port", {"7001", oldPort}},
    };
    EXPECT_EQ(differences, expected);
}

} // namespace
