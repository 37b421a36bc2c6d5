/*
 * Defines the texts for the Device, Time, Battery, Counters and Timeouts pages. Each TextDef pairs
 * a language key under "MainForm/" with the English text used by default, in the same
 * key-then-name order that ParamCatalogue passes to Tr.
 */
#pragma once
// Texts of the Device, Time, Battery, Counters and Timeouts pages and of their Write buttons.
// Label texts marked "colon" get a trailing ":" when put on the page.

#include "core/session/StatusTexts.h"
#include "core/text/TextDef.h"

// Device page (labels: colon).
inline constexpr TextDef kMainFormIDLabelCaption{"MainForm/IDLabelCaption", "Device ID"};
// Shown with the software version the module reports. The first two fields of each TextDef must
// stay in key, default order.
inline constexpr TextDef kMainFormSoftVerLabelCaption{"MainForm/SoftVerLabelCaption",
                                                      "Software version"};
// Device type label; it sits beside the serial number and the manufacture date on the Device page.
inline constexpr TextDef kMainFormTypeLabelCaption{"MainForm/TypeLabelCaption", "Device type"};
// Label for the date of manufacture; the "Set current date" box further down arms a write of this
// date.
inline constexpr TextDef kMainFormAssemblyDataLabelCaption{"MainForm/AssemblyDataLabelCaption",
                                                           "Manufacture date"};
inline constexpr TextDef kMainFormSerialNumberLabelCaption{"MainForm/SerialNumberLabelCaption",
                                                           "Serial number"};
// Network address label; the value is part of the device settings that "Set device settings"
// writes.
inline constexpr TextDef kMainFormNetAdrLabelCaption{"MainForm/NetAdrLabelCaption",
                                                     "Network address"};
inline constexpr TextDef kMainFormUserIDLabelCaption{"MainForm/UserIDLabelCaption", "User ID"};
// Text of the box stored in pages.device.setManufactureDate. ClearWriteChoices unticks it, so it
// arms only one write.
inline constexpr TextDef kMainFormSetManufCaption{"MainForm/SetManufCaption", "Set current date"};
// Text of the box stored in pages.device.setDevice; ClearWriteChoices unticks it as well.
inline constexpr TextDef kMainFormSetDeviceCaption{"MainForm/SetDeviceCaption",
                                                   "Set device settings"};

// Time page (labels: colon).
inline constexpr TextDef kMainFormCurrentPCTimeLabelCaption{"MainForm/CurrentPCTimeLabelCaption",
                                                            "PC time"};
// Label of the module's clock, held in TTimeData.currentTime; EncodeTime reads it as a date-time
// and writes the text back normalised.
inline constexpr TextDef kMainFormCurrentTimeLabelCaption{"MainForm/CurrentTimeLabelCaption",
                                                          "Device time"};
// Working time is held in TTimeData.workingTime. EncodeTime never encodes it, so it is only shown.
inline constexpr TextDef kMainFormWorkingTimeLabelCaption{"MainForm/WorkingTimeLabelCaption",
                                                          "Working time, s"};
// Label of the box held in TTimeData.timeSync; EncodeTime stores it as byte 0 of image.timeSync.
inline constexpr TextDef kMainFormTimeSyncLabelCaption{"MainForm/TimeSyncLabelCaption",
                                                       "Time synchronization"};
inline constexpr TextDef kMainFormTimeSyncHint{"MainForm/TimeSyncHint",
                                               "Time synchronization with a telecom operator"};
// The zone is whole hours. A text that is not a signed byte becomes +3 when encoded.
inline constexpr TextDef kMainFormTimeZoneLabelCaption{"MainForm/TimeZoneLabelCaption",
                                                       "Time zone, h"};
inline constexpr TextDef kMainFormTimeZoneEditHint{"MainForm/TimeZoneEditHint", "Local time zone"};
// Label of the two fields lowerLimit and upperLimit. Each is read as a 16-bit number, 0 when it is
// not one.
inline constexpr TextDef kMainFormDiffTimeLimitLabelCaption{"MainForm/DiffTimeLimitLabelCaption",
                                                            "Time difference limits, s"};
// Label of daylightBegin; EncodeTime reads it as a date-time like the clock.
inline constexpr TextDef kMainFormDaylightBeginLabelCaption{"MainForm/DaylightBeginLabelCaption",
                                                            "Daylight saving begin"};
inline constexpr TextDef kMainFormDaylightEndLabelCaption{"MainForm/DaylightEndLabelCaption",
                                                          "Daylight saving end"};
