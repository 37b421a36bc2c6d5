// The packet link through the real serial port on the simulator's pseudo-terminal.

#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "sim/ModuleSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using sim::TFault;
using Bytes = std::vector<uint8_t>;

namespace {

// Appends Crc16 of the body, which comes high byte first, so {0, 3, 0, 0, 0, 0} becomes the 8-byte
// frame ending 0x1B, 0x44 that the "read F3 all zero" case spells out by hand.
Bytes WithCrc(Bytes body) {
    const auto crc = Crc16(body.data(), static_cast<int>(body.size()));
    body.insert(body.end(), crc.begin(), crc.end());
    return body;
}

// Each test gets a fresh TComPort on the simulator's pseudo-terminal, and link.port points at it.
// Tests that need other timeouts call OpenPort again, which replaces the port.
class PacketLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.IsValid());
        OpenPort("rtime=200 btime=10");
    }

    void OpenPort(const std::string& timing) {
        // Cleared before the old port is destroyed by the assignment below. If SetSettings or Open
        // then fails the assertion, the link is left with no port rather than one that points at a
        // destroyed object.
        link.port = nullptr;
        port = std::make_unique<TComPort>();
        ASSERT_EQ(port->SetSettings("com name=" + simulator.DevicePath() + " rbsz=1024 wbsz=1024 " +
                                    timing),
                  TPortResult::PortOk);
        ASSERT_EQ(port->Open(), TPortResult::PortOk);
        link.port = port.get();
    }

    // The login frame built as the access step builds it, sent without retries.
    int Login(uint8_t kind, const char (&password)[9]) {
        // Fills bytes 1 to 11 and leaves byte 0 to the retry loop. The 12 is the length before the
        // checksum, so the frame on the wire is 14 bytes: address, function, 0, kind, then eight
        // password bytes, then the CRC.
        uint8_t* tx = port->txBuffer;
        tx[1] = CmdLogin;
        tx[2] = 0;
        tx[3] = kind;
        std::memcpy(tx + 4, password, 8);
        return TransactRetry(link, 12, false);
    }

    sim::TModuleSimulator simulator; // outlives the port that has its line open
    std::unique_ptr<TComPort> port;
    TLinkContext link;
};

} // namespace

// 0x4B37 is the CRC-16/MODBUS check value for "123456789". Crc16 returns it high byte first
// ({0x1B, 0x44} for 0x1B44), the reverse of Modbus's usual order. With no bytes the result is the
// initial 0xFFFF.
TEST(Crc16, MatchesTheModbusCrcSentHighByteFirst) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16Value(check, 9), 0x4B37);
    const uint8_t read[] = {0, 3, 0, 0, 0, 0};
    EXPECT_EQ(Crc16Value(read, 6), 0x1B44);
    EXPECT_EQ(Crc16(read, 6), (std::array<uint8_t, 2>{0x1B, 0x44}));
    EXPECT_EQ(Crc16Value(read, 0), 0xFFFF);
}

// The 16 characters are four each of dash, backslash, bar and slash. The first showing has no sink
// and uses up index 0. The next 17 show indices 1 to 15, then wrap to 0 and 1, which is
// text.substr(1) followed by text.substr(0, 2), and leave the counter at 18.
TEST(ActivityIndicator, TurnsOneCharacterPerShowing) {
    const std::u16string text(kIndicatorText, 16);
    EXPECT_EQ(text, u"\u2014\u2014\u2014\u2014\\\\\\\\||||////");

    TLinkContext link;
    ShowIndicator(link); // no sink: only counts
    std::u16string shown;
    link.indicatorSink = [&](char16_t ch) { shown += ch; };
    for (int i = 0; i < 17; ++i)
        ShowIndicator(link);
    EXPECT_EQ(link.indicatorCounter, 18u);
    EXPECT_EQ(shown, text.substr(1) + text.substr(0, 2));
}

