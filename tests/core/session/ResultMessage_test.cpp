// The information line's text and colour for each result code, and the debug memo lines.

#include "core/link/PacketLink.h"
#include "core/session/DebugCommands.h"
#include "core/session/ResultMessage.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Each row gives an operation code, a result code and the expected text and colour. The port name
// is passed every time, but only the -100 to -108 rows put it in their text. For result 0 the text
// follows the operation. Exchange codes 1, 4 and 7 quote a reason, 8 has none, and 9 or -1 become
// a numbered undefined error.
TEST(ResultMessage, Table) {
    struct Case {
        int operation;
        int result;
        const char* text;
        InfoColour colour;
    };
    const Case cases[] = {
        {0, 0, "Reading complete", InfoColour::ButtonFace},
        {1, 0, "Writing complete", InfoColour::ButtonFace},
        {2, 0, "Password change completed", InfoColour::ButtonFace},
        {15, 0, "Operation completed", InfoColour::ButtonFace},
        {4, 4, "Exchange error: 'Illegal access'", InfoColour::Red},
        {4, 1, "Exchange error: 'Function not available'", InfoColour::Red},
        {4, 7, "Exchange error: 'Device is busy'", InfoColour::Red},
        {4, 8, "Exchange error", InfoColour::Red},
        {4, 9, "Undefined error №9", InfoColour::Red},
        {4, -1, "Undefined error №-1", InfoColour::Red},
        {0, -99, "Operation aborted", InfoColour::Yellow},
        {0, -100, "Port setup failed COM3 (USB)", InfoColour::Red},
        {0, -101, "Error opening port COM3 (USB)", InfoColour::Red},
        {0, -105, "Packet length error from port COM3 (USB)", InfoColour::Red},
        {0, -108, "Timeout for waiting a reply from port COM3 (USB)", InfoColour::Red},
        {0, -120, "NB-IoT device not found", InfoColour::Red},
        {0, -121, "Invalid password", InfoColour::Red},
        {1, -123, "Too many parameters selected", InfoColour::Red},
    };
    for (const Case& c : cases) {
        // Only the result code is traced, so the four rows with result 0 differ by operation
        // alone.
        SCOPED_TRACE(c.result);
        const TResultMessage m = ResultMessage(c.operation, c.result, QStringLiteral("COM3 (USB)"));
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.colour, c.colour);
    }
}

TEST(ResultMessage, PortThatCannotBeOpenedSaysTheSystemsReasonAndTheWayOut) {
#ifdef Q_OS_WIN
    // The expected reasons after the colon follow POSIX wording, so these rows can only match off
    // Windows.
    GTEST_SKIP() << "the reasons are the C library's texts of POSIX errors, which Windows words "
                    "otherwise";
#endif
    struct Case {
        TOpenFailure failure;
        const char* text;
    };
    // A non-empty second member names the group the hint asks the user to join. A true third
    // member gives the administrator hint instead. EBUSY adds the other-program hint, and error 0
    // leaves only the bare open message.
    const Case cases[] = {
        {{EACCES, "dialout"},
         "Error opening port ttyUSB0: Permission denied (the device belongs to the group dialout: "
         "add your user to it and log in again)"},
        {{EACCES, ""}, "Error opening port ttyUSB0: Permission denied"},
        {{EACCES, "", true},
         "Error opening port ttyUSB0: Permission denied (the device is not open to users: only "
         "the administrator can give access to it)"},
        {{EBUSY, ""},
         "Error opening port ttyUSB0: Device or resource busy (another program uses the port)"},
        {{ENOENT, ""}, "Error opening port ttyUSB0: No such port"},
        {{0, ""}, "Error opening port ttyUSB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.error);
        const TResultMessage m =
            ResultMessage(0, ErrorOpenPort, QStringLiteral("ttyUSB0"), &c.failure);
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.colour, InfoColour::Red);
    }
    // The reason belongs to the open alone.
    const TOpenFailure busy{EBUSY, ""};
    // The same failure passed with a result other than ErrorOpenPort adds nothing: the text is the
    // plain timeout one.
    EXPECT_EQ(ResultMessage(0, WaitingTimeout, QStringLiteral("ttyUSB0"), &busy).text,
              QStringLiteral("Timeout for waiting a reply from port ttyUSB0"));
}

TEST(ResultMessage, CaptionOfOperation14FollowsTheSelector) {
    // For operation 14 the caption follows the second argument, 3 and 1 giving different texts.
    // Operation 18 has no caption, so its result is an empty string.
    EXPECT_EQ(OperationCaption(14, 3), QStringLiteral("Set events mask"));
    EXPECT_EQ(OperationCaption(14, 1), QStringLiteral("Clear events"));
    EXPECT_EQ(OperationCaption(17, 0), QStringLiteral("Debug BUF"));
    EXPECT_TRUE(OperationCaption(18, 0).isEmpty());
}

TEST(DebugLines, OffAndBuf) {
    // The bracketed number is the value divided by 4 in whole numbers: 1026 / 4 = 256 with 2
    // dropped, 3 / 4 = 0.
    EXPECT_EQ(DebugOffLine(1026), QStringLiteral("DEBUG_OFF: 1026 (256 * 4)"));
    EXPECT_EQ(DebugOffLine(3), QStringLiteral("DEBUG_OFF: 3 (0 * 4)"));
    std::array<uint8_t, 1024> buffer{};
    buffer[0] = 0x0A;
    buffer[1] = 0xFF;
    const QString line = DebugBufLine(buffer);
    // Each of the 1024 bytes becomes two upper-case hex digits and a space, so 1024 * 3 = 3072
    // characters, ending in a space.
    EXPECT_EQ(line.size(), 3072);
    EXPECT_TRUE(line.startsWith(QStringLiteral("0A FF 00 ")));
    EXPECT_TRUE(line.endsWith(QLatin1Char(' ')));
}

} // namespace
