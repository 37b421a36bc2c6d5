// The serving simulator on its pseudo-terminal, driven through a plain raw descriptor.

#include "core/link/PacketLink.h"
#include "sim/ModuleSimulator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

namespace {

// Same framing as the other tests: the body followed by the two bytes Crc16 returns.
Bytes WithCrc(Bytes body) {
    const auto crc = Crc16(body.data(), static_cast<int>(body.size()));
    body.insert(body.end(), crc.begin(), crc.end());
    return body;
}

// The program's end of the line, opened raw.
class TClient {
public:
    // O_NOCTTY keeps the line from becoming this process's controlling terminal, and cfmakeraw
    // turns off echo and line editing so bytes pass through unchanged. A failed open leaves fd at
    // -1 and IsOpen false, and termios errors are ignored.
    explicit TClient(const std::string& path) {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return;
        termios tio{};
        tcgetattr(fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    ~TClient() {
        if (fd >= 0) ::close(fd);
    }
    bool IsOpen() const { return fd >= 0; }
    void Write(const Bytes& bytes) const {
        // An ASSERT inside a void member only returns from Write; the calling test goes on
        // running.
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until `quiet` of silence after the first byte, or `timeout` without any.
    // `hungUp` tells whether the line was found closed.
    Bytes Read(std::chrono::milliseconds timeout, std::chrono::milliseconds quiet,
               bool* hungUp = nullptr) const {
        Bytes out;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Waits `timeout` for the first byte and `quiet` between later ones. A poll timeout or
            // error returns whatever has arrived so far.
            const int r = ::poll(&p, 1, static_cast<int>((out.empty() ? timeout : quiet).count()));
            if (r <= 0) return out;
            uint8_t chunk[256];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) {
                // A read of 0, or EIO, means the simulator's side of the pseudo-terminal has
                // closed. Any other failure, such as EAGAIN, sets hungUp to false and returns.
                if (hungUp) *hungUp = n == 0 || errno == EIO;
                return out;
            }
            out.insert(out.end(), chunk, chunk + n);
        }
    }

private:
    int fd = -1;
};

} // namespace

// Each request is answered before the next one is sent. Requests lists them whole, CRC included,
// in the order they arrived.
TEST(ModuleSimulator, AnswersRequestsAndRecordsThemInOrder) {
    sim::TModuleSimulator simulator;
    ASSERT_TRUE(simulator.IsValid());
    TClient client(simulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());

    const Bytes identity = WithCrc({0, 3, 0, 0, 0, 0});
    const Bytes write = WithCrc({0, 16, 7, 1, 0xAB});
    client.Write(identity);
    EXPECT_EQ(client.Read(1000ms, 20ms), (Bytes{0x00, 0x03, 0x00, 0x00, 0x05, 0x05, 0x48, 0x87}));
    client.Write(write);
    EXPECT_EQ(client.Read(1000ms, 20ms), sim::TModuleModel::Frame(16, 7, 0, Bytes{}));
    EXPECT_EQ(simulator.Model().Item(7, 1, 0, 0), Bytes{0xAB});

    EXPECT_EQ(simulator.Requests(), (std::vector<Bytes>{identity, write}));
    simulator.ClearRequests();
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// Stray bytes in front, then the frame split over two writes, still give one recorded request and
// its 20-byte expansion reply.
TEST(ModuleSimulator, FindsARequestSplitAcrossWritesAfterStrayBytes) {
    sim::TModuleSimulator simulator;
    TClient client(simulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());

    const Bytes request = WithCrc({0, 3, 68, 0, 0, 0});
    client.Write({0x13, 0x00, 0x77});
    client.Write(Bytes(request.begin(), request.begin() + 3));
    client.Write(Bytes(request.begin() + 3, request.end()));
    const Bytes reply = client.Read(1000ms, 20ms);
    ASSERT_EQ(reply.size(), 20u);
    EXPECT_EQ(reply[16], 5);
    EXPECT_EQ(simulator.Requests(), std::vector<Bytes>{request});
}

// Five bytes followed by silence get no answer. The full request sent afterwards is the only one
// recorded, so the fragment was dropped rather than joined onto it.
TEST(ModuleSimulator, FragmentFollowedBySilenceIsDropped) {
    sim::TModuleSimulator simulator;
    TClient client(simulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());

    const Bytes request = WithCrc({0, 3, 0, 0, 0, 0});
    client.Write(Bytes(request.begin(), request.begin() + 5));
    EXPECT_TRUE(client.Read(50ms, 20ms).empty());
    client.Write(request);
    EXPECT_EQ(client.Read(1000ms, 20ms).size(), 8u);
    EXPECT_EQ(simulator.Requests(), std::vector<Bytes>{request});
}

// At 19200 baud, with the reply sent in 4-byte bursts 3 ms apart, the 100 ms quiet window lets the
// paced reply arrive as one read of all 20 bytes.
TEST(ModuleSimulator, PacedAndBurstRepliesArriveWhole) {
    sim::TModuleSimulator simulator;
    TClient client(simulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());
    const Bytes request = WithCrc({0, 3, 68, 0, 0, 0});

    simulator.SetBaudRate(19200);
    simulator.AddFault(sim::TFault::Bursts(4, 3, 1));
    client.Write(request);
    const Bytes reply = client.Read(1000ms, 100ms);
    ASSERT_EQ(reply.size(), 20u);
    EXPECT_EQ(reply[16], 5);
}

TEST(ModuleSimulator, HangUpClosesTheLine) {
    sim::TModuleSimulator simulator;
    TClient client(simulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());

    simulator.AddFault(sim::TFault::HangUp());
    client.Write(WithCrc({0, 3, 0, 0, 0, 0}));
    // Waiting for the request ensures the hang-up fault has been reached before the client reads.
    ASSERT_TRUE(simulator.WaitForRequests(1, 1000ms));
    bool hungUp = false;
    EXPECT_TRUE(client.Read(1000ms, 20ms, &hungUp).empty());
    EXPECT_TRUE(hungUp);
    EXPECT_TRUE(simulator.HungUp());
    // Stopping a simulator whose line is gone still ends its thread.
    simulator.Stop();
}
