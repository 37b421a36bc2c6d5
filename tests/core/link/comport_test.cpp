// TComPort against the simulator's pseudo-terminal: settings string, line settings on the real
// device, exchanges, end-of-reply rule, buffer edges, open/close and a hung-up line.

#include "core/link/ComPort.h"
#include "sim/SimLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// The exact text GetSettings gives for a new port. Comparisons below are whole-string, so key
// order and single spaces matter, and WithValues depends on each key following a space.
const char* const kNewPortSettings =
    "com name=COM1 data=8 parity=2 stop=0 baud=2400 rbsz=256 wbsz=256 dtrc=1 rtsc=1 dsrf=0 "
    "ctsf=0 ritime=0 rtimem=0 rtimec=0 wtimem=0 wtimec=0 wtime=2000 rtime=2000 btime=50";

// A failing GetSettings is recorded without stopping the test, and whatever was written to s is
// still returned.
std::string Settings(const TComPort& port) {
    std::string s;
    EXPECT_EQ(port.GetSettings(&s), TPortResult::PortOk);
    return s;
}

// The settings string with the value of each given key replaced.
std::string WithValues(std::string s, const std::vector<std::pair<std::string, std::string>>& kv) {
    // The marker includes the leading space, so a key only matches as a whole name, never the tail
    // of a longer one. The value runs to the next space or the end of the string. Example: "com
    // baud=2400 rbsz=256" with {"baud","9600"} becomes "com baud=9600 rbsz=256". A missing key
    // fails the test and is skipped.
    for (const auto& [key, value] : kv) {
        const std::string marker = " " + key + "=";
        const size_t at = s.find(marker);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no key " << key;
            continue;
        }
        const size_t from = at + marker.size();
        const size_t to = s.find(' ', from);
        s.replace(from, (to == std::string::npos ? s.size() : to) - from, value);
    }
    return s;
}

// Byte i is first + 7*i wrapped to 8 bits, so with first 1 the bytes are 1, 8, 15, 22 and so on.
// Because 7 is odd, the first 256 bytes are all different.
Bytes Pattern(int n, uint8_t first = 1) {
    Bytes b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i * 7);
    return b;
}

// Polls every millisecond. The condition is checked before the deadline, so it still passes if it
// becomes true right at the limit.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Bytes Received(const TComPort& port) {
    // The count is read once, so the copy matches a single moment, and a negative count gives an
    // empty result.
    const int32_t n = port.rxCount.load();
    return Bytes(port.rxBuffer, port.rxBuffer + (n > 0 ? n : 0));
}

// Reads everything the program has sent until the line has been quiet for a while.
Bytes ReadAll(sim::TSimLine& line) {
    Bytes all;
    for (;;) {
        // The loop ends at the first read that returns nothing.
        Bytes part = line.ReadAvailable(300ms, 50ms);
        if (part.empty()) return all;
        all.insert(all.end(), part.begin(), part.end());
    }
}

class ComPortTest : public ::testing::Test {
protected:
    // Every fixture test needs the pseudo-terminal, so a missing one stops the test here.
    void SetUp() override { ASSERT_TRUE(line.IsValid()); }

    std::string BaseSettings() const {
        // Short break, read and write timeouts keep the waiting tests fast. Extra settings are
        // appended to this, so they must start with a space.
        return "com name=" + line.DevicePath() + " btime=20 rtime=300 wtime=300";
    }
    TPortResult OpenPort(TComPort& p, const std::string& extra = "") {
        // Settings are applied before Open, so the port opens with them.
        EXPECT_EQ(p.SetSettings(BaseSettings() + extra), TPortResult::PortOk);
        return p.Open();
    }

    sim::TSimLine line;
    TComPort port;
};

