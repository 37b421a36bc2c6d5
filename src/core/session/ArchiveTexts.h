/*
 * Holds the captions, column headings, check box texts and event kind names of the Accumulations
 * and Events tabs as TextDef constants, each pairing a "MainForm/" key with English wording. The
 * column heading arrays line up with the cells ArchiveDecode produces, and kEventNames is indexed
 * by event code minus one, which EventKindName relies on.
 */
#pragma once
// Texts of the Accumulations and Events tabs: sub-page captions, grid headings, the weight check
// boxes and the names of the 28 event kinds.

#include "core/session/ArchiveLayout.h"
#include "core/text/TextDef.h"

#include <array>

// The captions of the two archive tabs, which the reports' titles carry.
inline constexpr TextDef kMainFormAccTabSheetCaption{"MainForm/AccTabSheetCaption",
                                                     "Accumulations"};
// Both tab captions also head the reports, so renaming one changes the report titles.
inline constexpr TextDef kMainFormEventsTabSheetCaption{"MainForm/EventsTabSheetCaption", "Events"};

// Accumulations tab.
inline constexpr TextDef kMainFormAccDayTabSheetCaption{"MainForm/AccDayTabSheetCaption", "Daily"};
// The three accumulation sub-pages follow archive kinds 1 to 3: daily, monthly, yearly.
inline constexpr TextDef kMainFormAccMonthTabSheetCaption{"MainForm/AccMonthTabSheetCaption",
                                                          "Monthly"};
inline constexpr TextDef kMainFormAccYearTabSheetCaption{"MainForm/AccYearTabSheetCaption",
                                                         "Yearly"};
// One such box per accumulation sub-page; ReadAcc takes its state once, at the start of a read, as
// the form to read in.
inline constexpr TextDef kMainFormWithWeightCaption{"MainForm/WithWeightCaption",
                                                    "With pulse weight"};
// Beside a grid whose box no longer shows the form its records were read in.
inline constexpr TextDef kMainFormAccReadWithWeightText{
    "MainForm/AccReadWithWeightText", "Values read with pulse weight; read again to change"};
// Shown when records read without weight sit under a box that is now checked.
inline constexpr TextDef kMainFormAccReadWithoutWeightText{
    "MainForm/AccReadWithoutWeightText",
    "Raw pulses, read without pulse weight; read again to change"};
inline constexpr TextDef kMainFormAccCol0Text{"MainForm/AccCol0Text", "Order"};
inline constexpr TextDef kMainFormAccCol1Text{"MainForm/AccCol1Text", "Counter 1"};
inline constexpr TextDef kMainFormAccCol2Text{"MainForm/AccCol2Text", "Counter 2"};
// The difference is filled from the first field of each record, at offset 0 in both forms.
inline constexpr TextDef kMainFormAccCol3Text{"MainForm/AccCol3Text", "Difference"};
inline constexpr TextDef kMainFormAccCol4Text{"MainForm/AccCol4Text", "Time"};
// Index k is the heading of AccRecordTexts' texts[k] and of cell k in TArchiveRecords::acc.
inline constexpr std::array<const TextDef*, 5> kAccColumnTexts = {
    &kMainFormAccCol0Text, &kMainFormAccCol1Text, &kMainFormAccCol2Text, &kMainFormAccCol3Text,
    &kMainFormAccCol4Text};

// Events tab.
inline constexpr TextDef kMainFormEventStateTabSheetCaption{"MainForm/EventStateTabSheetCaption",
                                                            "Status"};
// Status, Archive and Masks are the event sub-pages ReadEvents reads for selectors 1, 2 and 3; on
// Masks the second command writes the mask instead of clearing.
inline constexpr TextDef kMainFormEventArcTabSheetCaption{"MainForm/EventArcTabSheetCaption",
                                                          "Archive"};
inline constexpr TextDef kMainFormEventMaskTabSheetCaption{"MainForm/EventMaskTabSheetCaption",
                                                           "Masks"};
