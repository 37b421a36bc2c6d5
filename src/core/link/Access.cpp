/*
 * Builds the identification and access exchanges in the port's transmit buffer and sends them
 * through TransactRetry. IdentifyDevice reads two items and stores the identification in the link
 * only when both replies carry the expected type code. Login writes the command bytes once, then
 * tries the default password and, when allowed, prompts until the module takes a password or the
 * prompt is cancelled. Each try rewrites only byte 3 and the password bytes, and
 * ArgumentNotAvailable moves on to the next try.
 */
#include "core/link/Access.h"

#include <cstring>

namespace {

constexpr uint8_t kIdentityItem = 0;   // device identification number
constexpr uint8_t kExpansionItem = 68; // expansion module configuration
constexpr uint8_t kKvtNbIotCode = 5;
// Bytes 0 to 3 carry the frame start, command and kind; the kPasswordLength (8) password bytes
// follow at 4 to 11.
constexpr int kLoginFrameLength = 12;

// Sends the login frame already holding bytes 1 and 2 with the given kind and password.
int TryPassword(TLinkContext& link, uint8_t kind, const std::string& password) {
    uint8_t* frame = link.port->txBuffer;
    frame[3] = kind;
    // Copies exactly kPasswordLength bytes, so the password must be at least that long; every
    // caller pads it with PadPassword first.
    std::memcpy(frame + 4, password.data(), kPasswordLength);
    return TransactRetry(link, kLoginFrameLength, false);
}

} // namespace

// For example, "1234" with n = 8 gives "1234" and four blanks, and "1234567890" gives "12345678".
std::string PadPassword(std::string_view text, size_t n) {
    std::string padded(text.substr(0, n));
    padded.resize(n, ' ');
    return padded;
}

int IdentifyDevice(TLinkContext& link) {
    if (!link.port) return ErrorOpenPort;
    int r = ReadF3(link, kIdentityItem, 0, 0, 0, 2, nullptr);
    if (r != 0) return r;
    const uint8_t* reply = link.port->rxBuffer;
    // Both identification bytes must carry the type code; a different module is reported as not
    // found.
    if (reply[4] != kKvtNbIotCode || reply[5] != kKvtNbIotCode) return DeviceNotFound;
    const std::array<uint8_t, 2> identification{reply[4], reply[5]};
    r = ReadF3(link, kExpansionItem, 0, 0, 0, 14, nullptr);
    if (r != 0) return r;
    if (link.port->rxBuffer[16] != kKvtNbIotCode) return DeviceNotFound;
    link.identification = identification;
    link.identified = true;
    return 0;
}

int Login(TLinkContext& link, TAccessState& access, int flags) {
    if (link.Aborted()) return OperationAborted;
    if (!link.port || !link.port->txBuffer) return ErrorOpenPort;
    if (link.port->TxBufferCapacity() < kLoginFrameLength + 2) return ErrorWritingPort;
    uint8_t* frame = link.port->txBuffer;
    frame[1] = CmdLogin;
    frame[2] = 0;

    if (flags & (TryDefaultMain | TryDefaultAlt)) {
        access.passwordText = PadPassword(access.defaultPassword, kPasswordLength);
        if (flags & TryDefaultMain) {
            int r = TryPassword(link, 0, access.passwordText);
            if (r != ArgumentNotAvailable) return r;
        }
        if (flags & TryDefaultAlt) {
            int r = TryPassword(link, 1, access.passwordText);
            if (r != ArgumentNotAvailable) return r;
        }
    }
    if (!(flags & (PromptMain | PromptAlt))) return 0;

    // refused is false on the first pass and true after each password the module turned down.
    for (bool refused = false;; refused = true) {
        if ((flags & PromptMain) && (flags & PromptAlt))
            access.promptText = access.enterMainOrAlternativeText + QLatin1Char(':');
        else if (flags & PromptAlt)
            access.promptText = access.enterAlternativeText + QLatin1Char(':');
        else
            access.promptText = access.enterMainText + QLatin1Char(':');
        // A prompt that comes back says why: the module refused what was typed.
        if (refused && !access.refusedText.isEmpty())
            access.promptText = access.refusedText + QLatin1Char('\n') + access.promptText;

        access.promptResult = 0;
        if (access.showPrompt) access.showPrompt();
        // Without showPrompt, promptResult stays 0 and the login ends Cancelled.
        if (access.promptResult != 1) return Cancelled;
        access.passwordText = PadPassword(access.passwordText, kPasswordLength);
        if (flags & PromptMain) {
            int r = TryPassword(link, 0, access.passwordText);
            if (r != ArgumentNotAvailable) return r;
        }
        // With PromptMain alone, a refused password leads straight back to the prompt.
        if (!(flags & PromptAlt)) continue;
        int r = TryPassword(link, 1, access.passwordText);
        if (r != ArgumentNotAvailable) return r;
    }
}

int Logout(TLinkContext& link) {
    if (link.Aborted()) return OperationAborted;
    if (!link.port || !link.port->txBuffer) return ErrorOpenPort;
    uint8_t* frame = link.port->txBuffer;
    frame[1] = CmdLogout;
    frame[2] = 0;
    frame[3] = 0;
    return TransactRetry(link, 4, true);
}
