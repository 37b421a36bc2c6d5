#include "core/session/ArchiveOperations.h"

#include "core/link/Access.h"
#include "core/link/Port.h"
#include "core/session/ArchiveLayout.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"

namespace {

// Selector bytes of the module's archives.
constexpr uint8_t kAccArchiveP[3] = {42, 43, 44}; // daily, monthly, yearly
constexpr uint8_t kAccRecordU = 7;
constexpr uint8_t kEventSummaryP = 49;
constexpr uint8_t kEventArchiveP = 15;
constexpr uint8_t kEventMaskReadU = 1;
constexpr uint8_t kEventMaskWriteO = 1;

bool IsArchiveEnd(int result) {
    // The module's answers beyond its last record.
    return result == ArgumentNotAvailable || result == DataBlockCorrupted;
}

// The read ends with success: whoever watches the traffic is told why its last replies carry
// an error status.
int EndOfArchive(TLinkContext& link, int status, int records) {
    if (link.trafficSink != nullptr) link.trafficSink->ArchiveEnd(status, records);
    return 0;
}

// Logs in with the main password, sends the clear command for each archive, logs out.
int ClearArchives(TModuleSession& session, std::initializer_list<uint8_t> archives) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = Login(link, session.access, TryDefaultMain | PromptMain)) != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    for (uint8_t archive : archives)
        if ((r = SendCommand(link, CmdClearArchive, 1, archive)) != 0) return r;
    Logout(link);
    return 0;
}

int ReadEventSummary(TModuleSession& session) {
    session.Request(UiEventStateRow, 0);
    for (int kind = 1; kind <= kEventKindCount; ++kind) {
        const int r = ReadF3(session.link, kEventSummaryP, 0, 0, uint8_t(kind), 0, nullptr);
        if (r != 0) return r;
        session.Request(UiEventStateRow, kind);
    }
    return 0;
}

int ReadEventArchive(TModuleSession& session) {
    session.Request(UiEventArchiveRecord, 0);
    int count = 0;
    // O counts back from the newest record: 0xFF is -1.
    for (int o = 0xFF; o >= 0x01; --o) {
        const int r =
            ReadF3(session.link, kEventArchiveP, uint8_t(o), 0, 0, kEventRecordSize, nullptr);
        if (IsArchiveEnd(r)) return EndOfArchive(session.link, r, count);
        if (r != 0) return r;
        session.Request(UiEventArchiveRecord, ++count);
    }
    return 0;
}

int ReadEventMask(TModuleSession& session) {
    session.Request(UiEventMasks, 0);
    const int r =
        ReadF3(session.link, kEventArchiveP, 0, 0, kEventMaskReadU, kEventMaskSize, nullptr);
    if (r != 0) return r;
    session.Request(UiEventMasks, 1);
    return 0;
}

int WriteEventMask(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    session.Request(UiReadEventMask);
    // The view has handed its mask over: it is not touched again until this body ends.
    const std::array<uint8_t, kEventMaskSize> mask = session.eventMask;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = Login(link, session.access, TryDefaultMain | PromptMain)) != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    if ((r = WriteF16(link, kEventArchiveP, kEventMaskWriteO, mask.data(), kEventMaskSize)) != 0)
        return r;
    Logout(link);
    return 0;
}

} // namespace

int ReadAcc(TModuleSession& session) {
    const int kind = session.archiveSelector;
    if (kind < 1 || kind > 3) return 0;
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    // One form for the whole read, taken as it starts: a box changed meanwhile must not mix
    // pulses and weighted values in one grid. The records keep the form they were read in.
    const bool withWeight = session.accWithWeight[kind - 1].load(std::memory_order_acquire);
    session.recordWithWeight = withWeight;
    session.Request(UiAccRecord, 0);
    const uint8_t p = kAccArchiveP[kind - 1];
    int count = 0;
    for (int o = 0xFF; o >= 0x01; --o) {
        r = withWeight
                ? ReadF4(link, p, uint8_t(o), 0, kAccRecordU, kAccRecordWithWeight, nullptr)
                : ReadF3(link, p, uint8_t(o), 0, kAccRecordU, kAccRecordWithoutWeight, nullptr);
        if (IsArchiveEnd(r)) return EndOfArchive(link, r, count);
        if (r != 0) return r;
        session.Request(UiAccRecord, ++count);
    }
    return 0;
}

// Declining the question clears nothing, and the result says so.
int ClearAcc(TModuleSession& session) {
    if (session.Request(UiAskClearAcc) != 1) return Cancelled;
    const int r = ClearArchives(session, {kAccArchiveP[0], kAccArchiveP[1], kAccArchiveP[2]});
    // The records read before are no longer the module's.
    if (r == 0) {
        for (auto& records : session.archive.acc)
            records.clear();
        for (auto& payloads : session.archive.accBytes)
            payloads.clear();
    }
    return r;
}

int ReadEvents(TModuleSession& session) {
    const int kind = session.archiveSelector;
    if (kind < 1 || kind > 3) return 0;
    if (session.link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    switch (kind) {
    case 1:
        return ReadEventSummary(session);
    case 2:
        return ReadEventArchive(session);
    default:
        return ReadEventMask(session);
    }
}

int EventMaskOrClear(TModuleSession& session) {
    if (session.archiveSelector == 3) return WriteEventMask(session);
    if (session.Request(UiAskClearEvents) != 1) return Cancelled;
    const int r = ClearArchives(session, {kEventSummaryP, kEventArchiveP});
    if (r == 0) session.archive.eventArchive.clear();
    return r;
}
