/*
 * Runs the status view's polling loop on the link and carries out its restart and transmit
 * buttons. DeviceStatus identifies the device and reads its serial once, then loops while the
 * view's polling flag is set and the link is not aborted: a pending restart, or else a pending
 * transmit, is sent through SendStatusCommand in place of that round's poll; otherwise PollStatus
 * fills the shared snapshot, the poll count rises, the host is asked to refresh and
 * WaitBeforeNextPoll pauses. The requests are atomics, set from outside the loop and cleared by
 * it.
 */
#include "core/session/StatusOperation.h"

#include "core/link/Access.h"
#include "core/link/Port.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(5);

// Payload bytes of the reply just received.
int PayloadLength(const TLinkContext& link) {
    // The reply holds six bytes around the payload, four before it (see KeepPayload) and two
    // after; a shorter reply counts as no payload.
    return std::max(0, link.port->rxCount.load(std::memory_order_acquire) - 6);
}

// Copies at most `size` payload bytes; returns how many the reply had.
int KeepPayload(const TLinkContext& link, uint8_t* destination, int size) {
    const int length = std::min(size, PayloadLength(link));
    if (length > 0) std::memcpy(destination, link.port->rxBuffer + 4, length);
    return length;
}

// Restart or transmit: a cancelled password prompt (or a module refusing access) drops the
// command and polling goes on.
int SendStatusCommand(TModuleSession& session, int loginFlags, uint8_t command,
                      std::atomic<int>& taken) {
    int r = Login(session.link, session.access, loginFlags);
    // Returning 0 keeps the loop polling; any other error ends the run.
    if (r == Cancelled || r == IllegalAccess) return 0;
    if (r != 0) return r;
    if ((r = WriteF16(session.link, 69, command, nullptr, 0)) != 0) return r;
    // Counted only after the module took the write.
    taken.fetch_add(1, std::memory_order_acq_rel);
    session.Request(UiStatusCommandTaken, command);
    return Logout(session.link);
}

// The pause a caller asked for between polls; Stop, an interrupt or the view closing end it
// within a slice of it.
void WaitBeforeNextPoll(const TLinkContext& link, const TStatusRequests& requests) {
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(requests.pauseMs.load(std::memory_order_acquire));
    // The pause is read once; e.g. 120 ms sleeps 50, 50 and 20 ms, checking the flags between
    // slices.
    while (std::chrono::steady_clock::now() < end &&
           requests.polling.load(std::memory_order_acquire) && !link.Aborted())
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kSlice, end - std::chrono::steady_clock::now()));
}

} // namespace

int PollStatus(TLinkContext& link, TStatusSnapshot& snapshot, bool withWeight) {
    // Five reads in order; the first failure returns at once, so the later parts of the snapshot
    // keep their values from the previous poll.
    int r = ReadF3(link, 32, 0, 0, 255, 0, nullptr);
    if (r != 0) return r;
    snapshot.workingTimeLength =
        KeepPayload(link, snapshot.workingTime.data(), int(snapshot.workingTime.size()));

    if ((r = ReadF3(link, 69, 90, 0, 0, 0, nullptr)) != 0) return r;
    snapshot.statusLength = KeepPayload(link, snapshot.status.data(), kStatusBlockSize);

    snapshot.withWeight = withWeight;
    r = withWeight ? ReadF4(link, 1, 0, 0, 135, kCountersWithWeight, snapshot.counters.data())
                   : ReadF3(link, 1, 0, 0, 135, kCountersWithoutWeight, snapshot.counters.data());
    if (r != 0) return r;

    if ((r = ReadF3(link, 33, 0, 0, 1, 0, nullptr)) != 0) return r;
    snapshot.progressLength =
        KeepPayload(link, snapshot.progress.data(), int(snapshot.progress.size()));

    return ReadF3(link, 33, 0, 0, 0, kBatteryBlockSize, snapshot.battery.data());
}

int DeviceStatus(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    // Read once for the whole view, not per poll.
    if ((r = ReadModuleSerial(session)) != 0) return r;
    TStatusRequests& requests = session.statusRequests;
    while (requests.polling.load(std::memory_order_acquire) && !link.Aborted()) {
        std::this_thread::sleep_for(kPollPause);
        // exchange(false) takes the request, so each press sends one command; restart is served
        // first, and continue skips the poll so a waiting transmit is seen on the next round.
        if (requests.restartRequested.exchange(false, std::memory_order_acq_rel)) {
            if ((r = SendStatusCommand(session, TryDefaultMain | PromptMain, kRestartCommand,
                                       requests.restartsTaken)) != 0)
                return r;
            continue;
        }
        if (requests.transmitRequested.exchange(false, std::memory_order_acq_rel)) {
            if ((r = SendStatusCommand(session,
                                       TryDefaultMain | TryDefaultAlt | PromptMain | PromptAlt,
                                       kTransmitCommand, requests.transmitsTaken)) != 0)
                return r;
            continue;
        }
        r = PollStatus(link, session.statusSnapshot,
                       requests.withWeight.load(std::memory_order_acquire));
        if (r != 0) return r;
        ++session.statusPolls;
        session.Request(UiRefreshState);
        WaitBeforeNextPoll(link, requests);
    }
    return 0;
}