// A port that has never been opened has no buffers, and its timeouts read back as the defaults in
// kNewPortSettings.
TEST(ComPortSettings, NewPortReportsTheDefaults) {
    TComPort port;
    EXPECT_EQ(Settings(port), kNewPortSettings);
    EXPECT_EQ(port.GetSettings(nullptr), TPortResult::PortNotOpen);
    EXPECT_EQ(port.GetReadTimeout(), 2000u);
    EXPECT_EQ(port.GetWriteTimeout(), 2000u);
    EXPECT_EQ(port.GetBreakTimeout(), 50u);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.rxBuffer, nullptr);
    EXPECT_EQ(port.txBuffer, nullptr);
}

TEST_F(ComPortTest, SettingsStringTable) {
    // Each case gives the expected result code and only the keys that must change. Every other key
    // has to read back as it was before.
    struct Case {
        const char* input;
        bool open; // applied to a port open on the simulator line
        int result;
        std::vector<std::pair<std::string, std::string>> changed;
    };
    // -1 rejects any string that does not begin with the exact word "com": that covers "com=1",
    // "COM" and empty or blank input. Empty or missing values give 0, while a numeric name, "abc"
    // and unknown keys change nothing. The last duplicate wins. Oversized data, parity and stop
    // keep only their low byte: 263 = 256+7 gives 7, 257 gives 1, and 514 gives 2. A tab between
    // pairs leaves both unchanged. 4294967296 leaves rbsz unchanged while wbsz keeps -5. On an
    // open port the name is never changed.
    const std::vector<Case> cases = {
        {"com", false, 0, {}},
        {"com name=COM7 baud=9600", false, 0, {{"name", "COM7"}, {"baud", "9600"}}},
        {"name=COM7 baud=9600", false, -1, {}},
        {"com=1 baud=9600", false, -1, {}},
        {"COM baud=9600", false, -1, {}},
        {"", false, -1, {}},
        {" \t\r\n", false, -1, {}},
        {"com baud=", false, 0, {{"baud", "0"}}},
        {"com baud", false, 0, {{"baud", "0"}}},
        {"com name=123", false, 0, {}},
        {"com name=", false, 0, {}},
        {"com rbsz=abc", false, 0, {}},
        {"com foo=1", false, 0, {}},
        {"com baud=9600 baud=19200", false, 0, {{"baud", "19200"}}},
        {"com data=263 parity=257 stop=514",
         false,
         0,
         {{"data", "7"}, {"parity", "1"}, {"stop", "2"}}},
        {" \t com  parity=0\r\n", false, 0, {{"parity", "0"}}},
        {"com baud=9600\tparity=0", false, 0, {}},
        {"com baud=+4800 rbsz=4294967296 wbsz=-5", false, 0, {{"baud", "4800"}, {"wbsz", "-5"}}},
        {"com rbsz=1024 wbsz=512 dtrc=0 rtsc=2 dsrf=1 ctsf=1 ritime=1 rtimem=2 rtimec=3 wtimem=4 "
         "wtimec=5 wtime=100 rtime=300 btime=20",
         false,
         0,
         {{"rbsz", "1024"},
          {"wbsz", "512"},
          {"dtrc", "0"},
          {"rtsc", "2"},
          {"dsrf", "1"},
          {"ctsf", "1"},
          {"ritime", "1"},
          {"rtimem", "2"},
          {"rtimec", "3"},
          {"wtimem", "4"},
          {"wtimec", "5"},
          {"wtime", "100"},
          {"rtime", "300"},
          {"btime", "20"}}},
        {"com name=COM9", true, 0, {}},
        {"com name=COM9 btime=30 ritime=7", true, 0, {{"btime", "30"}, {"ritime", "7"}}},
        {"name=COM9 btime=30", true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("settings \"") + c.input + "\"");
        // A fresh port for each case keeps settings from leaking between cases.
        TComPort p;
        if (c.open) {
            ASSERT_EQ(OpenPort(p), TPortResult::PortOk);
        }
        const std::string before = Settings(p);
        EXPECT_EQ(int(p.SetSettings(c.input)), c.result);
        EXPECT_EQ(Settings(p), WithValues(before, c.changed));
        // SetSettings never opens or closes the port, whether it succeeds or fails.
        EXPECT_EQ(p.IsOpen(), c.open);
    }
}

