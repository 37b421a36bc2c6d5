/*
 * Holds the captions, result texts, open-failure hints and confirmation questions of the operation
 * runner as TextDef constants, each a key under MainForm/ with its English text. OperationCaption
 * reads the captions for operations 0 to 14 through a table in operation order, ResultMessage
 * reads the result texts, and OpenFailureReason reads the open-failure hints. Where a text holds
 * %1 or more, the caller fills the numbered places with arg, and a '|' separates the forms of a
 * counted text.
 */
#pragma once
// Texts of the operation runner: the captions shown while an operation runs and the result
// messages.

#include "core/text/TextDef.h"

// Caption of operation 0; OperationCaption's table lists this and the following captions by
// operation number, so a new operation needs its entry there too.
inline constexpr TextDef kMainFormReadConfigText{"MainForm/ReadConfigText", "Read config"};
inline constexpr TextDef kMainFormWriteConfigText{"MainForm/WriteConfigText", "Write config"};
inline constexpr TextDef kMainFormPasswordChangeText{"MainForm/PasswordChangeText",
                                                     "Change password"};
// Caption of operation 3; a status operation running a restart or transmit command shows the
// status view's button caption instead.
inline constexpr TextDef kMainFormDeviceStatusText{"MainForm/DeviceStatusText", "Device status"};
// This and the captions down to Set timeouts config are operations 4 to 10, in that order.
inline constexpr TextDef kMainFormSetDeviceText{"MainForm/SetDeviceText", "Set device config"};
inline constexpr TextDef kMainFormSetProtocolText{"MainForm/SetProtocolText",
                                                  "Set protocol config"};
inline constexpr TextDef kMainFormSetParamsText{"MainForm/SetParamsText", "Set params config"};
inline constexpr TextDef kMainFormSetTimeText{"MainForm/SetTimeText", "Set time config"};
inline constexpr TextDef kMainFormSetBatteryText{"MainForm/SetBatteryText", "Set batteries"};
inline constexpr TextDef kMainFormSetCountersText{"MainForm/SetCountersText",
                                                  "Set counters config"};
inline constexpr TextDef kMainFormSetTimeoutsText{"MainForm/SetTimeoutsText",
                                                  "Set timeouts config"};
// Captions of operations 11 to 13; operation 14 shows Clear events unless its selector is 3.
inline constexpr TextDef kMainFormReadAccText{"MainForm/ReadAccText", "Read accumulated values"};
inline constexpr TextDef kMainFormClearAccText{"MainForm/ClearAccText", "Clear accumulated values"};
inline constexpr TextDef kMainFormReadEventsText{"MainForm/ReadEventsText", "Read events"};
// Not in the caption table: chosen only for operation 14 with selector 3, which writes the event
// mask.
inline constexpr TextDef kMainFormSetEventMaskText{"MainForm/SetEventMaskText", "Set events mask"};
inline constexpr TextDef kMainFormClearEventsText{"MainForm/ClearEventsText", "Clear events"};

// Success texts: reading for operation 0, writing for 1, password for 2, and Operation completed
// for every other operation, which CompletedDetail's text can follow.
inline constexpr TextDef kMainFormReadingCompleteText{"MainForm/ReadingCompleteText",
                                                      "Reading complete"};
inline constexpr TextDef kMainFormWritingCompleteText{"MainForm/WritingCompleteText",
                                                      "Writing complete"};
inline constexpr TextDef kMainFormPasswordChangeCompleteText{"MainForm/PasswordChangeCompleteText",
                                                             "Password change completed"};
inline constexpr TextDef kMainFormOperationCompleteText{"MainForm/OperationCompleteText",
                                                        "Operation completed"};
// Shown alone for ExchangeError, and as the prefix of "Exchange error: '...'" for the module's
// codes 1 to 7 whose texts follow.
inline constexpr TextDef kMainFormExchangeErrorText{"MainForm/ExchangeErrorText", "Exchange error"};
// Code 1; this and the six texts below fill ResultMessage's table in code order, up to Device is
// busy for code 7, so their order in that table must not change.
inline constexpr TextDef kMainFormFunctionNotAvailableText{"MainForm/FunctionNotAvailableText",
                                                           "Function not available"};
