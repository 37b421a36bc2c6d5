#pragma once
// The few things an operation asks of whoever started it. The session calls them on the thread
// that runs it, while the worker waits, so a host needs no locking of its own.

#include "core/session/ReplyCopy.h"
#include "core/session/SessionRequests.h"

#include <QString>
#include <string>

class TOperationHost {
public:
    virtual ~TOperationHost() = default;

    // The port is open and operation n begins on the worker.
    virtual void Started(int operation) = 0;
    // Shows a display step, a record or a snapshot, or encodes the pages (UiRequestCode other
    // than the prompt and the questions); `reply` is the last reply. Returns the answer value.
    virtual int Show(int code, int value, const TReplyCopy& reply) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(TQuestion question) = 0;
    // The password prompt with its text; false when cancelled, else the typed password in the
    // module's code page.
    virtual bool PromptPassword(const QString& prompt, std::string& password) = 0;
};