TEST_F(PacketLinkTest, RequestsGoOutAsTheseExactFrames) {
    // With a single attempt each case leaves exactly one request, even where the simulator's reply
    // to an unusual command does not check out.
    link.repeatCount = 1;
    struct Case {
        const char* name;
        std::function<void()> send;
        Bytes frame;
    };
    // SendCommand's third argument is how many of the trailing bytes go into the frame. 0 sends
    // only address and code, 1 sends the archive number 42 (0x2A), and 6 still sends just the four
    // values passed.
    const Case cases[] = {
        {"read F3 all zero",
         [&] { ReadF3(link, 0, 0, 0, 0, 0, nullptr); },
         {0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x44}},
        {"read F4", [&] { ReadF4(link, 42, 255, 1, 2, 0, nullptr); },
         WithCrc({0, 4, 42, 255, 1, 2})},
        {"logout",
         [&] {
             port->txBuffer[0] = 0x55; // the retry loop sets the address
             port->txBuffer[1] = CmdLogout;
             port->txBuffer[2] = 0;
             port->txBuffer[3] = 0;
             TransactRetry(link, 4, true);
         },
         {0x00, 0x20, 0x00, 0x00, 0xEE, 0x01}},
        {"clear archive 42",
         [&] { SendCommand(link, CmdClearArchive, 1, 42); },
         {0x00, 0x1E, 0x2A, 0xBF, 0xF9}},
        {"command without arguments", [&] { SendCommand(link, 0x55, 0, 1, 2, 3, 4); },
         WithCrc({0, 0x55})},
        {"command with too many arguments", [&] { SendCommand(link, 0x56, 6, 1, 2, 3, 4); },
         WithCrc({0, 0x56, 1, 2, 3, 4})},
        {"write",
         [&] {
             // An F16 frame is address, 16, the two item bytes and the data, with no length byte,
             // so three data bytes make a 9-byte frame with its CRC.
             const uint8_t data[] = {9, 8, 7};
             WriteF16(link, 20, 1, data, 3);
         },
         WithCrc({0, 16, 20, 1, 9, 8, 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the list would still hold the previous case's frames.
        simulator.ClearRequests();
        c.send();
        EXPECT_EQ(simulator.Requests(), std::vector<Bytes>{c.frame});
    }
}

// These cases never set link.repeatCount, so failures show the link's default of three attempts.
// Status 4 (illegal access) and a good reply end after one attempt, and WithStatus(7, 2) is busy
// for two replies and answered on the third. NoAnswer(1) costs one extra attempt. A status of 200
// is returned as it stands once the attempts run out.
TEST_F(PacketLinkTest, ReplyChecksAndRetries) {
    struct Case {
        const char* name;
        std::vector<TFault> faults;
        int result;
        size_t attempts;
    };
    const Case cases[] = {
        {"good reply", {}, 0, 1},
        {"error bit with status 0", {TFault::ErrorBit()}, 0, 1},
        {"error bit with illegal access", {TFault::ErrorBit(), TFault::WithStatus(4)}, 4, 1},
        {"illegal access is not retried", {TFault::WithStatus(4)}, IllegalAccess, 1},
        {"parameter not available is retried", {TFault::WithStatus(2)}, ParameterNotAvailable, 3},
        {"status beyond the table passes up", {TFault::WithStatus(200)}, 200, 3},
        {"busy twice, then answered", {TFault::WithStatus(7, 2)}, 0, 3},
        {"crc in Modbus order", {TFault::SwapCrc()}, PacketChecksumError, 3},
        {"corrupted crc", {TFault::CorruptCrc()}, PacketChecksumError, 3},
        {"wrong address", {TFault::WrongAddress()}, PackageFormatError, 3},
        {"wrong function", {TFault::WrongFunction()}, PackageFormatError, 3},
        {"wrong echo", {TFault::WrongEcho()}, PackageFormatError, 3},
        {"noise before the reply", {TFault::Noise({0x7F, 0x00})}, PacketChecksumError, 3},
        {"short reply", {TFault::Truncate(5)}, PacketLengthError, 3},
        {"silent module", {TFault::NoAnswer()}, WaitingTimeout, 3},
        {"silent once", {TFault::NoAnswer(1)}, 0, 2},
    };
    // A short break timeout, so that the end of a reply does not stand in for the pause
    // between attempts.
    OpenPort("rtime=200 btime=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults accumulate in the simulator, so each case starts from none.
        simulator.ClearFaults();
        simulator.ClearRequests();
        for (const TFault& f : c.faults)
            simulator.AddFault(f);
        EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 0, nullptr), c.result);
        const auto timings = simulator.Timings();
        ASSERT_EQ(timings.size(), c.attempts);
        // Each retry must reach the module at least 5 ms after it answered the previous attempt.
        // That is the link's own pause between attempts.
        for (size_t i = 1; i < timings.size(); ++i)
            EXPECT_GE(timings[i].received - timings[i - 1].replied, 5ms) << "attempt " << i + 1;
    }
}

TEST_F(PacketLinkTest, ReadCopiesTheDataAndChecksItsLength) {
    uint8_t data[14] = {};
    // Item 68 yields 14 data bytes in a 20-byte reply: address, function, echo and status, then
    // the data, then 2 CRC bytes. That is why data[12] matches rxBuffer[4 + 12].
    ASSERT_EQ(ReadF3(link, 68, 0, 0, 0, 14, data), 0);
    EXPECT_EQ(data[12], 5);
    EXPECT_EQ(port->rxCount.load(), 20);
    EXPECT_EQ(port->rxBuffer[4 + 12], 5);

    // A bare 6-byte reply is a good exchange but too short for a read that expects data.
    simulator.Model().SetItem(9, 0, 0, 0, {});
    link.port->txBuffer[1] = 3;
    std::memcpy(link.port->txBuffer + 2, "\x09\x00\x00\x00", 4);
    // Transact sends the frame as built in the buffer, with no retry loop and no data length to
    // check against. Byte 0 is left as the previous exchange wrote it.
    EXPECT_EQ(Transact(link, 6), 0);
    EXPECT_EQ(port->rxCount.load(), 6);

    simulator.ClearRequests();
    uint8_t two[2] = {0xEE, 0xEE};
    // A reply that is too short for the expected 2 bytes fails after one request and does not
    // touch the caller's buffer. The 0xEE bytes stay as they were.
    EXPECT_EQ(ReadF3(link, 9, 0, 0, 0, 2, two), PacketLengthError);
    EXPECT_EQ(simulator.RequestCount(), 1u);
    EXPECT_EQ(two[0], 0xEE);
    EXPECT_EQ(ReadF3(link, 9, 0, 0, 0, 0, nullptr), 0);
}

TEST_F(PacketLinkTest, WriteIsStoredAndReadBack) {
    Bytes data(50);
    // i * 7 wraps modulo 256, so the 50 bytes are not all distinct. A read that returned a
    // neighbouring item's bytes would still differ.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(WriteF16(link, 20, 1, data.data(), 50), 0);
    Bytes back(50);
    ASSERT_EQ(ReadF3(link, 20, 1, 0, 0, 50, back.data()), 0);
    EXPECT_EQ(back, data);

    // A bare write.
    EXPECT_EQ(WriteF16(link, 21, 0, nullptr, 0), 0);
    EXPECT_EQ(simulator.Model().Item(21, 0, 0, 0), Bytes{});
}

TEST_F(PacketLinkTest, WriteThatDoesNotFitTheTransmitBufferIsRefused) {
    // A write frame is its data plus 6 bytes: 4 header bytes and 2 CRC bytes. So 1018 data bytes
    // fill the 1024-byte buffer and 1019 would overflow it by one.
    const int capacity = port->TxBufferCapacity();
    ASSERT_EQ(capacity, 1024);
    Bytes data(capacity, 0x3C);

    // The 0xA5 pattern shows that a refused write is rejected before anything is copied into the
    // transmit buffer. Both the one-byte overflow and the negative length are refused this way,
    // and nothing reaches the module.
    std::memset(port->txBuffer, 0xA5, capacity);
    EXPECT_EQ(WriteF16(link, 20, 0, data.data(), capacity - 5), ErrorWritingPort);
    EXPECT_EQ(WriteF16(link, 20, 0, data.data(), -1), ErrorWritingPort);
    EXPECT_TRUE(std::all_of(port->txBuffer, port->txBuffer + capacity,
                            [](uint8_t b) { return b == 0xA5; }));
    EXPECT_EQ(simulator.RequestCount(), 0u);

    // The largest write that fits fills the buffer exactly.
    EXPECT_EQ(WriteF16(link, 20, 0, data.data(), capacity - 6), 0);
    const auto requests = simulator.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].size(), static_cast<size_t>(capacity));
    EXPECT_EQ(simulator.Model().Item(20, 0, 0, 0)->size(), static_cast<size_t>(capacity - 6));
}