// Column 0 is the kind's name; EventSummaryTexts fills only columns 1 to 8.
inline constexpr TextDef kMainFormEventStateCol0Text{"MainForm/EventStateCol0Text", "Name"};
// True or false from bit 7 of the form byte, for forms 2 and 3 only.
inline constexpr TextDef kMainFormEventStateCol1Text{"MainForm/EventStateCol1Text", "State"};
inline constexpr TextDef kMainFormEventStateCol2Text{"MainForm/EventStateCol2Text", "Number"};
inline constexpr TextDef kMainFormEventStateCol3Text{"MainForm/EventStateCol3Text", "First time"};
inline constexpr TextDef kMainFormEventStateCol4Text{"MainForm/EventStateCol4Text", "Last time"};
// The 32-bit values at offsets 15 and 19 of forms 2 and 3.
inline constexpr TextDef kMainFormEventStateCol5Text{"MainForm/EventStateCol5Text", "Total,s"};
inline constexpr TextDef kMainFormEventStateCol6Text{"MainForm/EventStateCol6Text", "Last,s"};
// Counters 1 and 2 come only from form 3 records, at offsets 23 and 27.
inline constexpr TextDef kMainFormEventStateCol7Text{"MainForm/EventStateCol7Text", "Counter 1"};
inline constexpr TextDef kMainFormEventStateCol8Text{"MainForm/EventStateCol8Text", "Counter 2"};
// Nine headings, one more than EventSummaryTexts' eight cells, because the name takes column 0.
inline constexpr std::array<const TextDef*, 9> kEventStateColumnTexts = {
    &kMainFormEventStateCol0Text, &kMainFormEventStateCol1Text, &kMainFormEventStateCol2Text,
    &kMainFormEventStateCol3Text, &kMainFormEventStateCol4Text, &kMainFormEventStateCol5Text,
    &kMainFormEventStateCol6Text, &kMainFormEventStateCol7Text, &kMainFormEventStateCol8Text};
// Column 2 has no TextDef: its heading is kEventMarkerText, the same dot EventRecordView puts in
// rows whose bit 15 is clear.
inline constexpr TextDef kMainFormEventArcCol0Text{"MainForm/EventArcCol0Text", "Order"};
inline constexpr TextDef kMainFormEventArcCol1Text{"MainForm/EventArcCol1Text", "Time"};
// The low 15 bits of the record's first word.
inline constexpr TextDef kMainFormEventArcCol3Text{"MainForm/EventArcCol3Text", "Code"};
// For code 1 the name carries the restart cause in two hexadecimal digits.
inline constexpr TextDef kMainFormEventArcCol4Text{"MainForm/EventArcCol4Text", "Event"};
// Heading of the marker column; not translated.
inline constexpr const char16_t* kEventMarkerText = u"\u25CF";

// Event kinds, code 1 first.
inline constexpr TextDef kMainFormEventRestart{"MainForm/EventRestart", "Restart"};
inline constexpr TextDef kMainFormEventActivate{"MainForm/EventActivate", "Activate"};
inline constexpr TextDef kMainFormEventDeactivate{"MainForm/EventDeactivate", "Deactivate"};
inline constexpr TextDef kMainFormEventMagnit{"MainForm/EventMagnit", "Magnetic field"};
inline constexpr TextDef kMainFormEventOpto{"MainForm/EventOpto", "Opto"};
inline constexpr TextDef kMainFormEventPasswordFail{"MainForm/EventPasswordFail", "Fail password"};
// Code 7, mask bit 6; the opening mask's first byte 0x3F leaves bits 6 and 7 clear, turning off
// Send and Success send.
inline constexpr TextDef kMainFormEventSend{"MainForm/EventSend", "Send"};
inline constexpr TextDef kMainFormEventSendSuccess{"MainForm/EventSendSuccess", "Success send"};
inline constexpr TextDef kMainFormEventSendFail{"MainForm/EventSendFail", "Fail send"};
// Code 10, bit 9; the second byte 0xF9 clears bits 1 and 2 of that byte, which are Ack recv and
// Command recv (code 11).
inline constexpr TextDef kMainFormEventRecvAck{"MainForm/EventRecvAck", "Ack recv"};
inline constexpr TextDef kMainFormEventRecvCmd{"MainForm/EventRecvCmd", "Command recv"};
inline constexpr TextDef kMainFormEventOverflow{"MainForm/EventOverflow", "Overflow"};
inline constexpr TextDef kMainFormEventStrongLighting{"MainForm/EventStrongLighting",
                                                      "Strong lighting"};