// Line settings land on the real device: read back through a second descriptor on the line. A
// pseudo-terminal forces 8 data bits and clears the parity enable bit itself, so the data size
// and PARENB are outside what can be seen here; odd/mark/space, stop bits, CTS flow and the input
// flags are kept.
TEST_F(ComPortTest, LineSettingsOnTheDevice) {
    struct Case {
        const char* input;
        int result;
        // Both masks apply only to cases that succeed.
        tcflag_t set;   // c_cflag bits that must be on
        tcflag_t clear; // c_cflag bits that must be off
    };
    // -4 means the open line refused the combination. Stop=1 is accepted only with data=5, where
    // it sets CSTOPB. Parity 1 is odd, 3 is CMSPAR|PARODD, 4 is CMSPAR alone, and 0 and the
    // default 2 set neither. rtsc=2 needs ctsf=1, and an empty baud (0) fails while 12345 is
    // accepted.
    const std::vector<Case> cases = {
        {"com", 0, CREAD | CLOCAL, PARODD | CMSPAR | CSTOPB | CRTSCTS},
        {"com data=7 parity=1 stop=2", 0, PARODD | CSTOPB, CMSPAR},
        {"com parity=3", 0, CMSPAR | PARODD, CSTOPB},
        {"com parity=4", 0, CMSPAR, PARODD},
        {"com parity=0", 0, 0, PARODD | CMSPAR},
        {"com ctsf=1", 0, CRTSCTS, 0},
        {"com rtsc=2 ctsf=1", 0, CRTSCTS, 0},
        {"com data=5 stop=1", 0, CSTOPB, 0},
        {"com dtrc=0 rtsc=0 baud=12345", 0, 0, CSTOPB},
        {"com stop=1", -4, 0, 0},
        {"com data=5 stop=2", -4, 0, 0},
        {"com data=9", -4, 0, 0},
        {"com parity=5", -4, 0, 0},
        {"com stop=3", -4, 0, 0},
        {"com dsrf=1", -4, 0, 0},
        {"com dtrc=2", -4, 0, 0},
        {"com rtsc=2", -4, 0, 0},
        {"com rtsc=3", -4, 0, 0},
        {"com baud=", -4, 0, 0},
    };
    // A separate read-only, non-blocking descriptor without a controlling terminal is kept for all
    // cases, so each port's settings can be read back without going through that port.
    const int watch = ::open(line.DevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(watch, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("settings \"") + c.input + "\"");
        TComPort p;
        // Each case starts from a port opened with the base settings, so the case string is
        // applied to the device directly.
        ASSERT_EQ(OpenPort(p), TPortResult::PortOk);
        EXPECT_EQ(int(p.SetSettings(c.input)), c.result);
        if (c.result != 0) continue;
        termios t{};
        ASSERT_EQ(::tcgetattr(watch, &t), 0);
        EXPECT_EQ(t.c_cflag & c.set, c.set);
        EXPECT_EQ(t.c_cflag & c.clear, 0u);
        // A byte with a parity error arrives as received, never replaced.
        EXPECT_EQ(t.c_iflag & (INPCK | PARMRK | IGNPAR), 0u);
        // Raw: no line editing, echo, signals, translation or software flow control.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        // VMIN and VTIME are zero, so a read returns at once with whatever bytes are there.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
    ::close(watch);
}

TEST_F(ComPortTest, OpenWithSettingsTheLineCannotTakeLeavesNothingBehind) {
    // With the default 8 data bits, stop=1 is only refused when applied to the device, so Open
    // fails with SetStateFailed rather than at parsing.
    EXPECT_EQ(OpenPort(port, " stop=1"), TPortResult::SetStateFailed);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.rxBuffer, nullptr);
    EXPECT_EQ(port.txBuffer, nullptr);
    // The device was let go: the next open with sound settings works.
    EXPECT_EQ(OpenPort(port, " stop=0"), TPortResult::PortOk);
}

