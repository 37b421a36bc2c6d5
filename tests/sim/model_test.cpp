// The module model, the reply faults and the request framing, without a line.

#include "core/link/PacketLink.h"
#include "sim/Faults.h"
#include "sim/ModuleModel.h"
#include "sim/RequestFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::TAccess;
using sim::TFault;
using sim::TModuleModel;
using Bytes = std::vector<uint8_t>;

namespace {

// A request frame: the bytes with their CRC appended, high byte first.
Bytes WithCrc(Bytes body) {
    // Crc16 runs over the whole body and its two bytes are appended in the order it returns them;
    // CrcValid below compares them in that same order.
    const auto crc = Crc16(body.data(), static_cast<int>(body.size()));
    body.insert(body.end(), crc.begin(), crc.end());
    return body;
}

// Compares a frame's last two bytes with the CRC of everything before them. Frames shorter than
// four bytes fail, so an empty reply (no answer) counts as invalid.
bool CrcValid(const Bytes& frame) {
    if (frame.size() < 4) return false;
    const auto crc = Crc16(frame.data(), static_cast<int>(frame.size()) - 2);
    return frame[frame.size() - 2] == crc[0] && frame[frame.size() - 1] == crc[1];
}

// Address 0, CmdLogin, a zero byte 2, then the password kind (0 main, 1 alternative in the cases
// below) and the password text with no terminator.
Bytes Login(uint8_t kind, const std::string& password) {
    Bytes body{0, CmdLogin, 0, kind};
    body.insert(body.end(), password.begin(), password.end());
    return WithCrc(body);
}

} // namespace

// Function 3 on item 0 gives the eight-byte identity. Item 68 gives a 20-byte reply with status 0
// at byte 3 and, by default, 5 at data offset 12.
TEST(ModuleModel, AnswersTheIdentityOfAnNbIotModule) {
    TModuleModel model;
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 0, 0, 0, 0})),
              (Bytes{0x00, 0x03, 0x00, 0x00, 0x05, 0x05, 0x48, 0x87}));

    const Bytes expansion = model.Answer(WithCrc({0, 3, 68, 0, 0, 0}));
    // Four leading bytes (byte 0, function, echoed byte 2, status) and two CRC bytes around
    // fourteen data bytes.
    ASSERT_EQ(expansion.size(), 14u + 6u);
    EXPECT_EQ(expansion[3], 0);
    EXPECT_EQ(expansion[4 + 12], 5);
    EXPECT_TRUE(CrcValid(expansion));
}

// SetDeviceCode's second argument shows up at identity byte 5, and the expansion code shows up at
// byte 16 of the item 68 reply.
TEST(ModuleModel, DeviceCodeCanBeChanged) {
    TModuleModel model;
    model.SetDeviceCode(5, 4);
    model.SetExpansionCode(7);
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 0, 0, 0, 0}))[5], 4);
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 68, 0, 0, 0}))[16], 7);
}

// SetItem takes the four request bytes that follow the function, then the data, then the function.
// A reply needs all five to match, and it echoes only the first of the four.
TEST(ModuleModel, ItemsAreAddressedByFunctionAndAllFourSelectors) {
    TModuleModel model;
    model.SetItem(42, 255, 1, 2, {1, 2, 3}, 4);

    const Bytes f4 = model.Answer(WithCrc({0, 4, 42, 255, 1, 2}));
    EXPECT_EQ(f4, TModuleModel::Frame(4, 42, 0, Bytes{1, 2, 3}));
    // Same selectors through function 3, or another U: not there.
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 42, 255, 1, 2}))[3],
              TModuleModel::kParameterNotAvailable);
    EXPECT_EQ(model.Answer(WithCrc({0, 4, 42, 255, 1, 3}))[3],
              TModuleModel::kParameterNotAvailable);
    // A refused read carries no data, only the six framing bytes with kParameterNotAvailable as
    // its status.
    EXPECT_EQ(model.Answer(WithCrc({0, 4, 42, 255, 1, 3})).size(), 6u);
}

