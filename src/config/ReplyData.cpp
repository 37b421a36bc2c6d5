/*
 * Returns the main form's shown reply as data and length, or empty when none is shown.
 */
#include "ReplyData.h"

#include "MainForm.h"

TReplyData LastReply(const TMainForm& form) {
    const TReplyCopy* reply = form.ShownReply();
    if (reply == nullptr) return {};
    return {reply->Data(), reply->Length()};
}
