#pragma once
// The device-status operation (3): polls the module while the status view is on screen and
// sends the restart and transmit commands the view asks for.

#include "core/session/StatusState.h"

#include <cstdint>

// The commands the status view sends (W(69, command) with no data); a journal record of one
// names it by the same byte.
inline constexpr uint8_t kRestartCommand = 240;
inline constexpr uint8_t kTransmitCommand = 255;

class TModuleSession;
struct TLinkContext;

int DeviceStatus(TModuleSession& session);

// One poll: working time, status block, counters (with or without weight), progress and
// batteries, each into its own buffer of the snapshot.
int PollStatus(TLinkContext& link, TStatusSnapshot& snapshot, bool withWeight);