// Function 16 stores the bytes after byte 3 under parameter 20 with selector 3 and the other two
// selectors at 0. A function 3 read with zero selectors returns them, and the write's own reply
// has no data.
TEST(ModuleModel, WriteIsReadBackWithTheSameParameterAndOffset) {
    TModuleModel model;
    EXPECT_EQ(model.Answer(WithCrc({0, 16, 20, 3, 9, 8, 7})),
              TModuleModel::Frame(16, 20, 0, Bytes{}));
    EXPECT_EQ(model.Item(20, 3, 0, 0), (Bytes{9, 8, 7}));
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 20, 3, 0, 0})),
              TModuleModel::Frame(3, 20, 0, Bytes{9, 8, 7}));

    // A bare write stores an empty item.
    model.Answer(WithCrc({0, 16, 20, 3}));
    EXPECT_EQ(model.Item(20, 3, 0, 0), Bytes{});
}

// Each case builds a fresh model, so access starts at None. Status 0 grants the kind's access and
// 3 refuses it. A kind other than 0 or 1 is refused even with the right password.
TEST(ModuleModel, LoginChecksThePasswordOfItsKind) {
    struct Case {
        const char* name;
        uint8_t kind;
        std::string password;
        uint8_t status;
        TAccess access;
    };
    const Case cases[] = {
        {"main", 0, "58326147", 0, TAccess::Main},
        {"alternative", 1, "58326147", 0, TAccess::Alternative},
        {"wrong main", 0, "58326148", 3, TAccess::None},
        {"wrong alternative", 1, "00000000", 3, TAccess::None},
        {"unknown kind", 2, "58326147", 3, TAccess::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TModuleModel model;
        const Bytes reply = model.Answer(Login(c.kind, c.password));
        // The login reply echoes 0 and carries only the status, with no data.
        EXPECT_EQ(reply, TModuleModel::Frame(CmdLogin, 0, c.status, Bytes{}));
        EXPECT_EQ(model.Access(), c.access);
    }
}

// Passwords are eight characters long: "abc" is padded with five spaces and the ten-digit text is
// cut to its first eight. After the change the default password no longer logs in.
TEST(ModuleModel, ChangedPasswordsArePaddedAndLogoutEndsAccess) {
    TModuleModel model;
    model.SetMainPassword("abc");
    model.SetAltPassword("0123456789");
    EXPECT_EQ(model.MainPassword(), "abc     ");
    EXPECT_EQ(model.AltPassword(), "01234567");

    EXPECT_EQ(model.Answer(Login(0, "58326147"))[3], 3);
    EXPECT_EQ(model.Answer(Login(0, "abc     "))[3], 0);
    EXPECT_EQ(model.Access(), TAccess::Main);
    // A refused login leaves the granted access alone.
    EXPECT_EQ(model.Answer(Login(1, "abc     "))[3], 3);
    EXPECT_EQ(model.Access(), TAccess::Main);

    // A hand-written function 0x20 request is answered with the same six bytes, and any access
    // granted before is dropped.
    EXPECT_EQ(model.Answer(Bytes{0x00, 0x20, 0x00, 0x00, 0xEE, 0x01}),
              (Bytes{0x00, 0x20, 0x00, 0x00, 0xEE, 0x01}));
    EXPECT_EQ(model.Access(), TAccess::None);
}

// Function 30 records request byte 2 as a cleared archive, in the order the requests arrive. The
// first request is written out by hand (0x1E is 30, 0x2A is 42) and the second is built with
// WithCrc.
TEST(ModuleModel, ClearCommandRecordsTheArchive) {
    TModuleModel model;
    EXPECT_EQ(model.Answer(Bytes{0x00, 0x1E, 0x2A, 0xBF, 0xF9})[3], 0);
    EXPECT_EQ(model.Answer(WithCrc({0, 30, 49}))[3], 0);
    EXPECT_EQ(model.ClearedArchives(), (Bytes{42, 49}));
}

// With only byte 0 and the function, request byte 2 is the CRC's first byte. The model still
// echoes it and answers kArgumentNotAvailable in six bytes.
TEST(ModuleModel, EchoesByteTwoEvenWhenItIsTheCrc) {
    TModuleModel model;
    const Bytes request = WithCrc({0, 30}); // a command without arguments
    const Bytes reply = model.Answer(request);
    ASSERT_EQ(reply.size(), 6u);
    EXPECT_EQ(reply[2], request[2]);
    EXPECT_EQ(reply[3], TModuleModel::kArgumentNotAvailable);
}

// Function 104 starts with no handler. Once SetHandler installs one, the model frames that
// handler's answer itself.
TEST(ModuleModel, UnknownFunctionIsNotAvailableAndHandlersCanBeAdded) {
    TModuleModel model;
    EXPECT_EQ(model.Answer(WithCrc({0, 104, 1, 2}))[3], TModuleModel::kFunctionNotAvailable);

    // The span handed to the handler stops before the CRC, so from index 2 on it holds only 1 and
    // 2, which is what Item then returns.
    model.SetHandler(104, [](TModuleModel& m, std::span<const uint8_t> request) {
        m.SetItem(1, 0, 0, 0, Bytes(request.begin() + 2, request.end()));
        // The model puts this status and data into the frame and echoes request byte 2 (here 1).
        return sim::TAnswer{0, {0xAA}, false};
    });
    EXPECT_EQ(model.Answer(WithCrc({0, 104, 1, 2})), TModuleModel::Frame(104, 1, 0, Bytes{0xAA}));
    EXPECT_EQ(model.Item(1, 0, 0, 0), (Bytes{1, 2}));

    // A TAnswer whose third field is true makes the model send nothing.
    model.SetHandler(104, [](TModuleModel&, std::span<const uint8_t>) {
        return sim::TAnswer{0, {}, true};
    });
    EXPECT_TRUE(model.Answer(WithCrc({0, 104, 1, 2})).empty());
}

// Each fault is applied alone to the identity reply. Faults that rebuild the frame keep a valid
// CRC, while swap, truncate, noise and replace leave it invalid.
TEST(ReplyFaults, EachFaultChangesTheReplyAsNamed) {
    const Bytes good = TModuleModel::Frame(3, 0, 0, Bytes{5, 5}); // 00 03 00 00 05 05 48 87
    struct Case {
        const char* name;
        TFault fault;
        Bytes expected; // empty: no answer
        bool crcValid;
    };
    const Case cases[] = {
        {"no answer", TFault::NoAnswer(), {}, false},
        {"status", TFault::WithStatus(4), TModuleModel::Frame(3, 0, 4, Bytes{}), true},
        {"error bit", TFault::ErrorBit(), TModuleModel::Frame(0x83, 0, 0, Bytes{5, 5}), true},
        {"wrong address", TFault::WrongAddress(), {}, true},
        {"wrong function", TFault::WrongFunction(), TModuleModel::Frame(2, 0, 0, Bytes{5, 5}),
         true},
        {"wrong echo", TFault::WrongEcho(), TModuleModel::Frame(3, 0xFF, 0, Bytes{5, 5}), true},
        {"swapped crc", TFault::SwapCrc(), {0x00, 0x03, 0x00, 0x00, 0x05, 0x05, 0x87, 0x48}, false},
        {"truncated", TFault::Truncate(5), {0x00, 0x03, 0x00, 0x00, 0x05}, false},
        {"noise",
         TFault::Noise({0xFF, 0x7E}),
         {0xFF, 0x7E, 0x00, 0x03, 0x00, 0x00, 0x05, 0x05, 0x48, 0x87},
         false},
        {"replaced", TFault::Replace({1, 2, 3}), {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::TReplyPlan plan = sim::ApplyFaults({c.fault}, good);
        EXPECT_FALSE(plan.hangUp);
        // WrongAddress puts in some non-zero first byte, so the test checks only the length and
        // that byte, together with the still-valid CRC.
        if (c.fault.kind == TFault::Kind::WrongAddress) {
            ASSERT_EQ(plan.bytes.size(), good.size());
            EXPECT_NE(plan.bytes[0], 0);
        } else {
            EXPECT_EQ(plan.bytes, c.expected);
        }
        EXPECT_EQ(CrcValid(plan.bytes), c.crcValid);
    }

    // CorruptCrc keeps the length, but the exact bytes are not fixed, so the test checks only that
    // the CRC fails.
    Bytes corrupted = sim::ApplyFaults({TFault::CorruptCrc()}, good).bytes;
    EXPECT_EQ(corrupted.size(), good.size());
    EXPECT_FALSE(CrcValid(corrupted));

    // Bursts leaves the bytes as they are and only sets the plan's burst size (3) and gap in ms
    // (4) for whatever sends the reply.
    const sim::TReplyPlan bursts = sim::ApplyFaults({TFault::Bursts(3, 4)}, good);
    EXPECT_EQ(bursts.bytes, good);
    EXPECT_EQ(bursts.burstSize, 3);
    EXPECT_EQ(bursts.gapMs, 4);

    EXPECT_TRUE(sim::ApplyFaults({TFault::HangUp()}, good).hangUp);
}

// The last argument counts the replies a fault affects. The first reply gets status 7 with its
// data dropped plus the error bit. The second reply gets only the status, since ErrorBit's single
// use is spent. By the third reply both faults are used up and the set is empty.
TEST(ReplyFaults, FaultsCombineAndWearOffAfterTheirCount) {
    sim::TFaultSet faults;
    const Bytes good = TModuleModel::Frame(3, 0, 0, Bytes{5, 5});
    const Bytes request = WithCrc({0, 3, 0, 0, 0, 0});
    faults.Add(TFault::WithStatus(7, 2));
    faults.Add(TFault::ErrorBit(1));

    EXPECT_EQ(faults.Apply(request, good).bytes, TModuleModel::Frame(0x83, 0, 7, Bytes{}));
    EXPECT_EQ(faults.Apply(request, good).bytes, TModuleModel::Frame(3, 0, 7, Bytes{}));
    EXPECT_EQ(faults.Apply(request, good).bytes, good);
    EXPECT_TRUE(faults.Empty());

    // A NoAnswer added without a count still holds after five replies, and Clear removes it.
    faults.Add(TFault::NoAnswer());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(faults.Apply(request, good).bytes.empty());
    faults.Clear();
    EXPECT_EQ(faults.Apply(request, good).bytes, good);
}

// A fault for one kind of request: the serial number's read (function 3, item 18) loses its
// replies, every other reply goes out whole and does not wear the fault off.
TEST(ReplyFaults, AFaultForOneRequestLeavesTheOthersAlone) {
    sim::TFaultSet faults;
    faults.Add(TFault::NoAnswer(2).For(3, 18));
    const Bytes serialRead = WithCrc({0, 3, 18, 0, 0, 0});
    const Bytes versionRead = WithCrc({0, 3, 69, 0, 0, 0});
    const Bytes serialReply = TModuleModel::Frame(3, 18, 0, Bytes{'1', '0'});
    const Bytes versionReply = TModuleModel::Frame(3, 69, 0, Bytes{'1'});

    EXPECT_EQ(faults.Apply(versionRead, versionReply).bytes, versionReply);
    EXPECT_TRUE(faults.Apply(serialRead, serialReply).bytes.empty());
    EXPECT_EQ(faults.Apply(versionRead, versionReply).bytes, versionReply);
    EXPECT_TRUE(faults.Apply(serialRead, serialReply).bytes.empty());
    // The third serial read goes out whole because the fault's two counted replies are spent.
    EXPECT_EQ(faults.Apply(serialRead, serialReply).bytes, serialReply);
    EXPECT_TRUE(faults.Empty());
}

// FindRequest returns the offset where the first complete frame with a matching CRC starts, or
// nullopt while there is none.
TEST(RequestFramer, FindsTheFrameByItsCrc) {
    const Bytes read = WithCrc({0, 3, 0, 0, 0, 0});
    EXPECT_EQ(sim::FindRequest(read), 0u);
    // Not yet complete.
    EXPECT_EQ(sim::FindRequest(Bytes(read.begin(), read.end() - 1)), std::nullopt);
    EXPECT_EQ(sim::FindRequest(Bytes{0, 3, 0}), std::nullopt);

    // Stray bytes before the frame, one of them a zero, are skipped.
    Bytes noisy{0x55, 0x00, 0x13};
    noisy.insert(noisy.end(), read.begin(), read.end());
    // Three stray bytes come first, so the frame starts at offset 3.
    EXPECT_EQ(sim::FindRequest(noisy), 3u);

    // A write is as long as its data.
    Bytes body{0, 16, 20, 0};
    // The cast wraps past 255, so the data runs 0 to 255 and then 0 to 43, and the framer has to
    // take function 16's length from the data rather than from a fixed size.
    for (int i = 0; i < 300; ++i)
        body.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(sim::FindRequest(WithCrc(body)), 0u);
}