// Caption of setPcClock. If both clock boxes are ticked, EncodeTime gives it precedence over the
// page clock.
inline constexpr TextDef kMainFormCurrentPCTimeCaption{"MainForm/CurrentPCTimeCaption", "Set"};
// Caption of setPageClock. SettleTimeBoxes unticks setPcClock when this box is ticked.
inline constexpr TextDef kMainFormCurrentTimeCaption{"MainForm/CurrentTimeCaption", "Set"};
// The three daylight saving captions belong to disableDs, autoDs and setDs; EncodeTime sends only
// one of them.
inline constexpr TextDef kMainFormDisableDSCaption{"MainForm/DisableDSCaption", "Disable"};
inline constexpr TextDef kMainFormAutoDSCaption{"MainForm/AutoDSCaption", "Auto"};
// Caption of setDs; ticking it unticks Disable and Auto through SettleTimeBoxes.
inline constexpr TextDef kMainFormSetDSCaption{"MainForm/SetDSCaption", "Set"};

// Battery page (labels: colon; "max." and "cur." without).
inline constexpr TextDef kMainFormBatteryMaxLabelCaption{"MainForm/BatteryMaxLabelCaption", "max."};
// Label shown above the current charge fields battery1Current and battery2Current, without a
// colon.
inline constexpr TextDef kMainFormBatteryCurLabelCaption{"MainForm/BatteryCurLabelCaption", "cur."};
inline constexpr TextDef kMainFormBatteryMaxEditHint{"MainForm/BatteryMaxEditHint",
                                                     "Maximum battery charge"};
inline constexpr TextDef kMainFormBatteryCurEditHint{"MainForm/BatteryCurEditHint",
                                                     "Current battery charge"};
// Caption of TBatteryData.set, which sets BatterySet when encoded.
inline constexpr TextDef kMainFormBatteryCheckCaption{"MainForm/BatteryCheckCaption",
                                                      "Set batteries"};
// Caption of TBatteryData.replaced, which sets BatteryNew; SettleBatteryBoxes unticks "Set
// batteries" when this box is ticked.
inline constexpr TextDef kMainFormBatteryNewCheckCaption{"MainForm/BatteryNewCheckCaption",
                                                         "Set new batteries"};

// Counters page (labels: colon).
inline constexpr TextDef kMainFormCountersLabelCaption{"MainForm/CountersLabelCaption",
                                                       "Pulse counters"};
// Marks counter1 and counter2 as raw counts; the pulse weights sit in their own multiplier and
// divider fields.
inline constexpr TextDef kMainFormWithoutWeightLabelCaption{"MainForm/WithoutWeightLabelCaption",
                                                            "(without pulse weight)"};
// Label of max1 and max2. Below the firmware that keeps a separate one for counter 2, MirrorMax1
// copies max1 into max2.
inline constexpr TextDef kMainFormMaxCounterLabelCaption{"MainForm/MaxCounterLabelCaption",
                                                         "Maximum counter"};
// Label of the multiplier and divider pair; MirrorWeight1 copies counter 1's pair to counter 2 in
// the same case.
inline constexpr TextDef kMainFormPulseWeightLabelCaption{"MainForm/PulseWeightLabelCaption",
                                                          "Pulse weight"};
// Caption of TCountersData.set; EncodeCounters returns it as the counters write flag.
inline constexpr TextDef kMainFormCountersCheckCaption{"MainForm/CountersCheckCaption",
                                                       "Set counters"};

// Timeouts page (labels: colon).
inline constexpr TextDef kMainFormPollingPeriodLabelCaption{"MainForm/PollingPeriodLabelCaption",
                                                            "Sensors polling period, ms"};
// Each Timeouts label has an EditHint with a longer description. The units in the labels are ms,
// µs and s, and the items are encoded as 16-bit numbers.
inline constexpr TextDef kMainFormPollingPeriodEditHint{"MainForm/PollingPeriodEditHint",
                                                        "Turnover sensors polling period"};
inline constexpr TextDef kMainFormLightingTimeLabelCaption{"MainForm/LightingTimeLabelCaption",
                                                           "Sensors lighting time, µs"};
inline constexpr TextDef kMainFormLightingTimeEditHint{"MainForm/LightingTimeEditHint",
                                                       "Turnover sensors lighting time"};
inline constexpr TextDef kMainFormDelayBeforeLabelCaption{"MainForm/DelayBeforeLabelCaption",
                                                          "Delay before measurement, µs"};
