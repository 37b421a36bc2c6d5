#pragma once
// A module session: everything the program knows of the module on the line and of the one
// operation that may run against it. It owns the port settings, the link, the access state, the
// configuration image, the archive and status state, the event mask and the debug buffer, and
// runs a numbered operation on a worker thread. Whoever starts an operation hosts it: the
// window shows and asks through widgets, the command line prints and answers from its options.

#include "core/link/Access.h"
#include "core/link/PacketLink.h"
#include "core/link/Port.h"
#include "core/link/PortSettings.h"
#include "core/session/ArchiveLayout.h"
#include "core/session/ArchiveRecords.h"
#include "core/session/ConfigImage.h"
#include "core/session/OperationHost.h"
#include "core/session/PageData.h"
#include "core/session/ReplyCopy.h"
#include "core/session/StatusState.h"

#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TWrapedThread;

// What an operation read of the module's identity; a field it did not read stays empty.
struct TModuleIdentity {
    QString deviceId, softwareVersion, serialNumber, netAddress, userId;
    uint16_t firmwareVersion = 0; // the version number the operation read, 0 when none
    // The module was asked and did not answer: an identity write cannot know what it replaces.
    bool serialNotTold = false, netAddressNotTold = false;
};

// What a commissioning round learnt of the module on its probe in one look (identification and
// serial number) and its first read (firmware version): the operations on that module take it as
// given instead of asking the module again at each step.
struct TKnownModule {
    std::array<uint8_t, 2> identification{};
    std::vector<uint8_t> serial;  // the serial number item's data as the module gave it
    uint16_t firmwareVersion = 0; // 0 until an operation has read it
};

class TModuleSession {
public:
    TModuleSession();
    ~TModuleSession();
    TModuleSession(const TModuleSession&) = delete;
    TModuleSession& operator=(const TModuleSession&) = delete;

    // Runs operation n to its end and returns its result code: a fresh port from the port
    // settings, the body on a worker thread, the port closed again. The calling thread keeps
    // processing its events meanwhile and serves the host's requests. One operation at a time;
    // a call while one runs returns OperationAborted at once.
    int Run(int operation, TOperationHost& host);
    // The same with a body of the caller's own (such as a round's look for a module on the
    // probe); `operation` is what the host is told has started.
    int RunBody(int operation, int (*body)(TModuleSession&), TOperationHost& host);
    bool IsRunning() const { return running; }
    // Stop: every link call of the running operation sees it.
    void Abort() { link.abortFlag.store(1, std::memory_order_release); }
    // SIGINT or SIGTERM: the running operation stops at its next poll and ends Interrupted, and
    // so does every operation started afterwards. Only lock-free stores: a signal handler may
    // call it.
    void Interrupt() {
        interrupted.store(true, std::memory_order_release);
        link.abortFlag.store(1, std::memory_order_release);
    }
    bool IsInterrupted() const { return interrupted.load(std::memory_order_acquire); }
    // Why the last operation's port could not be opened.
    const TOpenFailure& OpenFailure() const { return openFailure; }

    // Worker side: copies the last reply and has the host serve the request on the thread that
    // runs the session; returns the request's answer.
    int Request(int code, int value = 0);
    // The same after a reply given, not received: the data of an item known already.
    int RequestWithData(int code, int value, const std::vector<uint8_t>& data);
    // Host side, while it serves a request: the reply the request was made after.
    const TReplyCopy& LastReply() const { return lastReply; }

    TPortSettings portSettings;
    TLinkContext link;
    TAccessState access;
    TConfigImage config;
    TPageData pages;

    // Archives: the sub-page selector (1 to 3) of the operation, the with-weight choice of each
    // accumulation archive (any thread), the form of the accumulation read in progress (taken
    // from the choice as it starts), and the event mask to write (taken from the view before
    // the write).
    int32_t archiveSelector = 0;
    std::array<std::atomic<bool>, 3> accWithWeight{true, true, true};
    bool recordWithWeight = true;
    std::array<uint8_t, kEventMaskSize> eventMask{};
    // The records of the last reads, as the views and reports show them.
    TArchiveRecords archive;

    // Status: the last poll and the requests of the view that polls.
    TStatusSnapshot statusSnapshot;
    TStatusRequests statusRequests;
    int statusPolls = 0; // the polls the last operation made: a status view's is one record

    // The module on the line as far as it is known already; none: every operation asks it.
    std::optional<TKnownModule> knownModule;
    // What a read-back after a configuration write reads (`TReadBackItems`, ConfigOperations.h).
    uint32_t readBackItems = 0;

    // Password change (`OpChangePassword`).
    std::string newPassword;  // exactly 8 characters
    uint8_t passwordKind = 0; // 0 main, 1 additional

    // The last operation: when it began and ended (UTC, milliseconds since the epoch) and what
    // it read of the module's identity.
    qint64 startedMs = 0;
    qint64 endedMs = 0;
    TModuleIdentity identity;

    // Debug commands (operations 15 to 17).
    uint16_t debugValue = 0;
    std::array<uint8_t, 1024> debugBuffer{};

private:
    void Serve(int code, int& value);
    void NoteIdentityStep(int step);

    QObject requestTarget; // lives on the thread that runs the session
    TOperationHost* host = nullptr;
    TWrapedThread* worker = nullptr;
    TReplyCopy lastReply;
    TOpenFailure openFailure;
    bool running = false;
    std::atomic<bool> interrupted{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "Interrupt runs in signal handlers");
    static_assert(std::atomic<uint8_t>::is_always_lock_free, "Interrupt runs in signal handlers");
};
