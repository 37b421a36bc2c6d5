/*
 * Runs the three debug operations. Each one needs an open port, identifies the device, reads the
 * module serial, and then talks to debug block 127. Each stores what it read in session.debugValue
 * or session.debugBuffer before raising its UI request, which DebugMemoLine turns into a memo
 * line. Any nonzero result returns at once, and then no request is raised.
 */
#include "core/session/DebugOperations.h"

#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"

namespace {
// The debug block addressed by all three operations.
constexpr uint8_t kDebugBlock = 127;
}

int DebugRes(TModuleSession& session) {
    if (!session.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    // An empty write to the debug block; success alone is reported as "ready".
    r = WriteF16(session.link, kDebugBlock, 0, nullptr, 0);
    if (r != 0) return r;
    session.Request(UiDebugRes, 0);
    return 0;
}

int DebugOff(TModuleSession& session) {
    if (!session.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    uint8_t answer[2] = {};
    r = ReadF3(session.link, kDebugBlock, 0, 0, 1, 2, answer);
    if (r != 0) return r;
    // The two answer bytes taken low byte first: 0x10, 0x00 gives 16.
    session.debugValue = static_cast<uint16_t>(answer[0] | (answer[1] << 8));
    session.Request(UiDebugOff, 0);
    return 0;
}

int DebugBuf(TModuleSession& session) {
    if (!session.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    // 256 reads of 4 bytes, the index in the third argument, fill the 1024-byte buffer in order. A
    // failure partway leaves the earlier bytes updated and raises no request.
    for (int i = 0; i < 256; ++i) {
        r = ReadF3(session.link, kDebugBlock, static_cast<uint8_t>(i), 0, 0, 4,
                   session.debugBuffer.data() + 4 * i);
        if (r != 0) return r;
    }
    session.Request(UiDebugBuf, 0);
    return 0;
}
