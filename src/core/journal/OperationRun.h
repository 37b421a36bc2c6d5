#pragma once
// One recorded run of an operation, the same for the window, the command line and the
// commissioning round: the session runs the operation for a host, and what follows it is done
// here once: the result and its words, the journal record with the module's identity, the
// read-back that verifies a configuration write (kept in the write's record), and a password
// given once.
// The host keeps what is its own: showing, asking, prompting, printing.

#include "core/files/ConfigCompare.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalRecord.h"
#include "core/session/OperationHost.h"
#include "core/session/ResultMessage.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class TModuleSession;
class TJournalWriter;

// An operation, or the read-back after it, that has just ended.
struct TRunStep {
    int operation = -1; // OpReadConfig for a read-back
    int result = 0;
    bool readBack = false;
    // The information line's words for it; the host may add to them, and the journal keeps them
    // as the host leaves them (a read-back's record names the keys that differ besides).
    QString text;
    InfoColour colour = InfoColour::ButtonFace;
};

class TRunHost : public TOperationHost {
public:
    // Before a write encodes the pages: the host's controls into the session's page data; after:
    // the encoded values shown again.
    virtual void TakePages() {}
    virtual void ShowPages() {}
    // The operation or its read-back has ended; the session still holds what it read.
    virtual void Ended(TRunStep& step) = 0;
};

class TOperationRun : private TOperationHost {
public:
    TOperationRun(TModuleSession& session, TRunHost& host);
    TOperationRun(const TOperationRun&) = delete;
    TOperationRun& operator=(const TOperationRun&) = delete;

    // Where each record goes; null: nowhere.
    TJournalWriter* journal = nullptr;
    TJournalOrigin origin = TJournalOrigin::Window;
    // A configuration write that succeeds is read back and compared.
    bool verify = false;
    // Offered to the first password prompt of each operation; a second prompt means the module
    // refused it, and the operation ends InvalidPassword. None: the host prompts.
    std::optional<QString> password;
    // Adds to the operation's record (not the read-back's) before it goes to the journal.
    std::function<void(TJournalRecord&)> amendRecord;

    // Runs operation n to its end; the result of the whole, the read-back's when there was one.
    int Run(int operation);

    int Result() const { return result; }
    // The last step's words as the host left them.
    const QString& Text() const { return text; }
    // True when the last run's write was read back.
    bool ReadBack() const { return readBack; }
    // What the read-back found different: written, then read.
    const QList<TConfigDifference>& Differences() const { return differences; }

private:
    void Started(int operation) override;
    int Show(int code, int value, const TReplyCopy& reply) override;
    bool AskYesNo(TQuestion question) override;
    bool PromptPassword(const QString& prompt, std::string& typed) override;

    TRunStep StepOf(int operation, int stepResult) const;
    // Shows the read-back's outcome; returns the words the write's record keeps of it.
    QString ReadBackEnded(const TVerification& outcome);
    void RecordStatusCommand(int command);
    void Submit(const TJournalRecord& record);

    TModuleSession& session;
    TRunHost& host;
    int result = 0;
    QString text;
    QString refusalText;
    bool readBack = false;
    bool passwordUsed = false;
    bool passwordRefused = false;
    QList<TConfigDifference> differences;
};