TEST_F(PacketLinkTest, LoginWithRightAndWrongPasswords) {
    // The right password raises the model to main access. The wrong one comes back as
    // ArgumentNotAvailable after a single request.
    EXPECT_EQ(Login(0, "58326147"), 0);
    EXPECT_EQ(simulator.Model().Access(), sim::TAccess::Main);

    simulator.ClearRequests();
    EXPECT_EQ(Login(0, "12345678"), ArgumentNotAvailable);
    EXPECT_EQ(simulator.RequestCount(), 1u); // a login is never repeated

    // The module's password is "alt", while the frame always carries eight bytes, so the caller
    // pads it with spaces. Kind 1 in byte 3 selects the alternative access.
    simulator.Model().SetAltPassword("alt");
    EXPECT_EQ(Login(1, "alt     "), 0);
    EXPECT_EQ(simulator.Model().Access(), sim::TAccess::Alternative);
    EXPECT_EQ(simulator.Requests().back(),
              WithCrc({0, 31, 0, 1, 'a', 'l', 't', ' ', ' ', ' ', ' ', ' '}));
}

TEST_F(PacketLinkTest, ClearCommandReachesTheModule) {
    EXPECT_EQ(SendCommand(link, CmdClearArchive, 1, 42), 0);
    EXPECT_EQ(simulator.Model().ClearedArchives(), Bytes{42});
}

