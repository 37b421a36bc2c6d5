// Identification and password access through the real port and the simulated module.

#include "core/link/Access.h"
#include "core/link/ComPort.h"
#include "sim/ModuleSimulator.h"
#include "support/FrameBytes.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the login request the tests expect to see sent: bytes 0x00, 31, 0x00, then the kind byte
// (0 for the main password and 1 for the alternative in the tests below), then the password bytes
// unchanged, with WithCrc applied to the whole.
Frame LoginFrame(uint8_t kind, const std::string& password) {
    Frame f{0x00, 31, 0x00, kind};
    f.insert(f.end(), password.begin(), password.end());
    return WithCrc(f);
}

class AccessTest : public ::testing::Test {
protected:
    // Every test talks to the simulated module through a real TComPort opened on the simulator's
    // device, so a failed open stops the test before any exchange is tried.
    void SetUp() override {
        ASSERT_TRUE(simulator.IsValid());
        ASSERT_EQ(port.SetSettings("com name=" + simulator.DevicePath() +
                                   " rbsz=1024 wbsz=1024 rtime=300 btime=10"),
                  TPortResult::PortOk);
        ASSERT_EQ(port.Open(), TPortResult::PortOk);
        link.port = &port;
        // Three repeats are allowed, yet the login test below expects a single request after a
        // timeout.
        link.repeatCount = 3;
        // The prompts recorded in the tests show these texts with a colon added, and with
        // refusedText and a newline in front after a refused typed password.
        access.enterMainText = QStringLiteral("Main");
        access.enterAlternativeText = QStringLiteral("Alternative");
        access.enterMainOrAlternativeText = QStringLiteral("Main or alternative");
        access.refusedText = QStringLiteral("Refused.");
    }

    // Answers the prompts with the given texts in turn; an exhausted list cancels.
    void AnswerPrompts(std::vector<std::string> answers) {
        // The lambda holds its own mutable copy of the answers, so each call consumes the front
        // one. Every prompt text is recorded first, the cancelled one included. promptResult 1
        // hands passwordText back as typed, and 2 on an empty list makes Login return Cancelled.
        access.showPrompt = [this, answers]() mutable {
            prompts.push_back(access.promptText.toStdString());
            if (answers.empty()) {
                access.promptResult = 2;
                return;
            }
            access.promptResult = 1;
            access.passwordText = answers.front();
            answers.erase(answers.begin());
        };
    }

    sim::TModuleSimulator simulator;
    TComPort port;
    TLinkContext link;
    TAccessState access;
    std::vector<std::string> prompts;
};

TEST_F(AccessTest, IdentificationOfAnotherModuleStopsAfterTheFirstRead) {
    // Only a device code mismatch must end identification after one request. With it matching, a
    // wrong expansion code is still DeviceNotFound, and only both matching gives 0.
    simulator.Model().SetDeviceCode(5, 4);
    EXPECT_EQ(IdentifyDevice(link), DeviceNotFound);
    EXPECT_EQ(simulator.RequestCount(), 1u);
    simulator.Model().SetDeviceCode(5, 5);
    simulator.Model().SetExpansionCode(6);
    EXPECT_EQ(IdentifyDevice(link), DeviceNotFound);
    simulator.Model().SetExpansionCode(5);
    EXPECT_EQ(IdentifyDevice(link), 0);
}

TEST_F(AccessTest, ShortIdentificationAnswerIsALengthError) {
    // A one-byte item where the identification answer is read stands in for a truncated reply.
    simulator.Model().SetItem(0, 0, 0, 0, {0x05});
    EXPECT_EQ(IdentifyDevice(link), PacketLengthError);
}

TEST_F(AccessTest, DefaultPasswordIsAcceptedWithoutAPrompt) {
    AnswerPrompts({});
    // The default main password matches the simulator's, so no prompt is shown and exactly one
    // frame is sent.
    EXPECT_EQ(Login(link, access, TryDefaultMain | PromptMain), 0);
    EXPECT_TRUE(prompts.empty());
    ASSERT_EQ(simulator.RequestCount(), 1u);
    EXPECT_EQ(simulator.Requests()[0], LoginFrame(0, "58326147"));
}

