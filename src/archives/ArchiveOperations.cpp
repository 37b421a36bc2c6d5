/*
 * Worker-thread bodies of the archive operations. Each checks the port and identifies the device,
 * then reads or writes through ReadF3, ReadF4, WriteF16 or SendCommand. Each reply is handed to
 * the user-interface thread through form.UiRequest with a request code, and
 * DispatchArchiveRequest, on that thread, takes the last reply and routes it by code to the
 * Accumulations or Events tab. A request with value 0 clears the display first, and later values
 * are 1-based record numbers. form.archiveSelector (1 to 3) chooses the archive, and the clear
 * operations ask the user first, then log in with the main password.
 */
#include "ArchiveOperations.h"

#include "Access.h"
#include "ArchiveTabs.h"
#include "ArchiveTexts.h"
#include "MainForm.h"
#include "Port.h"
#include "ReplyData.h"

namespace {

// Selector bytes of the module's archives.
constexpr uint8_t kAccArchiveP[3] = {42, 43, 44}; // daily, monthly, yearly
constexpr uint8_t kAccRecordU = 7;
constexpr uint8_t kEventSummaryP = 49;
constexpr uint8_t kEventArchiveP = 15;
constexpr uint8_t kEventMaskReadU = 1;
constexpr uint8_t kEventMaskWriteO = 1;

// Either answer ends a read loop as a normal finish returning 0; any other nonzero result aborts
// the operation with that code.
bool IsArchiveEnd(int result) {
    // The module's answers beyond its last record.
    return result == ArgumentNotAvailable || result == DataBlockCorrupted;
}

// Logs in with the main password, sends the clear command for each archive, logs out.
int ClearArchives(TMainForm& form, std::initializer_list<uint8_t> archives) {
    TLinkContext& link = form.link;
    // With no port open, the operation fails with ErrorOpenPort before any traffic.
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    // A failed login or clear command returns its code at once, before Logout is reached.
    if ((r = Login(link, form.access, TryDefaultMain | PromptMain)) != 0) return r;
    for (uint8_t archive : archives)
        if ((r = SendCommand(link, CmdClearArchive, 1, archive)) != 0) return r;
    Logout(link);
    return 0;
}

int ReadEventSummary(TMainForm& form) {
    // Value 0 empties columns 1 and up of every summary row before the reads.
    form.UiRequest(UiEventStateRow, 0);
    // One read per event kind; the kind is also the summary row that request then fills.
    for (int kind = 1; kind <= kEventKindCount; ++kind) {
        const int r = ReadF3(form.link, kEventSummaryP, 0, 0, uint8_t(kind), 0, nullptr);
        if (r != 0) return r;
        form.UiRequest(UiEventStateRow, kind);
    }
    return 0;
}

int ReadEventArchive(TMainForm& form) {
    form.UiRequest(UiEventArchiveRecord, 0);
    int count = 0;
    // O counts back from the newest record: 0xFF is -1.
    for (int o = 0xFF; o >= 0x01; --o) {
        // At most 255 reads: O runs from 0xFF down to 0x01, and the archive-end answers stop it
        // sooner.
        const int r =
            ReadF3(form.link, kEventArchiveP, uint8_t(o), 0, 0, kEventRecordSize, nullptr);
        if (IsArchiveEnd(r)) return 0;
        if (r != 0) return r;
        // ++count makes the first record 1, which ArchiveRecordRow puts on row 1.
        form.UiRequest(UiEventArchiveRecord, ++count);
    }
    return 0;
}

int ReadEventMask(TMainForm& form) {
    form.UiRequest(UiEventMasks, 0);
    // The mask is read from the event archive's selector, at O 0 with its own U.
    const int r = ReadF3(form.link, kEventArchiveP, 0, 0, kEventMaskReadU, kEventMaskSize, nullptr);
    if (r != 0) return r;
    // Value 1 tells ShowMask to check the items from the reply's bits; 0 would uncheck them all.
    form.UiRequest(UiEventMasks, 1);
    return 0;
}

int WriteEventMask(TMainForm& form) {
    TLinkContext& link = form.link;
    if (link.port == nullptr) return ErrorOpenPort;
    // This request makes the user-interface thread copy the check list into eventsTab->eventMask
    // through CollectMask; the copy below is taken only after that.
    form.UiRequest(UiReadEventMask);
    // Step 7 has returned: the mask is not touched again until this body ends.
    const std::array<uint8_t, kEventMaskSize> mask = form.eventsTab->eventMask;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = Login(link, form.access, TryDefaultMain | PromptMain)) != 0) return r;
    if ((r = WriteF16(link, kEventArchiveP, kEventMaskWriteO, mask.data(), kEventMaskSize)) != 0)
        return r;
    Logout(link);
    return 0;
}

} // namespace