TEST_F(PacketLinkTest, AbortWhileWaitingEndsWithoutAnotherAttempt) {
    // A 5 s reply timeout keeps the worker waiting on a module that never answers, so the flag is
    // the only way its call can end. The sleep gives the worker time to be inside that wait after
    // its request went out. Reading result after join is ordered by the join.
    OpenPort("rtime=5000 btime=10");
    simulator.AddFault(TFault::NoAnswer());
    int result = 0;
    std::thread worker([&] { result = ReadF3(link, 0, 0, 0, 0, 2, nullptr); });
    ASSERT_TRUE(simulator.WaitForRequests(1, 2000ms));
    std::this_thread::sleep_for(20ms);
    link.abortFlag.store(1, std::memory_order_release);
    worker.join();
    EXPECT_EQ(result, OperationAborted);
    EXPECT_EQ(simulator.RequestCount(), 1u);
}

TEST_F(PacketLinkTest, AbortOrMissingPortStopsBeforeSending) {
    // With the flag already set, every entry point returns OperationAborted before writing to the
    // port, so the simulator sees no request.
    link.abortFlag.store(1);
    const uint8_t data[] = {1};
    EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 0, nullptr), OperationAborted);
    EXPECT_EQ(ReadF4(link, 0, 0, 0, 0, 0, nullptr), OperationAborted);
    EXPECT_EQ(WriteF16(link, 0, 0, data, 1), OperationAborted);
    EXPECT_EQ(SendCommand(link, CmdLogout, 0), OperationAborted);
    EXPECT_EQ(TransactRetry(link, 4, true), OperationAborted);
    EXPECT_EQ(simulator.RequestCount(), 0u);

    link.abortFlag.store(0);
    // Once the abort is cleared, a null port is reported as ErrorOpenPort by each entry point,
    // including the bare Transact.
    link.port = nullptr;
    EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 0, nullptr), ErrorOpenPort);
    EXPECT_EQ(WriteF16(link, 0, 0, data, 1), ErrorOpenPort);
    EXPECT_EQ(SendCommand(link, CmdLogout, 0), ErrorOpenPort);
    EXPECT_EQ(TransactRetry(link, 4, true), ErrorOpenPort);
    EXPECT_EQ(Transact(link, 4), ErrorOpenPort);
}

TEST_F(PacketLinkTest, ReplyInBurstsCloserThanTheBreakTimeoutIsOneReply) {
    // 5-byte bursts 5 ms apart never leave a gap as long as the 60 ms break timeout. The pieces
    // are therefore taken as one reply, and no retry is needed.
    OpenPort("rtime=500 btime=60");
    simulator.AddFault(TFault::Bursts(5, 5));
    uint8_t data[14] = {};
    EXPECT_EQ(ReadF3(link, 68, 0, 0, 0, 14, data), 0);
    EXPECT_EQ(data[12], 5);
    EXPECT_EQ(simulator.RequestCount(), 1u);
}

TEST_F(PacketLinkTest, PacedRepliesAreReceivedWhole) {
    // At 9600 baud the simulator sends about a byte a millisecond, well under the 40 ms break
    // timeout. So the slow reply is still read as one frame.
    OpenPort("rtime=500 btime=40");
    simulator.SetBaudRate(9600);
    uint8_t data[14] = {};
    EXPECT_EQ(ReadF3(link, 68, 0, 0, 0, 14, data), 0);
    EXPECT_EQ(data[12], 5);
}

TEST_F(PacketLinkTest, GarbageRepliesEndInALinkErrorAndLeaveThePortUsable) {
    link.repeatCount = 1;
    // A fixed seed makes the 40 garbage replies the same on every run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 40; ++i) {
        Bytes garbage(length(random));
        for (uint8_t& b : garbage)
            b = static_cast<uint8_t>(byte(random));
        // Every fourth reply starts with three zero bytes, like a reply to address 0 for item 0.
        // This lets some of them get past the first byte before being rejected.
        if (i % 4 == 0 && garbage.size() > 3) garbage[0] = garbage[1] = garbage[2] = 0;
        simulator.ClearFaults();
        simulator.AddFault(TFault::Replace(garbage));
        const int r = ReadF3(link, 0, 0, 0, 0, 2, nullptr);
        SCOPED_TRACE(i);
        EXPECT_TRUE(r == PacketLengthError || r == PacketChecksumError || r == PackageFormatError)
            << r;
    }
    simulator.ClearFaults();
    // A clean read after the garbage shows the port and the link still work.
    EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 2, nullptr), 0);
}

TEST_F(PacketLinkTest, HungUpLineEndsInALinkError) {
    simulator.AddFault(TFault::HangUp());
    const int r = ReadF3(link, 0, 0, 0, 0, 2, nullptr);
    // Which error comes depends on when the closed line is noticed: while writing, while flushing
    // or while waiting for the reply.
    EXPECT_TRUE(r == WaitingTimeout || r == ErrorWritingPort || r == ErrorFlushPort) << r;
    EXPECT_TRUE(simulator.HungUp());
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
