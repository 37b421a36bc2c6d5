/*
 * Changes a module password: with an open port it identifies the device, logs in, writes the new
 * password padded to kPasswordLength as item 37 and logs out. The first nonzero result ends the
 * sequence and is returned.
 */
#include "PasswordOperation.h"

#include "MainForm.h"

namespace {
constexpr uint8_t kPasswordItem = 37;
}

int ChangePassword(TMainForm& form) {
    if (!form.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    const int flags =
        form.passwordKind == 0 ? (TryDefaultMain | PromptMain) : (TryDefaultAlt | PromptAlt);
    r = Login(form.link, form.access, flags);
    if (r != 0) return r;
    const std::string password = PadPassword(form.newPassword, kPasswordLength);
    r = WriteF16(form.link, kPasswordItem, form.passwordKind,
                 reinterpret_cast<const uint8_t*>(password.data()), kPasswordLength);
    if (r != 0) return r;
    return Logout(form.link);
}
