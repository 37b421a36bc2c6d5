// Replies that end at their checksum: the frame rule, the pause that lets the receive side look,
// and the real port against the simulated module, with frame end on and off.

#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "sim/ModuleSimulator.h"
#include "support/FrameBytes.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
TEST(ReplyFrameTest, AWholeReplyMatchesTheRequestAndItsChecksum) {
    const uint8_t request[] = {0x00, 0x03, 0x16, 0x00, 0x00, 0x00};
    const uint32_t header = PackReplyHeader(request);
    const Frame good = WithCrc({0x00, 0x03, 0x16, 0x00, 'a', 'b'});
    Frame badCrc = good;
    badCrc.back() ^= 1;
    struct Case {
        const char* what;
        Frame reply;
        uint32_t header;
        bool whole;
    } cases[] = {
        {"whole", good, header, true},
        {"error bit of the function", WithCrc({0x00, 0x83, 0x16, 0x01}), header, true},
        {"shortest frame", WithCrc({0x00, 0x03, 0x16, 0x00}), header, true},
        {"five bytes", {0x00, 0x03, 0x16, 0x00, 0x00}, header, false},
        // Address, function, echo and a checksum that checks out: still no status byte, so the
        // reply goes on (a module's frame is never shorter than six bytes).
        {"five bytes with a right checksum", WithCrc({0x00, 0x03, 0x16}), header, false},
        {"other address", WithCrc({0x01, 0x03, 0x16, 0x00}), header, false},
        {"other function", WithCrc({0x00, 0x04, 0x16, 0x00}), header, false},
        {"other echo", WithCrc({0x00, 0x03, 0x17, 0x00}), header, false},
        {"checksum one bit off", badCrc, header, false},
        {"request unknown", good, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsWholeReply(c.reply.data(), int32_t(c.reply.size()), c.header), c.whole);
    }
}

TEST(ReplyFrameTest, PauseIsThreeAndAHalfCharactersAndAtLeastAMillisecond) {
    struct Case {
        uint32_t baud;
        uint8_t dataBits, parity, stopBits;
        int32_t us;
    } cases[] = {
        {2400, 8, 2, 0, 16042}, // 11 bits a character
        {9600, 8, 2, 0, 4011},
        {9600, 8, 0, 0, 3646}, // 10 bits
        // Odd, mark and space parity add their bit like even parity.
        {9600, 8, 1, 0, 4011},
        {9600, 8, 3, 0, 4011},
        {9600, 8, 4, 0, 4011},
        {2400, 7, 1, 2, 16042},  // 7 data bits, odd parity, 2 stop bits: 11 bits
        {110, 7, 0, 2, 318182},  // 10 bits with 2 stop bits
        {1200, 5, 0, 1, 21875},  // 7.5 bits with 1.5 stop bits
        {115200, 8, 2, 0, 1000}, // 335 us: at least 1 ms
        {0, 8, 2, 0, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TComPort::FrameGapUs(c.baud, c.dataBits, c.parity, c.stopBits), c.us) << c.baud;
}

class FrameEndTest : public ::testing::Test {
protected:
    void Open(bool frameEnd, int breakTimeout) {
        ASSERT_TRUE(simulator.IsValid());
        port.SetFrameEnd(frameEnd);
        ASSERT_EQ(port.SetSettings("com name=" + simulator.DevicePath() +
                                   " rbsz=1024 wbsz=1024 baud=115200 rtime=5000 btime=" +
                                   std::to_string(breakTimeout)),
                  TPortResult::PortOk);
        ASSERT_EQ(port.Open(), TPortResult::PortOk);
        link.port = &port;
        link.repeatCount = 1;
    }

    // Reads the identity item; its time in milliseconds.
    int64_t TimedRead(int* result) {
        const auto start = Clock::now();
        uint8_t data[2] = {};
        *result = ReadF3(link, 0, 0, 0, 0, 2, data);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    sim::TModuleSimulator simulator;
    TComPort port;
    TLinkContext link;
};

// The bounds below are far from the expected times on either side, so that a slow machine
// cannot fail them: a 3 s break timeout is either waited out or clearly not.
constexpr int kLongBreak = 3000;

TEST_F(FrameEndTest, AWholeReplyEndsWithoutTheBreakTimeout) {
    Open(true, kLongBreak);
    int result = -1;
    EXPECT_LT(TimedRead(&result), kLongBreak / 2);
    EXPECT_EQ(result, 0);
    // With frame end off the same reply waits out the break timeout, as it always did.
    port.Close();
    Open(false, kLongBreak);
    EXPECT_GE(TimedRead(&result), kLongBreak);
    EXPECT_EQ(result, 0);
}

TEST_F(FrameEndTest, AReplyWithAWrongChecksumStillWaitsTheBreakTimeout) {
    Open(true, 400);
    simulator.AddFault(sim::TFault::CorruptCrc());
    int result = 0;
    EXPECT_GE(TimedRead(&result), 400);
    EXPECT_EQ(result, PacketChecksumError);
}

TEST_F(FrameEndTest, AReplyInBurstsWhoseFirstPartIsNoFrameArrivesWhole) {
    // 3-byte bursts 60 ms apart: far more than 3.5 characters at 115200 baud, far less than
    // the break timeout.
    Open(true, 400);
    simulator.AddFault(sim::TFault::Bursts(3, 60));
    int result = -1;
    TimedRead(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(port.rxCount.load(), 8);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