inline constexpr TextDef kMainFormDelayBeforeEditHint{"MainForm/DelayBeforeEditHint",
                                                      "Delay before measuring sensors voltage"};
inline constexpr TextDef kMainFormDelayBetweenLabelCaption{"MainForm/DelayBetweenLabelCaption",
                                                           "Delay between measurement, µs"};
// Hint for the delay between the two measurements the label names.
inline constexpr TextDef kMainFormDelayBetweenEditHint{
    "MainForm/DelayBetweenEditHint", "Delay between measurements of illuminated and unlit sensors"};
inline constexpr TextDef kMainFormActivationTimeoutLabelCaption{
    "MainForm/ActivationTimeoutLabelCaption", "Magnet activation timeout, s"};
inline constexpr TextDef kMainFormActivationTimeoutEditHint{
    "MainForm/ActivationTimeoutEditHint", "Timeout for device activation by magnet"};
inline constexpr TextDef kMainFormDeactivationTimeoutLabelCaption{
    "MainForm/DeactivationTimeoutLabelCaption", "Deactivation timeout, s"};
inline constexpr TextDef kMainFormDeactivationTimeoutEditHint{
    "MainForm/DeactivationTimeoutEditHint",
    "Deactivation timeout after removing the device from the water meter"};
// The opto timeouts are, like the other timing items, one slot each in image.sensorTiming, taken
// from kSensorTimingItems.
inline constexpr TextDef kMainFormOptoOnTimeoutLabelCaption{"MainForm/OptoOnTimeoutLabelCaption",
                                                            "Opto turn-on timeout, s"};
inline constexpr TextDef kMainFormOptoOnTimeoutEditHint{
    "MainForm/OptoOnTimeoutEditHint", "Optical port activation timeout from magnet"};
inline constexpr TextDef kMainFormOptoOffTimeoutLabelCaption{"MainForm/OptoOffTimeoutLabelCaption",
                                                             "Opto turn-off timeout, s"};
inline constexpr TextDef kMainFormOptoOffTimeoutEditHint{
    "MainForm/OptoOffTimeoutEditHint", "Optical port shutdown timeout when communication stops"};
inline constexpr TextDef kMainFormDeactivatedPollingPeriodLabelCaption{
    "MainForm/DeactivatedPollingPeriodLabelCaption", "Deactivated polling period, ms"};
inline constexpr TextDef kMainFormDeactivatedPollingPeriodEditHint{
    "MainForm/DeactivatedPollingPeriodEditHint",
    "Turnover sensors polling period in deactivated state"};
// Noise filter in ms; it is encoded through kSensorTimingItems like the other Timeouts fields.
inline constexpr TextDef kMainFormNoiseFilterLabelCaption{"MainForm/NoiseFilterLabelCaption",
                                                          "Pulse noise filter, ms"};
inline constexpr TextDef kMainFormNoiseFilterEditHint{"MainForm/NoiseFilterEditHint",
                                                      "Noise filter in pulse counting mode"};

// Write buttons of the five pages.
inline constexpr TextDef kMainFormDeviceBtnCaption{"MainForm/DeviceBtnCaption", "Write"};
// Each of the five Write buttons has the same caption "Write"; only the hint names the page it
// writes.
inline constexpr TextDef kMainFormDeviceBtnHint{"MainForm/DeviceBtnHint", "Write device config"};
inline constexpr TextDef kMainFormTimeBtnCaption{"MainForm/TimeBtnCaption", "Write"};
// Hint of the Time page's button, which writes what EncodeTime puts in the image.
inline constexpr TextDef kMainFormTimeBtnHint{"MainForm/TimeBtnHint", "Write time config"};
inline constexpr TextDef kMainFormBatteryBtnCaption{"MainForm/BatteryBtnCaption", "Write"};
inline constexpr TextDef kMainFormBatteryBtnHint{"MainForm/BatteryBtnHint",
                                                 "Write batteries config"};
inline constexpr TextDef kMainFormCountersBtnCaption{"MainForm/CountersBtnCaption", "Write"};
inline constexpr TextDef kMainFormCountersBtnHint{"MainForm/CountersBtnHint",
                                                  "Write counters config"};
inline constexpr TextDef kMainFormTimeoutsBtnCaption{"MainForm/TimeoutsBtnCaption", "Write"};
// Hint of the Timeouts page's button, whose write carries sensorTimingFlags set by EncodeTimeouts.
inline constexpr TextDef kMainFormTimeoutsBtnHint{"MainForm/TimeoutsBtnHint",
                                                  "Write timeouts config"};
