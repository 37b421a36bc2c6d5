/*
 * Routes an archive request by code to the tab that shows it, with the archive selector, weight
 * flag and collected event mask kept in TModuleSession and the reply passed in by the caller.
 */
#include "ArchiveRequests.h"

#include "ArchiveTabs.h"
#include "ModuleSession.h"

void DispatchArchiveRequest(TAccumulationsTab& accTab, TEventsTab& eventsTab,
                            TModuleSession& session, int code, int& value,
                            const TReplyData& reply) {
    switch (code) {
    case UiEventStateRow:
        eventsTab.ShowSummaryRow(value, reply.data, reply.length);
        break;
    case UiEventArchiveRecord:
        eventsTab.ShowArchiveRecord(value, reply.data, reply.length);
        break;
    case UiEventMasks:
        eventsTab.ShowMask(value, reply.data, reply.length);
        break;
    case UiReadEventMask:
        eventsTab.CollectMask();
        // The collected checks are copied into the session, so the session holds the mask as it
        // stood at this request.
        session.eventMask = eventsTab.eventMask;
        value = 0;
        break;
    case UiAccRecord:
        // The weight flag is the session's, the one recorded with this read, not the check box's
        // current state.
        accTab.ShowRecord(session.archiveSelector, value, session.recordWithWeight, reply.data,
                          reply.length);
        break;
    default:
        break;
    }
}