inline constexpr TextDef kMainFormEventRemovedFromMeter{"MainForm/EventRemovedFromMeter",
                                                        "Removed from meter"};
inline constexpr TextDef kMainFormEventReverseFlow{"MainForm/EventReverseFlow", "Reverse flow"};
inline constexpr TextDef kMainFormEventExceededBatteryLife1{"MainForm/EventExceededBatteryLife1",
                                                            "Exceeded battery 1 life"};
inline constexpr TextDef kMainFormEventExceededBatteryLife2{"MainForm/EventExceededBatteryLife2",
                                                            "Exceeded battery 2 life"};
inline constexpr TextDef kMainFormEventProtocolChanged{"MainForm/EventProtocolChanged",
                                                       "Protocol config changed"};
inline constexpr TextDef kMainFormEventCounterChanged{"MainForm/EventCounterChanged",
                                                      "Counter config changed"};
inline constexpr TextDef kMainFormEventDeviceChanged{"MainForm/EventDeviceChanged",
                                                     "Device config changed"};
inline constexpr TextDef kMainFormEventBatteryChanged{"MainForm/EventBatteryChanged",
                                                      "Battery config changed"};
inline constexpr TextDef kMainFormEventTimeChanged{"MainForm/EventTimeChanged",
                                                   "Time config changed"};
inline constexpr TextDef kMainFormEventPasswordChanged{"MainForm/EventPasswordChanged",
                                                       "Password changed"};
inline constexpr TextDef kMainFormEventDaysCleared{"MainForm/EventDaysCleared", "Days cleared"};
inline constexpr TextDef kMainFormEventMonthsCleared{"MainForm/EventMonthsCleared",
                                                     "Months cleared"};
inline constexpr TextDef kMainFormEventYearsCleared{"MainForm/EventYearsCleared", "Years cleared"};
inline constexpr TextDef kMainFormEventEventsCleared{"MainForm/EventEventsCleared",
                                                     "Events cleared"};
// Code 28, mask bit 27, the last bit the mask page reads.
inline constexpr TextDef kMainFormEventRestartManual{"MainForm/EventRestartManual",
                                                     "Manual restart"};

// Entry k names event code k + 1; moving an entry renames archive rows and mask check boxes, and
// the array must hold all kEventKindCount pointers since EventKindName dereferences any of them.
inline constexpr std::array<const TextDef*, kEventKindCount> kEventNames = {
    &kMainFormEventRestart,
    &kMainFormEventActivate,
    &kMainFormEventDeactivate,
    &kMainFormEventMagnit,
    &kMainFormEventOpto,
    &kMainFormEventPasswordFail,
    &kMainFormEventSend,
    &kMainFormEventSendSuccess,
    &kMainFormEventSendFail,
    &kMainFormEventRecvAck,
    &kMainFormEventRecvCmd,
    &kMainFormEventOverflow,
    &kMainFormEventStrongLighting,
    &kMainFormEventRemovedFromMeter,
    &kMainFormEventReverseFlow,
    &kMainFormEventExceededBatteryLife1,
    &kMainFormEventExceededBatteryLife2,
    &kMainFormEventProtocolChanged,
    &kMainFormEventCounterChanged,
    &kMainFormEventDeviceChanged,
    &kMainFormEventBatteryChanged,
    &kMainFormEventTimeChanged,
    &kMainFormEventPasswordChanged,
    &kMainFormEventDaysCleared,
    &kMainFormEventMonthsCleared,
    &kMainFormEventYearsCleared,
    &kMainFormEventEventsCleared,
    &kMainFormEventRestartManual,
};