TEST_F(ComPortTest, OpenOnAMissingDeviceFailsAndLeavesNothingBehind) {
    // A missing absolute path and a bare name both give ENOENT. /dev/null exists but is not a
    // terminal, so it gives ENOTTY. None of these is a permission failure, so no group is named.
    const std::pair<const char*, int> cases[] = {
        {"/dev/kvt-no-such-port", ENOENT}, {"ttyKvtNoSuchPort", ENOENT}, {"/dev/null", ENOTTY}};
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        TComPort p;
        ASSERT_EQ(p.SetSettings(std::string("com name=") + name), TPortResult::PortOk);
        EXPECT_EQ(p.Open(), TPortResult::PortCreateFailed);
        EXPECT_EQ(p.OpenFailure().error, error);
        EXPECT_TRUE(p.OpenFailure().group.empty());
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(p.rxBuffer, nullptr);
        EXPECT_EQ(p.txBuffer, nullptr);
        EXPECT_EQ(p.RxBufferCapacity(), 0);
        EXPECT_EQ(p.TxBufferCapacity(), 0);
        // A failed open leaves the port as closed as a new one, so Reset still reports
        // PortNotOpen.
        EXPECT_EQ(p.Reset(), TPortResult::PortNotOpen);
    }
}

TEST_F(ComPortTest, SecondPortOnTheSameDeviceIsRefused) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    TComPort other;
    // While the first port holds the device, a second TComPort gets EBUSY.
    EXPECT_EQ(OpenPort(other), TPortResult::PortCreateFailed);
    EXPECT_EQ(other.OpenFailure().error, EBUSY);
    EXPECT_FALSE(other.IsOpen());
    port.Close();
    // After the first port closes, the same port object opens, and its earlier failure is cleared
    // to 0.
    EXPECT_EQ(other.Open(), TPortResult::PortOk);
    EXPECT_EQ(other.OpenFailure().error, 0);
}

// A user outside the device's group. Root passes every permission check, so the open runs in a
// child process under the unprivileged "nobody" user, on the device given the owner, group and
// mode of each case; any other user finds a device it cannot read or write by taking its own
// rights away (the group's too), the closed case alone.
TEST_F(ComPortTest, DeniedDeviceNamesItsGroupOnlyWhenJoiningItHelps) {
    struct stat info {};
    ASSERT_EQ(::stat(line.DevicePath().c_str(), &info), 0);
    const bool root = ::geteuid() == 0;
    const struct group* dialout = ::getgrnam("dialout");
    struct TCase {
        const char* name;
        gid_t gid;
        mode_t mode;
        const char* group; // named in the failure; empty: the device is closed to users
    };
    std::vector<TCase> cases;
    // Root is given "dialout" as the named group only when the group has read and write (0660).
    // Root-owned devices and a write-only group (0620) expect no group and closedToUsers.
    if (root && dialout) cases.push_back({"root:dialout 0660", dialout->gr_gid, 0660, "dialout"});
    if (root) {
        cases.push_back({"root:root 0600", 0, 0600, ""});
        cases.push_back({"root:root 0660", 0, 0660, ""});
        if (dialout) cases.push_back({"root:dialout 0620", dialout->gr_gid, 0620, ""});
    } else {
        cases.push_back({"mode 0", info.st_gid, 0, ""});
    }
    ASSERT_EQ(port.SetSettings(BaseSettings()), TPortResult::PortOk);

    // The child reports its outcome through its exit status, because assertions made in a forked
    // child do not reach the parent's results.
    enum Outcome { Denied = 0, Opened = 1, OtherError = 2, OtherGroup = 3, NoUserChange = 4 };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (root) {
            ASSERT_EQ(::chown(line.DevicePath().c_str(), 0, c.gid), 0);
        }
        ASSERT_EQ(::chmod(line.DevicePath().c_str(), c.mode), 0);
        // The child works on its own copy of the parent's port, which has settings but is not
        // open.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Supplementary groups and the group id are dropped before the user id, because once
            // root is given up the group can no longer be changed.
            if (root &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(NoUserChange);
            if (port.Open() != TPortResult::PortCreateFailed) ::_exit(Opened);
            const TOpenFailure& failure = port.OpenFailure();
            if (failure.error != EACCES) ::_exit(OtherError);
            // A named group must match the case exactly, and closedToUsers must be set exactly
            // when the case expects no group.
            const bool named = failure.group == c.group && failure.closedToUsers == !*c.group;
            ::_exit(named ? Denied : OtherGroup);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Owner and mode are restored before the status is checked, so a failed assertion cannot
        // leave the device changed. 07777 keeps only the permission and special bits of st_mode.
        if (root) ::chown(line.DevicePath().c_str(), info.st_uid, info.st_gid);
        ::chmod(line.DevicePath().c_str(), info.st_mode & 07777);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == NoUserChange) {
            GTEST_SKIP() << "cannot run as another user";
        }
        EXPECT_EQ(WEXITSTATUS(status), Denied);
    }
}

