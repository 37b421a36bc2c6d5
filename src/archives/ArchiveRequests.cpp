#include "ArchiveRequests.h"

#include "ArchiveTabs.h"
#include "MainForm.h"
#include "ReplyData.h"

void DispatchArchiveRequest(TMainForm& form, int code, int& value) {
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
        form.session.eventMask = form.eventsTab->eventMask;
        value = 0;
        break;
    case UiAccRecord:
        form.accTab->ShowRecord(form.archiveSelector, value, form.session.recordWithWeight,
                                reply.data, reply.length);
        break;
    default:
        break;
    }
}
