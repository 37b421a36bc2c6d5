#pragma once
// The device-status operation (3): polls the module while the status view is on screen and
// sends the restart and transmit commands the view asks for.

#include "core/session/StatusState.h"

class TModuleSession;
struct TLinkContext;

int DeviceStatus(TModuleSession& session);

// One poll: working time, status block, counters (with or without weight), progress and
// batteries, each into its own buffer of the snapshot.
int PollStatus(TLinkContext& link, TStatusSnapshot& snapshot, bool withWeight);
