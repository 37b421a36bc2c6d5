/*
 * Defines the captions of the configuration tab's side buttons, each a TextDef pairing a key under
 * MainForm/ with its English caption.
 */
#pragma once
// Captions of the configuration tab's side buttons.

#include "core/text/TextDef.h"

// Each key follows MainForm/<Name>ButtonCaption, matching its constant's name.
inline constexpr TextDef kMainFormDeviceButtonCaption{"MainForm/DeviceButtonCaption", "Device"};
inline constexpr TextDef kMainFormProtocolButtonCaption{"MainForm/ProtocolButtonCaption",
                                                        "Protocol"};
inline constexpr TextDef kMainFormParamsButtonCaption{"MainForm/ParamsButtonCaption", "Parameters"};
inline constexpr TextDef kMainFormTimeButtonCaption{"MainForm/TimeButtonCaption", "Time"};
inline constexpr TextDef kMainFormBatteryButtonCaption{"MainForm/BatteryButtonCaption", "Battery"};
inline constexpr TextDef kMainFormCountersButtonCaption{"MainForm/CountersButtonCaption",
                                                        "Counters"};
inline constexpr TextDef kMainFormTimeoutsButtonCaption{"MainForm/TimeoutsButtonCaption",
                                                        "Timeouts"};