int ReadAcc(TMainForm& form) {
    const int kind = form.archiveSelector;
    // A selector outside 1 to 3 does nothing and reports success.
    if (kind < 1 || kind > 3) return 0;
    TLinkContext& link = form.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    TAccumulationsTab& tab = *form.accTab;
    form.UiRequest(UiAccRecord, 0);
    // The selector picks the archive: for example, kind 2 takes kAccArchiveP[1], the monthly one.
    const uint8_t p = kAccArchiveP[kind - 1];
    int count = 0;
    for (int o = 0xFF; o >= 0x01; --o) {
        // The request and the display of one record use the same flag.
        const bool withWeight = tab.WithWeight(kind);
        // With weight, the record is read through ReadF4 at kAccRecordWithWeight bytes; without
        // it, through ReadF3 at kAccRecordWithoutWeight bytes.
        r = withWeight
                ? ReadF4(link, p, uint8_t(o), 0, kAccRecordU, kAccRecordWithWeight, nullptr)
                : ReadF3(link, p, uint8_t(o), 0, kAccRecordU, kAccRecordWithoutWeight, nullptr);
        if (IsArchiveEnd(r)) return 0;
        if (r != 0) return r;
        // Stored before the display request, so ShowRecord decodes this record with the layout it
        // was read with, even if the box changes mid-read.
        tab.recordWithWeight = withWeight;
        form.UiRequest(UiAccRecord, ++count);
    }
    return 0;
}

int ClearAcc(TMainForm& form) {
    // Only the answer 1 proceeds; any other answer returns 0 without touching the device.
    if (form.UiRequest(UiAskClearAcc) != 1) return 0;
    return ClearArchives(form, {kAccArchiveP[0], kAccArchiveP[1], kAccArchiveP[2]});
}

int ReadEvents(TMainForm& form) {
    const int kind = form.archiveSelector;
    if (kind < 1 || kind > 3) return 0;
    if (form.link.port == nullptr) return ErrorOpenPort;
    const int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    // Kind 3, the default branch, reads the mask.
    switch (kind) {
    case 1:
        return ReadEventSummary(form);
    case 2:
        return ReadEventArchive(form);
    default:
        return ReadEventMask(form);
    }
}

int EventMaskOrClear(TMainForm& form) {
    // On the mask sub-page, selector 3, this operation writes the mask; on the others it asks,
    // then clears the summary and record archives.
    if (form.archiveSelector == 3) return WriteEventMask(form);
    if (form.UiRequest(UiAskClearEvents) != 1) return 0;
    return ClearArchives(form, {kEventSummaryP, kEventArchiveP});
}

void DispatchArchiveRequest(TMainForm& form, int code, int& value) {
    // The reply is taken once for every code, including those that do not use it.
    const TReplyData reply = LastReply(form);
    switch (code) {
    case UiEventStateRow:
        form.eventsTab->ShowSummaryRow(value, reply.data, reply.length);
        break;
    case UiEventArchiveRecord:
        form.eventsTab->ShowArchiveRecord(value, reply.data, reply.length);
        break;
    case UiEventMasks:
        form.eventsTab->ShowMask(value, reply.data, reply.length);
        break;
    case UiReadEventMask:
        form.eventsTab->CollectMask();
        // Value 0 is the answer passed back for the mask request.
        value = 0;
        break;
    case UiAccRecord:
        form.accTab->ShowRecord(form.archiveSelector, value, form.accTab->recordWithWeight,
                                reply.data, reply.length);
        break;
    default:
        break;
    }
}
