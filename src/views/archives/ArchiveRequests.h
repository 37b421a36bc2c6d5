#pragma once
// The archive operations' requests 4 to 7 and 9, served by the archive tabs on the
// user-interface thread (the two questions, 8 and 10, are the host's).

#include "core/session/ReplyData.h"

class TAccumulationsTab;
class TEventsTab;
class TModuleSession;

void DispatchArchiveRequest(TAccumulationsTab& accTab, TEventsTab& eventsTab,
                            TModuleSession& session, int code, int& value, const TReplyData& reply);