TEST(ComPortClosed, OperationsNeedAnOpenPort) {
    TComPort port;
    // A zero-length break succeeds even on a closed port, while every other call reports that the
    // port is not open.
    uint8_t buf[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.Reset(), TPortResult::PortNotOpen);
    EXPECT_EQ(port.StartWrite(4, buf), -1);
    EXPECT_EQ(port.Write(4, buf), -1);
    EXPECT_EQ(port.WaitReply(buf), TPortResult::PortNotOpen);
    EXPECT_EQ(port.TakeReply(buf), TPortResult::PortNotOpen);
    EXPECT_EQ(port.SendBreak(5), TPortResult::PortNotOpen);
    EXPECT_EQ(port.SendBreak(0), TPortResult::PortOk);
    EXPECT_EQ(port.Close(), TPortResult::PortOk);
}

TEST_F(ComPortTest, ExchangeRequestAndReply) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    // With no rbsz or wbsz in the base settings, the default 256 buffers are made by Open.
    EXPECT_EQ(port.RxBufferCapacity(), 256);
    EXPECT_EQ(port.TxBufferCapacity(), 256);
    const Bytes request = Pattern(8);
    const Bytes reply = Pattern(11, 0x40);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    EXPECT_EQ(port.Write(8, request.data()), 8);
    // Write returns only after the frame has gone out, with txOk set to 1.
    EXPECT_EQ(port.txOk.load(), 1);
    EXPECT_EQ(line.ReadAvailable(1000ms, 20ms), request);
    ASSERT_TRUE(line.WriteRaw(reply));
    uint8_t out[256] = {};
    // WaitReply copies the reply out and also leaves it in rxBuffer, so TakeReply afterwards
    // returns the same bytes again.
    ASSERT_EQ(port.WaitReply(out), TPortResult::PortOk);
    EXPECT_EQ(Bytes(out, out + 11), reply);
    EXPECT_EQ(Received(port), reply);
    uint8_t again[256] = {};
    EXPECT_EQ(port.TakeReply(again), TPortResult::PortOk);
    EXPECT_EQ(Bytes(again, again + 11), reply);

    // The next exchange starts from an empty buffer; a frame built in place is sent as is.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    EXPECT_EQ(port.rxCount.load(), 0);
    EXPECT_EQ(port.replyComplete.load(), 0);
    std::copy(reply.begin(), reply.end(), port.txBuffer);
    // A null source tells Write to send the first 11 bytes already in txBuffer.
    EXPECT_EQ(port.Write(11, nullptr), 11);
    EXPECT_EQ(line.ReadAvailable(1000ms, 20ms), reply);
    EXPECT_EQ(port.SendBreak(5), TPortResult::PortOk);
}

