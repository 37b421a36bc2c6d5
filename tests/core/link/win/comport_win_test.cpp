// The Windows TComPort (overlapped I/O) on COM ports that Wine maps to pseudo-terminals: the
// Linux simulator on $KVT_TEST_COM, the scripted line peer (line_peer.py) on $KVT_TEST_PEER_COM,
// whose log of the bytes it received is $KVT_TEST_PEER_LOG. scripts/windows-test.sh sets them.
// Parity stays off: the kernel here refuses even parity on a pseudo-terminal through the plain
// termios call Wine makes.

#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "core/link/PortList.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

namespace {

// Wine's COM ports are shared among openers; a Windows serial driver refuses a second one.
bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

using Clock = std::chrono::steady_clock;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int Exchange(TComPort& port, const std::string& request) {
    port.Reset();
    return port.StartWrite(int(request.size()), reinterpret_cast<const uint8_t*>(request.data()));
}

std::string Reply(const TComPort& port) {
    return std::string(reinterpret_cast<const char*>(port.rxBuffer), size_t(port.rxCount.load()));
}

class WinComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim = Env("KVT_TEST_COM");
        peer = Env("KVT_TEST_PEER_COM");
        if (sim.empty() || peer.empty()) GTEST_SKIP() << "no mapped COM ports (windows-test.sh)";
    }

    void OpenPeer(int breakTimeout, int readTimeout = 3000) {
        ASSERT_EQ(port.SetSettings("com name=" + peer +
                                   " baud=115200 parity=0 btime=" + std::to_string(breakTimeout) +
                                   " rtime=" + std::to_string(readTimeout)),
                  TPortResult::PortOk);
        ASSERT_EQ(port.Open(), TPortResult::PortOk);
    }

    std::string sim;
    std::string peer;
    TComPort port;
};

TEST_F(WinComPortTest, ReadsTheIdentityFromTheSimulatorWithFrameEndOnAndOff) {
    for (bool frameEnd : {false, true}) {
        SCOPED_TRACE(frameEnd ? "frame end" : "break timeout");
        TComPort module;
        module.SetFrameEnd(frameEnd);
        ASSERT_EQ(
            module.SetSettings("com name=" + sim + " baud=115200 parity=0 btime=100 rtime=3000"),
            TPortResult::PortOk);
        ASSERT_EQ(module.Open(), TPortResult::PortOk);
        TLinkContext link;
        link.port = &module;
        link.repeatCount = 1;
        uint8_t code[2] = {};
        EXPECT_EQ(ReadF3(link, 0, 0, 0, 0, 2, code), 0);
        EXPECT_EQ(code[0], 5);
        EXPECT_EQ(code[1], 5);
    }
}

TEST_F(WinComPortTest, BurstsCloserThanTheBreakTimeoutAreOneReply) {
    OpenPeer(600);
    ASSERT_EQ(Exchange(port, "B3,50,4\n"), 8);
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Reply(port), "aaabbbb");
}

TEST_F(WinComPortTest, TheBreakTimeoutCountsFromTheLastByte) {
    // Bursts 1.5 s apart with a 600 ms break timeout: the first alone is the reply.
    OpenPeer(600);
    ASSERT_EQ(Exchange(port, "B3,1500,4\n"), 10);
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Reply(port), "aaa");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the late burst goes by
    // Four bursts 250 ms apart, 750 ms from first to last, with the same break timeout:
    // counted from the first byte, the timeout would have cut the reply short.
    ASSERT_EQ(Exchange(port, "B2,250,2,250,2,250,2\n"), 21);
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Reply(port), "aabbccdd");
}

TEST_F(WinComPortTest, ASilentLineTimesOutAndAWriteStillSucceeds) {
    OpenPeer(50, 300);
    EXPECT_EQ(port.Write(2, reinterpret_cast<const uint8_t*>("S\n")), 2);
    EXPECT_EQ(port.WaitReply(nullptr), TPortResult::PortTimeout);
    EXPECT_EQ(port.TakeReply(nullptr), TPortResult::ReplyIncomplete);
    // The port still works after the silent exchange.
    ASSERT_EQ(port.SetSettings("com rtime=3000"), TPortResult::PortOk);
    ASSERT_EQ(Exchange(port, "Eok\n"), 4);
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Reply(port), "ok");
}

TEST_F(WinComPortTest, AChunkThatWouldFillTheBufferEndsTheReply) {
    ASSERT_EQ(port.SetSettings("com name=" + peer + " parity=0 rbsz=8 btime=200 rtime=3000"),
              TPortResult::PortOk);
    ASSERT_EQ(port.Open(), TPortResult::PortOk);
    ASSERT_EQ(Exchange(port, "B7\n"), 3);
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Reply(port), "aaaaaaa"); // size - 1 stored whole
    // A chunk of 10 does not fit 8 bytes: the reply ends empty, which WaitReply reports as a
    // timeout while TakeReply sees it complete.
    ASSERT_EQ(Exchange(port, "Eabcdefghij\n"), 12);
    EXPECT_EQ(port.WaitReply(nullptr), TPortResult::PortTimeout);
    EXPECT_EQ(port.TakeReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(port.rxCount.load(), 0);
}

TEST_F(WinComPortTest, ThePacketLinkRepeatsARequestTheLineLeavesUnanswered) {
    const QString log = QString::fromStdString(Env("KVT_TEST_PEER_LOG"));
    if (log.isEmpty()) GTEST_SKIP() << "no peer log";
    OpenPeer(30, 200);
    QFile::remove(log);
    TLinkContext link;
    link.port = &port;
    link.repeatCount = 3;
    uint8_t data[2] = {};
    EXPECT_NE(ReadF3(link, 0, 0, 0, 0, 2, data), 0);
    // The peer answers no frame: it received the same request three times over.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sent = file.readAll();
    ASSERT_EQ(sent.size() % 3, 0) << sent.toHex().toStdString();
    ASSERT_GT(sent.size(), 0);
    const QByteArray one = sent.left(sent.size() / 3);
    EXPECT_EQ(sent, one + one + one);
}

TEST_F(WinComPortTest, AMissingPortIsNotOpened) {
    TComPort missing;
    ASSERT_EQ(missing.SetSettings("com name=COM199"), TPortResult::PortOk);
    EXPECT_EQ(missing.Open(), TPortResult::PortCreateFailed);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.rxBuffer, nullptr);
    EXPECT_EQ(missing.OpenFailure().error, ENOENT);
}

TEST_F(WinComPortTest, ASecondOpenOfAPortInUseIsRefused) {
    if (UnderWine()) GTEST_SKIP() << "Wine shares COM ports";
    OpenPeer(50);
    TComPort second;
    ASSERT_EQ(second.SetSettings("com name=" + peer), TPortResult::PortOk);
    EXPECT_EQ(second.Open(), TPortResult::PortCreateFailed) << "the port is not shared";
    EXPECT_EQ(second.OpenFailure().error, EBUSY);
    EXPECT_FALSE(second.IsOpen());
}

TEST_F(WinComPortTest, MappedPortsAreListedByTheirComNames) {
    QStringList names;
    for (const TPortEntry& entry : AvailablePorts())
        names << entry.name;
    EXPECT_TRUE(names.contains(QString::fromStdString(sim))) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QString::fromStdString(peer))) << names.join(' ').toStdString();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
