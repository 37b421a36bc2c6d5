/*
 * Defines the journal's user-facing messages and view labels as TextDef constants, each a key and
 * its English text with %n placeholders; the writer's JournalNoticeText fills the notice messages
 * by Kind.
 */
#pragma once
// Texts of the service journal: its messages and its view.

#include "core/text/TextDef.h"

// Shown for a NotWritten notice, when the journal refused the batch but the spool took it: %1 is
// the journal's display name, %2 the reason the store or spool gave.
inline constexpr TextDef kJournalNotWrittenText{
    "Journal/NotWrittenText",
    "The journal could not be written (%1): %2. The record is kept and written with the next one."};
// %1 is the path the damaged SQLite file was moved to; the writer tells it once for each new path.
inline constexpr TextDef kJournalMovedAsideText{
    "Journal/MovedAsideText",
    "The journal file was damaged: it was moved aside as %1 and a new journal started."};
// Shown for a Held notice, when neither the journal nor the spool took the records and the writer
// thread keeps them in memory to retry: %1 is the journal, %2 the store's reason joined to the
// spool's error.
inline constexpr TextDef kJournalHeldText{
    "Journal/HeldText",
    "The journal could not be written (%1): %2. The record is held and written with the next "
    "one; it is lost if the program ends first."};
// Told once per record when Finish or the loop's end cannot spool it: %1 is the reason, %2 the
// record's name (operation, serial number or device ID, start time).
inline constexpr TextDef kJournalLostText{"Journal/LostText",
                                          "The journal record could not be kept: %1 (%2)"};
// Told once per record when Finish gave the journal up or it missed its deadline but the spool
// holds the record: %1 is the journal, %2 the record's name.
inline constexpr TextDef kJournalPendingText{
    "Journal/PendingText",
    "The journal (%1) did not answer in time: the record waits in the spool and is written "
    "with the next one (%2)"};
// %1 is how many spool lines could not be read, %2 the side file they were moved to.
inline constexpr TextDef kJournalSetAsideText{
    "Journal/SetAsideText",
    "%1 line(s) of the journal's spool could not be read: they were moved to %2"};
inline constexpr TextDef kJournalNameRefusedText{
    "Journal/NameRefusedText", "The journal cannot be used, and nothing is recorded: %1"};
// A record's line settings.
inline constexpr TextDef kJournalLineSettingsText{
    "Journal/LineSettingsText", "%1, read timeout %2 ms, break timeout %3 ms, %4 attempts"};
inline constexpr TextDef kJournalFrameEndText{"Journal/FrameEndText", ", frame end"};
// A status view's record: how often it polled the module.
inline constexpr TextDef kJournalPollsText{"Journal/PollsText", "%1 poll|%1 polls"};
inline constexpr TextDef kJournalCaption{"Journal/Caption", "Journal"};
inline constexpr TextDef kJournalHint{"Journal/Hint",
                                      "Service journal: every operation on every module"};
inline constexpr TextDef kJournalStartedText{"Journal/StartedText", "Started"};
inline constexpr TextDef kJournalEndedText{"Journal/EndedText", "Ended"};
inline constexpr TextDef kJournalOperationText{"Journal/OperationText", "Operation"};
inline constexpr TextDef kJournalOriginText{"Journal/OriginText", "From"};
inline constexpr TextDef kJournalWindowText{"Journal/WindowText", "window"};
inline constexpr TextDef kJournalCommandLineText{"Journal/CommandLineText", "command line"};
inline constexpr TextDef kJournalPortText{"Journal/PortText", "Port"};
inline constexpr TextDef kJournalLineText{"Journal/LineText", "Line settings"};
inline constexpr TextDef kJournalDeviceIdText{"Journal/DeviceIdText", "Device ID"};
inline constexpr TextDef kJournalFirmwareText{"Journal/FirmwareText", "Firmware"};
inline constexpr TextDef kJournalSerialText{"Journal/SerialText", "Serial number"};
inline constexpr TextDef kJournalNetAddressText{"Journal/NetAddressText", "Network address"};
inline constexpr TextDef kJournalUserIdText{"Journal/UserIdText", "User ID"};
inline constexpr TextDef kJournalResultText{"Journal/ResultText", "Result"};
inline constexpr TextDef kJournalCodeText{"Journal/CodeText", "Code"};
inline constexpr TextDef kJournalDurationText{"Journal/DurationText", "Duration, s"};
inline constexpr TextDef kJournalFramesText{"Journal/FramesText", "Frames"};
inline constexpr TextDef kJournalRepeatsText{"Journal/RepeatsText", "Repeats"};
inline constexpr TextDef kJournalTitleText{"Journal/TitleText", "Service journal"};
inline constexpr TextDef kJournalNotReadText{"Journal/NotReadText",
                                             "The journal could not be read (%1): %2"};
inline constexpr TextDef kJournalOffText{"Journal/OffText", "The journal is off"};
// A verified write whose read-back failed: the write went through, its effect was not checked.
inline constexpr TextDef kJournalNotReadBackText{"Journal/NotReadBackText",
                                                 "Written, not read back: %1"};
