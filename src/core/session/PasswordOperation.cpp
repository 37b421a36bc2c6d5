/*
 * Changes the module's main or additional password in fixed order: identify the device, log in
 * with the flags for that password kind, read the serial number, write the padded password item,
 * then log out. The first nonzero step result is returned as it stands; otherwise the result is
 * the logout's.
 */
#include "core/session/PasswordOperation.h"

#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"

namespace {
constexpr uint8_t kPasswordItem = 37;
}

int ChangePassword(TModuleSession& session) {
    if (!session.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    const int flags =
        session.passwordKind == 0 ? (TryDefaultMain | PromptMain) : (TryDefaultAlt | PromptAlt);
    r = Login(session.link, session.access, flags);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    const std::string password = PadPassword(session.newPassword, kPasswordLength);
    r = WriteF16(session.link, kPasswordItem, session.passwordKind,
                 reinterpret_cast<const uint8_t*>(password.data()), kPasswordLength);
    if (r != 0) return r;
    return Logout(session.link);
}