inline constexpr TextDef kMainFormParameterNotAvailableText{"MainForm/ParameterNotAvailableText",
                                                            "Parameter not available"};
inline constexpr TextDef kMainFormArgumentNotAvailableText{"MainForm/ArgumentNotAvailableText",
                                                           "Argument not available"};
inline constexpr TextDef kMainFormIllegalAccessText{"MainForm/IllegalAccessText", "Illegal access"};
inline constexpr TextDef kMainFormDataBlockCorruptedText{"MainForm/DataBlockCorruptedText",
                                                         "Data block is corrupted"};
inline constexpr TextDef kMainFormEepromErrorText{"MainForm/EepromErrorText", "EEPROM error"};
inline constexpr TextDef kMainFormDeviceBusyText{"MainForm/DeviceBusyText", "Device is busy"};
// This text and the two after it are shown in yellow, not red.
inline constexpr TextDef kMainFormOperationAbortedText{"MainForm/OperationAbortedText",
                                                       "Operation aborted"};
inline constexpr TextDef kMainFormCancelledText{"MainForm/CancelledText", "Cancelled"};
inline constexpr TextDef kMainFormInterruptedText{"MainForm/InterruptedText", "Interrupted"};
// Shown in red, without the port name.
inline constexpr TextDef kMainFormIdentityNotReadText{
    "MainForm/IdentityNotReadText",
    "Nothing written: the module did not tell its serial number or network address"};
// Port setup, open, flush, write, timeout and packet errors get a space and the port's name
// appended.
inline constexpr TextDef kMainFormPortSetupFailedText{"MainForm/PortSetupFailedText",
                                                      "Port setup failed"};
// After the port name, OpenFailureReason's ": reason" follows when the caller has the open
// failure, with a hint from the texts below.
inline constexpr TextDef kMainFormErrorOpenPortText{"MainForm/ErrorOpenPortText",
                                                    "Error opening port"};
// Ways out after the system's reason why the port could not be opened; %1 is the group's name.
inline constexpr TextDef kMainFormOpenDeniedText{
    "MainForm/OpenDeniedText",
    "the device belongs to the group %1: add your user to it and log in again"};
// The way out when the device's group may not use it either (root:root 0600).
inline constexpr TextDef kMainFormOpenClosedText{
    "MainForm/OpenClosedText",
    "the device is not open to users: only the administrator can give access to it"};
// Added in brackets for EBUSY.
inline constexpr TextDef kMainFormOpenBusyText{"MainForm/OpenBusyText",
                                               "another program uses the port"};
// The reason when the port's device does not exist (a probe unplugged, a name mistyped).
inline constexpr TextDef kMainFormNoSuchPortText{"MainForm/NoSuchPortText", "No such port"};
inline constexpr TextDef kMainFormErrorFlushPortText{"MainForm/ErrorFlushPortText",
                                                     "Error flushing port"};
inline constexpr TextDef kMainFormErrorWritingPortText{"MainForm/ErrorWritingPortText",
                                                       "Error writing to port"};
inline constexpr TextDef kMainFormWritingTimeoutText{"MainForm/WritingTimeoutText",
                                                     "Timeout for writing to port"};
// Errors of a received packet, named after the port it came from.
inline constexpr TextDef kMainFormPacketLengthErrorText{"MainForm/PacketLengthErrorText",
                                                        "Packet length error from port"};
inline constexpr TextDef kMainFormPacketChecksumErrorText{"MainForm/PacketChecksumErrorText",
                                                          "Packet checksum error from port"};
inline constexpr TextDef kMainFormPackageFormatErrorText{"MainForm/PackageFormatErrorText",
                                                         "Packet format error from port"};