TEST_F(ComPortTest, NoReplyTimesOut) {
    ASSERT_EQ(OpenPort(port, " rtime=100"), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    uint8_t out[4];
    // TakeReply does not wait: with nothing received it returns ReplyIncomplete at once. WaitReply
    // gives PortTimeout after rtime, 100 ms here.
    EXPECT_EQ(port.TakeReply(out), TPortResult::ReplyIncomplete);
    EXPECT_EQ(port.WaitReply(out), TPortResult::PortTimeout);
    EXPECT_EQ(port.replyComplete.load(), 0);
}

TEST_F(ComPortTest, StartWriteLengths) {
    ASSERT_EQ(OpenPort(port, " wbsz=64"), TPortResult::PortOk);
    const Bytes frame = Pattern(65);
    // With wbsz=64, both 65 and -1 are refused with -11. A zero length returns 0 and sends
    // nothing.
    EXPECT_EQ(port.StartWrite(65, frame.data()), -11);
    EXPECT_EQ(port.StartWrite(-1, frame.data()), -11);
    EXPECT_EQ(port.StartWrite(0, frame.data()), 0);
    EXPECT_EQ(port.Write(0, frame.data()), 0);
    EXPECT_EQ(port.txCount.load(), 0);

    // StartWrite returns before sending, and txCount drops to 0 once the 64 bytes, exactly the
    // buffer size, have gone out.
    EXPECT_EQ(port.StartWrite(64, frame.data()), 64);
    ASSERT_TRUE(WaitFor([&] { return port.txCount.load() == 0; }));
    EXPECT_EQ(port.txOk.load(), 1);
    EXPECT_EQ(ReadAll(line), Bytes(frame.begin(), frame.begin() + 64));
}

// A frame far larger than the line's buffers stays stuck while nobody reads the other end.
TEST_F(ComPortTest, BusyWriteTimesOutAndResetGivesItUp) {
    constexpr int kBig = 1 << 20;
    ASSERT_EQ(OpenPort(port, " wbsz=1048576 wtime=100"), TPortResult::PortOk);
    const Bytes big(kBig, 0x55);
    // After wtime (100 ms) Write gives up with -99, leaving the unsent remainder counted in
    // txCount. A new StartWrite while that frame is pending is refused with -10.
    EXPECT_EQ(port.Write(kBig, big.data()), -99);
    EXPECT_NE(port.txCount.load(), 0);
    const uint8_t one = 1;
    EXPECT_EQ(port.StartWrite(1, &one), -10);

    // Reset abandons the stuck frame. ReadAll then drains what had reached the line, so the next
    // read sees only the new three bytes.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    EXPECT_EQ(port.txCount.load(), 0);
    ReadAll(line); // whatever of the big frame had got into the line
    const Bytes frame = {0x11, 0x22, 0x33};
    EXPECT_EQ(port.Write(3, frame.data()), 3);
    EXPECT_EQ(ReadAll(line), frame);
}

TEST_F(ComPortTest, BurstsCloserThanTheBreakTimeoutMakeOneReply) {
    ASSERT_EQ(OpenPort(port, " btime=150"), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes first = Pattern(5, 0x10);
    const Bytes second = Pattern(6, 0x80);
    ASSERT_TRUE(line.WriteRaw(first));
    // The 10 ms gap is well under btime=150, so both bursts are gathered into one 11-byte reply.
    std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(line.WriteRaw(second));
    uint8_t out[32] = {};
    ASSERT_EQ(port.WaitReply(out), TPortResult::PortOk);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Received(port), both);
}

TEST_F(ComPortTest, BurstsFartherApartThanTheBreakTimeoutEndTheReplyAtTheFirst) {
    ASSERT_EQ(OpenPort(port, " btime=20"), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes first = Pattern(5, 0x10);
    ASSERT_TRUE(line.WriteRaw(first));
    uint8_t out[32] = {};
    // The reply ends once the line has been quiet for btime (20 ms), so only the first 5 bytes are
    // in it.
    ASSERT_EQ(port.WaitReply(out), TPortResult::PortOk); // the second burst has not been sent yet
    EXPECT_EQ(port.rxCount.load(), 5);
    EXPECT_EQ(Bytes(out, out + 5), first);

    // Later bytes after a Reset form the next reply.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes second = Pattern(6, 0x80);
    ASSERT_TRUE(line.WriteRaw(second));
    ASSERT_EQ(port.WaitReply(out), TPortResult::PortOk);
    EXPECT_EQ(Received(port), second);
}

TEST_F(ComPortTest, ReceiveBufferEdge) {
    // A long break timeout so that the second chunk below arrives inside the same reply.
    ASSERT_EQ(OpenPort(port, " rbsz=16 btime=200 rtime=1000"), TPortResult::PortOk);

    // size - 1 bytes: stored whole.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    // 15 bytes is the buffer size minus one, the most a reply can store.
    const Bytes fits = Pattern(15);
    ASSERT_TRUE(line.WriteRaw(fits));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), fits);

    // A chunk that would reach the size ends the reply and is not stored.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes head = Pattern(10, 0x20);
    ASSERT_TRUE(line.WriteRaw(head));
    // Waiting until the 10 bytes are stored makes the 6 arrive as a separate chunk. Together they
    // would be 16, the buffer size, so that chunk is dropped and the reply ends at 10.
    ASSERT_TRUE(WaitFor([&] { return port.rxCount.load() == 10; }));
    ASSERT_TRUE(line.WriteRaw(Pattern(6, 0x90)));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), head);
    // The unstored bytes stay queued without keeping the receive thread busy.
    const uint64_t passes = port.ReceiveLoopPasses();
    std::this_thread::sleep_for(100ms);
    // Fewer than 5 passes in 100 ms shows the receive loop is not spinning on the queued bytes.
    EXPECT_LT(port.ReceiveLoopPasses() - passes, 5u);
    EXPECT_EQ(port.rxCount.load(), 10);

    // Reset drops them: the next reply is only what comes after it.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes next = {7, 8, 9};
    ASSERT_TRUE(line.WriteRaw(next));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), next);

    // A first chunk of the full buffer size: the reply ends empty.
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    // A first chunk of 16 bytes fills the whole buffer, so it is dropped. replyComplete is set
    // with rxCount 0, and WaitReply reports that empty reply as PortTimeout.
    ASSERT_TRUE(line.WriteRaw(Pattern(16)));
    EXPECT_EQ(port.WaitReply(nullptr), TPortResult::PortTimeout);
    EXPECT_EQ(port.replyComplete.load(), 1);
    EXPECT_EQ(port.rxCount.load(), 0);
}

