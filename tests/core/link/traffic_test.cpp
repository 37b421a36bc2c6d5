// What the link hands to the traffic watcher: both frames of every exchange, replies that did
// not complete, password bytes never; and the ring between the worker and the panel.

#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "core/link/Traffic.h"
#include "sim/ModuleSimulator.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using sim::TFault;
using Bytes = std::vector<uint8_t>;

namespace {

// A record may hold fewer bytes than its frame had, so only the first Kept() bytes are compared.
Bytes Kept(const TTrafficRecord& record) {
    return Bytes(record.bytes.begin(), record.bytes.begin() + record.Kept());
}

class TrafficLinkTest : public ::testing::Test {
protected:
    // The ring is the link's traffic sink, and one attempt per call means each exchange leaves
    // exactly two records: the request, then the reply.
    void SetUp() override {
        ASSERT_TRUE(simulator.IsValid());
        port = std::make_unique<TComPort>();
        ASSERT_EQ(port->SetSettings("com name=" + simulator.DevicePath() +
                                    " rbsz=1024 wbsz=1024 rtime=150 btime=10"),
                  TPortResult::PortOk);
        ASSERT_EQ(port->Open(), TPortResult::PortOk);
        link.port = port.get();
        link.repeatCount = 1;
        link.trafficSink = &ring;
    }

    // Pops until the ring is empty, oldest record first. This also clears the ring between cases.
    std::vector<TTrafficRecord> Drain() {
        std::vector<TTrafficRecord> records;
        TTrafficRecord record;
        while (ring.Pop(record))
            records.push_back(record);
        return records;
    }

    sim::TModuleSimulator simulator;
    std::unique_ptr<TComPort> port;
    TLinkContext link;
    TTrafficRing ring;
};

TEST_F(TrafficLinkTest, AnExchangeHandsOverTheRequestAndTheReply) {
    ASSERT_EQ(ReadF3(link, 0, 0, 0, 0, 0, nullptr), 0);
    const auto records = Drain();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].direction, TrafficDirection::Sent);
    EXPECT_EQ(Kept(records[0]), (Bytes{0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x44}));
    EXPECT_EQ(records[0].result, 0);
    EXPECT_EQ(records[1].direction, TrafficDirection::Received);
    EXPECT_EQ(records[1].result, 0);
    const Bytes reply = Kept(records[1]);
    ASSERT_GE(reply.size(), 6u);
    // The reply starts with the request's address, function and echo (0, 3, 0), and its record is
    // never stamped earlier than the request's.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0x00, 0x03, 0x00}));
    EXPECT_GE(records[1].timeMs, records[0].timeMs);
}

TEST_F(TrafficLinkTest, FailedRepliesCarryWhatArrivedAndTheResult) {
    struct Case {
        TFault fault;
        int result;
        size_t bytes;
    };
    // A silent module leaves a received record with no bytes. Truncation leaves the 3 bytes that
    // came. The corrupt checksum case keeps all 8 bytes of item 0's reply: 4 header bytes, 2 data
    // bytes and 2 CRC bytes.
    const Case cases[] = {
        {TFault::NoAnswer(1), WaitingTimeout, 0},
        {TFault::Truncate(3, 1), PacketLengthError, 3},
        {TFault::CorruptCrc(1), PacketChecksumError, 8},
    };
    for (const Case& c : cases) {
        simulator.ClearFaults();
        simulator.AddFault(c.fault);
        EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 0, nullptr), c.result);
        const auto records = Drain();
        ASSERT_EQ(records.size(), 2u) << c.result;
        EXPECT_EQ(records[1].direction, TrafficDirection::Received);
        EXPECT_EQ(records[1].result, c.result);
        EXPECT_EQ(size_t(records[1].length), c.bytes) << c.result;
    }
}