inline constexpr TextDef kMainFormWaitingTimeoutText{"MainForm/WaitingTimeoutText",
                                                     "Timeout for waiting a reply from port"};
// Shown in red without a port name, as are the password, parameter, code page and value texts
// below.
inline constexpr TextDef kMainFormDeviceNotFoundText{"MainForm/DeviceNotFoundText",
                                                     "NB-IoT device not found"};
inline constexpr TextDef kMainFormInvalidPasswordText{"MainForm/InvalidPasswordText",
                                                      "Invalid password"};
inline constexpr TextDef kMainFormManyParametersText{"MainForm/ManyParametersText",
                                                     "Too many parameters selected"};
inline constexpr TextDef kMainFormTextNotInCodePageText{
    "MainForm/TextNotInCodePageText",
    "A text holds a character that the module's code page cannot hold"};
inline constexpr TextDef kMainFormValueNotHeldText{
    "MainForm/ValueNotHeldText", "A value cannot be held by the module: nothing written"};
// Counted texts (Plural.h): one form for each of the language's plural forms.
inline constexpr TextDef kMainFormVerificationFailedText{
    "MainForm/VerificationFailedText",
    "Verification failed: %1 value differs|Verification failed: %1 values differ"};
// A counted text like the one above; %1 is the number of values read back as written.
inline constexpr TextDef kMainFormVerifiedText{
    "MainForm/VerifiedText", "Writing complete and verified: %1 value read back as written|"
                             "Writing complete and verified: %1 values read back as written"};
// %1 is the name of the box to tick.
inline constexpr TextDef kMainFormNothingToWriteText{
    "MainForm/NothingToWriteText", "Nothing written: tick \"%1\" to write this page"};
// Followed by " №" and the code when a result code has no text of its own.
inline constexpr TextDef kMainFormUndefinedErrorText{"MainForm/UndefinedErrorText",
                                                     "Undefined error"};
// Questions for clearing the event archive and the accumulated values; they take no arguments.
inline constexpr TextDef kMainFormClearEventsQuestionText{"MainForm/ClearEventsQuestionText",
                                                          "Clear events archive?"};
inline constexpr TextDef kMainFormClearAccQuestionText{"MainForm/ClearAccQuestionText",
                                                       "Clear accumulated values archive?"};
// Under the questions: what goes, and that it does not come back.
inline constexpr TextDef kMainFormClearEventsWhatText{
    "MainForm/ClearEventsWhatText",
    "The event status and the event archive are erased in the module."};
inline constexpr TextDef kMainFormClearAccWhatText{
    "MainForm/ClearAccWhatText",
    "The daily, monthly and yearly archives are erased in the module."};
inline constexpr TextDef kMainFormCannotBeUndoneText{"MainForm/CannotBeUndoneText",
                                                     "This cannot be undone."};
// A write that would give the module another serial number than its own.
inline constexpr TextDef kMainFormChangeIdentityQuestionText{
    "MainForm/ChangeIdentityQuestionText",
    "The module on the probe is %1; the pages would write serial number %2 to it. Write anyway?"};
// The same of the network address, and of both.
inline constexpr TextDef kMainFormChangeNetAddressQuestionText{
    "MainForm/ChangeNetAddressQuestionText",
    "The module on the probe has network address %1; the pages would write network address %2 to "
    "it. Write anyway?"};
// %1 and %2 are the module's serial number and network address, %3 and %4 the pair the pages would
// write.
inline constexpr TextDef kMainFormChangeSerialAndAddressQuestionText{
    "MainForm/ChangeSerialAndAddressQuestionText",
    "The module on the probe is %1 with network address %2; the pages would write serial number "
    "%3 and network address %4 to it. Write anyway?"};
// A device write to a module that did not answer the read of its serial number or address.
inline constexpr TextDef kMainFormIdentityUnknownQuestionText{
    "MainForm/IdentityUnknownQuestionText",
    "The module on the probe did not tell its serial number or network address; the pages would "
    "write serial number %1 and network address %2 to it. Write anyway?"};