TEST_F(ComPortTest, BuffersRecreatedOnAnOpenPort) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    // Settings applied to an open port rebuild both buffers at the new sizes and clear the receive
    // count.
    ASSERT_EQ(port.SetSettings("com rbsz=8 wbsz=4"), TPortResult::PortOk);
    EXPECT_EQ(port.RxBufferCapacity(), 8);
    EXPECT_EQ(port.TxBufferCapacity(), 4);
    EXPECT_EQ(port.rxCount.load(), 0);
    const Bytes frame = {1, 2, 3, 4, 5};
    // The five-byte frame exceeds the new wbsz of 4, so it is refused with -11.
    EXPECT_EQ(port.StartWrite(5, frame.data()), -11);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    EXPECT_EQ(port.Write(4, frame.data()), 4);
    EXPECT_EQ(ReadAll(line), Bytes(frame.begin(), frame.begin() + 4));
    ASSERT_TRUE(line.WriteRaw({9, 8, 7}));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), (Bytes{9, 8, 7}));
}

TEST_F(ComPortTest, OpenOnAnOpenPortOnlyResets) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    ASSERT_TRUE(line.WriteRaw({1, 2, 3}));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    // Open on a port that is already open keeps the same receive buffer and only clears the count
    // and the completion flag.
    uint8_t* buffer = port.rxBuffer;
    EXPECT_EQ(port.Open(), TPortResult::PortOk);
    EXPECT_EQ(port.rxBuffer, buffer);
    EXPECT_EQ(port.rxCount.load(), 0);
    EXPECT_EQ(port.replyComplete.load(), 0);
}

