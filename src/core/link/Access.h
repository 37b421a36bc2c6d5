#pragma once
// Identification of a KVT NB-IoT module and password access to it. Every operation body starts
// with IdentifyDevice; bodies that change the module wrap their requests in Login and Logout.

#include "core/link/PacketLink.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Login flags.
enum LoginFlags : int {
    TryDefaultMain = 1,
    TryDefaultAlt = 2,
    PromptMain = 4,
    PromptAlt = 8,
};

// The factory password of a new module; the main window keeps the one in use as a setting.
inline constexpr const char* kFactoryPassword = "58326147";
inline constexpr int kPasswordLength = 8;

// Password state shared between the worker (Login) and the user-interface thread (the prompt).
struct TAccessState {
    std::string defaultPassword = kFactoryPassword; // tried silently first
    QString promptText;                             // what the password dialog shows
    std::string passwordText;                       // 8-bit text of the last password tried
    uint32_t promptResult = 0;                      // modal result of the last prompt (1 = OK)
    // The three prompt texts in the current language, without the trailing ":"; the owner
    // fills them from the localisation.
    QString enterMainText;
    QString enterAlternativeText;
    QString enterMainOrAlternativeText;
    QString refusedText; // put above the prompt again after a typed password was refused
    // Shows the prompt on the user-interface thread and waits for it: fills promptResult and
    // passwordText. Without it the prompt counts as cancelled.
    std::function<void()> showPrompt;
};

// The first n characters of text, or text padded with blanks to n characters.
std::string PadPassword(std::string_view text, size_t n);

// Checks that a KVT NB-IoT module answers; keeps its identification number in the link.
int IdentifyDevice(TLinkContext& link);
// 0 when access is granted, Cancelled when the prompt was cancelled, else the first answer
// other than a wrong password (status 3).
int Login(TLinkContext& link, TAccessState& access, int flags);
int Logout(TLinkContext& link);
