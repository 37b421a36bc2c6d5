#pragma once
// The command line's host of a session's operations: it answers the Yes/No questions from
// --yes and the first password prompt from --password, prints each status poll and the debug
// answers, keeps the records the archive reads show, and keeps the words the window's
// information line would show, which the command line reports on standard error.

#include "core/files/ConfigCompare.h"
#include "core/journal/OperationRun.h"
#include "core/link/Traffic.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/session/OperationHost.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class TJournalWriter;

class TCliHost : public TRunHost {
public:
    using TPrint = std::function<void(const QString& line)>;

    TCliHost(TModuleSession& session, TPrint out, TPrint err);
    ~TCliHost() override;
    TCliHost(const TCliHost&) = delete;
    TCliHost& operator=(const TCliHost&) = delete;

    // The answers the operations get.
    bool yes = false;
    std::optional<QString> password; // offered to each operation's first prompt only
    int statusPolls = 1;             // status polls printed before the poll ends
    // Where each operation's record goes once it has ended; null: nowhere.
    TJournalWriter* journal = nullptr;
    // A configuration write that succeeds is read back and compared (its own record first, then
    // the read-back's).
    bool verify = false;
    // Takes each status poll in place of its printed lines.
    std::function<void(const TStatusSnapshot& snapshot)> onStatusPoll;
    // A write may give the module a serial number other than its own; else it is refused.
    bool changeIdentity = false;

    // Prints every frame on standard error, as the traffic panel shows it.
    void TraceTraffic();

    // Runs operation n as the window's runner does: the result shown in the information line
    // and kept as the last result.
    int RunOperation(int operation);
    // A page's encoder refused what it would write: the refusal becomes the last result.
    void RefuseWrite(int result);
    // A page value its module item cannot hold: nothing is sent, and the refusal names the
    // page, the field and what it may hold.
    void RefuseValue(const TFieldRefusal& refusal);
    void ShowInfo(const QString& text) { info = text; }

    const QString& Info() const { return info; }
    int LastResult() const { return lastResult; }
    // What the last verification found different: written, then read.
    const QList<TConfigDifference>& Differences() const { return differences; }
    // The debug answers' lines of the last operation.
    const QStringList& DebugLines() const { return debugLines; }

    void Started(int operation) override;
    int Show(int code, int value, const TReplyCopy& reply) override;
    bool AskYesNo(TQuestion question) override;
    bool PromptPassword(const QString& prompt, std::string& typed) override;
    void Ended(TRunStep& step) override;

private:
    void DrainTraffic();

    TModuleSession& session;
    TPrint out;
    TPrint err;
    QString info;
    int lastResult = 0;
    int pollsPrinted = 0;
    QStringList debugLines;
    QList<TConfigDifference> differences;
    TOperationRun run;
    std::unique_ptr<TTrafficRing> traffic;
    QObject trafficTarget; // lives on the thread that runs the session
};
