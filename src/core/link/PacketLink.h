#pragma once
// Framed request/reply protocol with the module: frame layout, CRC-16, one exchange with its
// reply checks, the retry loop and the request builders used by every operation body.

#include "core/link/Port.h"
#include "core/link/ReplyFrame.h"
#include "core/link/Traffic.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

// Device status codes (reply byte 3).
enum DeviceStatus : int {
    StatusOk = 0,
    FunctionNotAvailable = 1,
    ParameterNotAvailable = 2,
    ArgumentNotAvailable = 3,
    IllegalAccess = 4,
    DataBlockCorrupted = 5,
    EepromError = 6,
    DeviceBusy = 7,
    ExchangeError = 8,
};

// Link and program result codes (a type apart from the port's, see TPortResult).
enum TLinkResult : int {
    OperationAborted = -99,
    PortSetupFailed = -100,
    ErrorOpenPort = -101,
    ErrorFlushPort = -102,
    ErrorWritingPort = -103,
    WritingTimeout = -104,
    PacketLengthError = -105,
    PacketChecksumError = -106,
    PackageFormatError = -107,
    WaitingTimeout = -108,
    DeviceNotFound = -120,
    InvalidPassword = -121,
    ManyParameters = -123,
    TextNotInCodePage = -124,
    ValueNotHeld = -125,       // a page value outside what its module item holds: nothing sent
    VerificationFailed = -126, // the read-back after a write differs from what was written
    Cancelled = -127,          // the user said No to a question, cancelled a prompt or stopped
    Interrupted = -128,        // SIGINT or SIGTERM ended the operation at its next poll
    IdentityNotRead = -129,    // a write of the identity refused: the module did not tell its own
};

// Short command codes (function byte of a command frame).
enum CommandCode : uint8_t {
    CmdClearArchive = 30,
    CmdLogin = 31,
    CmdLogout = 32,
    CmdIdentityWrite = 104,
};

// What the link works on: owned by the session (`TModuleSession`), handed to each operation body.
struct TLinkContext {
    TPort* port = nullptr;             // the open port of the current operation, or null
    std::atomic<uint8_t> abortFlag{0}; // set by Stop from the user-interface thread
    uint8_t repeatCount = 3;           // attempts per request, at least 1
    // Receives each activity-indicator character; called on the worker thread, must not wait.
    std::function<void(char16_t)> indicatorSink;
    uint32_t indicatorCounter = 0; // never reset
    // Receives every frame sent and every reply received; null when nobody watches.
    TTrafficSink* trafficSink = nullptr;
    // What the running operation has sent: frames handed to the port, and attempts repeated
    // after a failed one. The session sets both to 0 as each operation starts.
    std::atomic<uint32_t> framesSent{0};
    std::atomic<uint32_t> repeatedAttempts{0};
    // The device identification number the running operation's identification read (its first
    // two data bytes), kept for its record; the session clears it as each operation starts.
    std::array<uint8_t, 2> identification{};
    bool identified = false;

    bool Aborted() const { return abortFlag.load(std::memory_order_acquire) != 0; }
};

// The 16 characters of the activity indicator.
extern const char16_t kIndicatorText[16];
void ShowIndicator(TLinkContext& link);

int Transact(TLinkContext& link, int length);
int TransactRetry(TLinkContext& link, int length, bool retry);
int ReadF3(TLinkContext& link, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int length,
           uint8_t* destination);
int ReadF4(TLinkContext& link, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int length,
           uint8_t* destination);
int WriteF16(TLinkContext& link, uint8_t p, uint8_t o, const uint8_t* source, int length);
int SendCommand(TLinkContext& link, uint8_t code, int count, uint8_t a1 = 0, uint8_t a2 = 0,
                uint8_t a3 = 0, uint8_t a4 = 0);
