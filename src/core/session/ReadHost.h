#pragma once
// The least host of a configuration read: it applies the read's display steps to the session's
// page data and answers every question and prompt with no. For reads that nobody watches.

#include "core/session/ModuleSession.h"
#include "core/session/OperationHost.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"

class TReadHost : public TOperationHost {
public:
    explicit TReadHost(TModuleSession& session) : session(session) {}
    void Started(int) override {}
    int Show(int code, int value, const TReplyCopy& reply) override {
        if (code == UiShowConfigStep)
            ApplyConfigStep(session.pages, session.config, value, ReplyDataOf(reply));
        return value;
    }
    bool AskYesNo(TQuestion) override { return false; }
    bool PromptPassword(const QString&, std::string&) override { return false; }

private:
    TModuleSession& session;
};
