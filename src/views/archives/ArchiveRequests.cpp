/*
 * Applies an archive reply to the session's records first, then refreshes the matching part of the
 * Accumulations or Events tab according to the request code. For UiReadEventMask the flow runs the
 * other way: the check list's ticks go into the session's event mask, and value is set to 0.
 */
#include "views/archives/ArchiveRequests.h"

#include "core/session/ModuleSession.h"
#include "views/archives/ArchiveTabs.h"

void DispatchArchiveRequest(TAccumulationsTab& accTab, TEventsTab& eventsTab,
                            TModuleSession& session, int code, int& value,
                            const TReplyData& reply) {
    ApplyArchiveRequest(session.archive, code, value, session.archiveSelector,
                        session.recordWithWeight, session.identity.serialNumber, reply);
    switch (code) {
    case UiEventStateRow:
        eventsTab.ShowSummaryRow(value);
        break;
    case UiEventArchiveRecord:
        eventsTab.ShowArchiveRecord(value);
        break;
    case UiEventMasks:
        eventsTab.ShowMask();
        break;
    case UiReadEventMask:
        eventsTab.CollectMask();
        session.eventMask = eventsTab.eventMask;
        value = 0;
        break;
    case UiAccRecord:
        accTab.ShowRecord(session.archiveSelector, value);
        break;
    default:
        break;
    }
}