TEST_F(AccessTest, AllFourFlagsTryEachTypedPasswordAsMainThenAlternative) {
    simulator.Model().SetMainPassword("11111111");
    simulator.Model().SetAltPassword("22222222");
    AnswerPrompts({"abc", "22222222"});
    // 15 passes all four flags at once. Trace: the default is tried as main then as alternative,
    // and both are refused. "abc" is padded to eight and refused both ways. "22222222" fails as
    // main and succeeds as alternative, giving six frames and two prompts. The first prompt has no
    // refusal prefix even though the defaults were refused.
    EXPECT_EQ(Login(link, access, 15), 0);
    const std::vector<Frame> expected = {LoginFrame(0, "58326147"), LoginFrame(1, "58326147"),
                                         LoginFrame(0, "abc     "), LoginFrame(1, "abc     "),
                                         LoginFrame(0, "22222222"), LoginFrame(1, "22222222")};
    EXPECT_EQ(simulator.Requests(), expected);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "Main or alternative:");
    // The prompt that comes back after a refused password says so.
    EXPECT_EQ(prompts[1], "Refused.\nMain or alternative:");
}

TEST_F(AccessTest, PromptTextsAndPaddingOfTypedPasswords) {
    simulator.Model().SetMainPassword("11111111");
    // With main set to 11111111, the empty answer is sent as eight spaces and the 12-character
    // answer is cut to "12345678". Both are refused. The list then runs out, so the third prompt
    // cancels and no third frame is sent.
    AnswerPrompts({"", "123456789012"});
    EXPECT_EQ(Login(link, access, PromptMain), Cancelled); // third prompt cancelled
    const std::vector<Frame> expected = {LoginFrame(0, "        "), LoginFrame(0, "12345678")};
    EXPECT_EQ(simulator.Requests(), expected);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], "Main:");
    EXPECT_EQ(prompts[1], "Refused.\nMain:");
    EXPECT_EQ(prompts[2], "Refused.\nMain:");

    prompts.clear();
    AnswerPrompts({});
    // The default alternative is accepted without prompting. Once the simulator's alternative
    // changes, the default is refused and one prompt is shown with no refusal prefix. The empty
    // answer list then cancels it.
    EXPECT_EQ(Login(link, access, TryDefaultAlt | PromptAlt), 0); // default alternative
    simulator.Model().SetAltPassword("99999999");
    EXPECT_EQ(Login(link, access, TryDefaultAlt | PromptAlt), Cancelled);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Alternative:");
}

TEST_F(AccessTest, LoginIsNeverRetriedAndLogoutFrame) {
    // One unanswered request is enough: Login reports WaitingTimeout after exactly one request,
    // with no retry despite repeatCount 3.
    simulator.AddFault(sim::TFault::NoAnswer(1));
    EXPECT_EQ(Login(link, access, TryDefaultMain), WaitingTimeout);
    EXPECT_EQ(simulator.RequestCount(), 1u);
    simulator.ClearRequests();
    EXPECT_EQ(Logout(link), 0);
    ASSERT_EQ(simulator.RequestCount(), 1u);
    // Logout sends a fixed four-byte body with 0x20 as its second byte, followed by the CRC.
    EXPECT_EQ(simulator.Requests()[0], WithCrc({0x00, 0x20, 0x00, 0x00}));
}

TEST(PadPassword, CutsAndPads) {
    // Short passwords are padded with spaces to the length, and longer ones are cut to it.
    EXPECT_EQ(PadPassword("ab", 8), "ab      ");
    EXPECT_EQ(PadPassword("", 8), "        ");
    EXPECT_EQ(PadPassword("123456789012", 8), "12345678");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