TEST_F(TrafficLinkTest, PasswordBytesNeverReachTheRing) {
    // The login goes first and the password write second. Records 0 and 2 are therefore the two
    // sent frames, and records 1 and 3 are their replies.
    uint8_t* tx = port->txBuffer;
    tx[1] = CmdLogin;
    tx[2] = 0;
    tx[3] = 0;
    std::memcpy(tx + 4, "58326147", 8);
    ASSERT_EQ(TransactRetry(link, 12, false), 0);
    const uint8_t secret[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    ASSERT_EQ(WriteF16(link, 37, 0, secret, 8), 0);

    const auto records = Drain();
    ASSERT_EQ(records.size(), 4u);
    for (int sent : {0, 2}) {
        const TTrafficRecord& r = records[sent];
        // Bytes 4 to 14 are the eight password bytes plus the CRC, zeroed in the record while its
        // length still reports all 14.
        EXPECT_EQ(r.secret.from, 4);
        EXPECT_EQ(r.secret.to, 14);
        // The CRC goes with the password: it would narrow the password down.
        EXPECT_EQ(Bytes(r.bytes.begin() + 4, r.bytes.begin() + 14), Bytes(10, 0));
        EXPECT_EQ(r.length, 14);
    }
    // The login reply carries no secret, so its range is empty.
    EXPECT_EQ(records[1].secret.from, records[1].secret.to);
}

// Frames that differ only in their secret leave the same record: nothing of what was kept tells
// one secret from another (a login's CRC alone leaves 15 of a million 6-digit passwords).
TEST_F(TrafficLinkTest, FramesThatDifferInTheirSecretLeaveTheSameRecord) {
    const auto login = [this](const char* password) {
        uint8_t* tx = port->txBuffer;
        tx[1] = CmdLogin;
        tx[2] = 0;
        tx[3] = 0;
        std::memcpy(tx + 4, password, 8);
        return TransactRetry(link, 12, false);
    };
    const auto write = [this](uint8_t p, uint8_t o, const char* secret) {
        return WriteF16(link, p, o, reinterpret_cast<const uint8_t*>(secret), 8);
    };
    struct Case {
        const char* what;
        std::function<int(const char*)> send;
    };
    const Case cases[] = {
        {"login", login},
        {"password", [&](const char* secret) { return write(37, 0, secret); }},
        {"access code", [&](const char* secret) { return write(69, 79, secret); }},
        {"cipher key", [&](const char* secret) { return write(69, 74, secret); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> sent;
        // Two different 8-byte secrets are sent over the same path. Every sent frame is 14 bytes,
        // so the kept records can only match if the whole secret part and its CRC were blanked.
        for (const char* secret : {"123456  ", "654321  "}) {
            c.send(secret);
            const auto records = Drain();
            ASSERT_GE(records.size(), 1u);
            ASSERT_EQ(records[0].direction, TrafficDirection::Sent);
            ASSERT_EQ(records[0].length, 14);
            sent.push_back(Kept(records[0]));
        }
        EXPECT_EQ(sent[0], sent[1]);
    }
}

TEST(TrafficSecretTest, RangesOfTheFramesThatCarrySecrets) {
    struct Case {
        Bytes frame;
        TrafficDirection direction;
        int from, to;
    };
    const Case cases[] = {
        // The secret and the CRC after it.
        {{0, 31, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0xBB}, TrafficDirection::Sent, 4, 14},
        {{0, 16, 37, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xAA, 0xBB}, TrafficDirection::Sent, 4, 14},
        {{0, 16, 37, 1, 0xAA, 0xBB}, TrafficDirection::Sent, 4, 6},
        {{0, 31, 0, 0, 1, 2, 0xAA, 0xBB}, TrafficDirection::Sent, 4, 8},
        {{0, 16, 20, 0, 1, 2, 0xAA, 0xBB}, TrafficDirection::Sent, 0, 0},
        // The channel's access code (69, 79) and cipher key (69, 74) are secrets too.
        {{0, 16, 69, 79, 2, 0, 'a', 'b', 0xAA, 0xBB}, TrafficDirection::Sent, 4, 10},
        {{0, 16, 69, 74, 1, 0, 'k', 0xAA, 0xBB}, TrafficDirection::Sent, 4, 9},
        {{0, 16, 69, 80, 1, 2, 3, 4, 0xAA, 0xBB}, TrafficDirection::Sent, 0, 0},
        {{0, 3, 37, 0, 0, 0, 0xAA, 0xBB}, TrafficDirection::Sent, 0, 0},
        {{0, 31, 0, 0, 0xAA, 0xBB}, TrafficDirection::Received, 0, 0},
    };
    for (const Case& c : cases) {
        const TSecretRange range = SecretRange(c.direction, c.frame.data(), int(c.frame.size()));
        // An empty range may sit anywhere, so only its length is compared unless a secret is
        // expected.
        EXPECT_EQ(range.to - range.from, c.to - c.from) << int(c.frame[1]);
        if (c.to > c.from) {
            EXPECT_EQ(range.from, c.from);
            EXPECT_EQ(range.to, c.to);
        }
    }
}

TEST(TrafficRingTest, FullRingDropsAndCountsAndTellsOncePerDrain) {
    TTrafficRing ring;
    int told = 0;
    ring.notify = [&told] { ++told; };
    const uint8_t frame[6] = {0, 3, 0, 0, 0x12, 0x34};
    // Five frames beyond kSlots are dropped and counted. TakeDropped then returns 5 and resets the
    // count to zero.
    for (uint32_t i = 0; i < TTrafficRing::kSlots + 5; ++i)
        ring.Frame(TrafficDirection::Sent, frame, 6, int(i));
    // Notify fires once, not for each frame. It fires again only after the ring has been drained,
    // which is why the frame after the drain brings the count to 2.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ring.TakeDropped(), 5u);
    EXPECT_EQ(ring.TakeDropped(), 0u);

    TTrafficRecord record;
    for (uint32_t i = 0; i < TTrafficRing::kSlots; ++i) {
        ASSERT_TRUE(ring.Pop(record));
        // The result field carried the frame's index, so this checks that the slots come out
        // oldest first.
        EXPECT_EQ(record.result, int(i)); // oldest first
    }
    EXPECT_FALSE(ring.Pop(record));
    ring.Frame(TrafficDirection::Received, frame, 6, 0);
    EXPECT_EQ(told, 2);
}

TEST(TrafficRingTest, LongFrameKeepsItsStartAndLength) {
    TTrafficRing ring;
    std::vector<uint8_t> frame(kTrafficFrameMax + 100, 0x5A);
    ring.Frame(TrafficDirection::Received, frame.data(), int(frame.size()), 0);
    TTrafficRecord record;
    ASSERT_TRUE(ring.Pop(record));
    // length keeps the real size of an oversized frame, while only the first kTrafficFrameMax
    // bytes are stored.
    EXPECT_EQ(record.length, kTrafficFrameMax + 100);
    EXPECT_EQ(record.Kept(), kTrafficFrameMax);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