TEST_F(ComPortTest, CloseWhileTheReceiveThreadWaits) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    // The 20 ms sleep lets the receive thread reach its wait, so Close has to wake it from there.
    // A second Close on the closed port also returns PortOk.
    std::this_thread::sleep_for(20ms); // the receive thread is parked in its infinite wait
    EXPECT_EQ(port.Close(), TPortResult::PortOk);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.rxBuffer, nullptr);
    EXPECT_EQ(port.txBuffer, nullptr);
    EXPECT_EQ(port.Close(), TPortResult::PortOk);

    // Closed while bytes keep arriving and a reply is being gathered.
    ASSERT_EQ(port.Open(), TPortResult::PortOk);
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop.load()) {
            line.WriteRaw({0xAA, 0xBB});
            std::this_thread::sleep_for(2ms);
        }
    });
    // Close runs while the feeder is still writing, so it has to stop the receive thread in the
    // middle of gathering a reply.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(port.Close(), TPortResult::PortOk);
    stop.store(true);
    feeder.join();
    EXPECT_EQ(port.rxBuffer, nullptr);

    // The device was released properly: it opens again and works.
    line.Drain();
    ASSERT_EQ(port.Open(), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    ASSERT_TRUE(line.WriteRaw({5, 6}));
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), (Bytes{5, 6}));
}

TEST_F(ComPortTest, HungUpLineEndsByTimeoutNotByFakeData) {
    ASSERT_EQ(OpenPort(port), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const uint64_t passes = port.ReceiveLoopPasses();
    // After the hang-up, WaitReply must still wait the full rtime (300 ms) and store nothing. The
    // pass count shows the receive loop backs off instead of spinning, and a Write on the dead
    // line fails with a negative result.
    line.HangUp();
    uint8_t out[16];
    EXPECT_EQ(port.WaitReply(out), TPortResult::PortTimeout);
    EXPECT_EQ(port.replyComplete.load(), 0);
    EXPECT_EQ(port.rxCount.load(), 0);
    // About 300 ms of a dead line: a few back-off passes, not a spin.
    EXPECT_LT(port.ReceiveLoopPasses() - passes, 30u);
    EXPECT_LT(port.Write(3, out), 0);
    EXPECT_EQ(port.Close(), TPortResult::PortOk);
}

TEST_F(ComPortTest, HangUpInsideAReplyEndsItAfterTheBreakTimeout) {
    ASSERT_EQ(OpenPort(port, " btime=50"), TPortResult::PortOk);
    ASSERT_EQ(port.Reset(), TPortResult::PortOk);
    const Bytes head = {1, 2, 3};
    ASSERT_TRUE(line.WriteRaw(head));
    // The three bytes are stored before the hang-up. The reply then ends after btime (50 ms) and
    // keeps exactly those bytes.
    ASSERT_TRUE(WaitFor([&] { return port.rxCount.load() == 3; }));
    line.HangUp();
    ASSERT_EQ(port.WaitReply(nullptr), TPortResult::PortOk);
    EXPECT_EQ(Received(port), head);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
