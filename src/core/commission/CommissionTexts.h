/*
 * Holds the user-facing strings of the commissioning round as constexpr TextDef pairs, each of a
 * Commission/ key and its English text. Callers pass one to Tr and fill its %1, %2… markers with
 * QString::arg in order, so the count and meaning of the markers is part of each text's contract
 * with its callers. ParseModuleList builds its refusals from the list texts, and ListErrorText
 * puts a line and column before them. The probe code builds the round's lines and the rows' states
 * from the round and state texts.
 */
#pragma once
// The texts of the commissioning round: the module list's refusals, the round's lines and the
// window's dialog.

#include "core/text/TextDef.h"

// The module list.
inline constexpr TextDef kCommissionListNotUtf8Text{"Commission/ListNotUtf8Text",
                                                    "The list is not UTF-8 text"};
// Refused at the line where the unclosed quote opened, with column 0, so it reads as "Line N: …".
inline constexpr TextDef kCommissionListQuoteText{"Commission/ListQuoteText",
                                                  "A quoted value is not closed"};
inline constexpr TextDef kCommissionListNoHeaderText{
    "Commission/ListNoHeaderText", "The list has no header row of configuration keys"};
inline constexpr TextDef kCommissionListNoRowsText{"Commission/ListNoRowsText",
                                                   "The list has no module rows"};
inline constexpr TextDef kCommissionListUnknownKeyText{"Commission/ListUnknownKeyText",
                                                       "Unknown configuration key \"%1\""};
// Given at the column of the second occurrence. The first one has already been taken into the
// keys.
inline constexpr TextDef kCommissionListRepeatedKeyText{"Commission/ListRepeatedKeyText",
                                                        "The key \"%1\" stands twice"};
// The match key is exempt, because its column only finds the module and is never written.
inline constexpr TextDef kCommissionListUnwritableKeyText{
    "Commission/ListUnwritableKeyText", "\"%1\" is not written to the module by a whole write"};
// %1 is the row's value count before trailing unquoted empty values are dropped, and %2 is the
// header's key count. With 3 keys, "a,b,c,," passes, "a" is refused at column 2 as "1 … 3", and
// "a,b,c,d" is refused at column 4 as "4 … 3".
inline constexpr TextDef kCommissionListRowLengthText{
    "Commission/ListRowLengthText", "The row has %1 values where the header names %2 keys"};
// %1 is the match key. It is refused on the header's line with column 0.
inline constexpr TextDef kCommissionListNoMatchColumnText{
    "Commission/ListNoMatchColumnText", "The list has no column \"%1\" to match modules by"};
// %1 is the match key. An empty match value is refused even though an empty value elsewhere keeps
// the template's value.
inline constexpr TextDef kCommissionListEmptyMatchText{"Commission/ListEmptyMatchText",
                                                       "No value of \"%1\" to match a module by"};
// %1 is the value as written, %2 the key and %3 the line that holds it first. Two values clash
// when RoundMatchForm gives them the same form, so %1 may be written differently from the earlier
// one.
inline constexpr TextDef kCommissionListRepeatedMatchText{
    "Commission/ListRepeatedMatchText", "The value \"%1\" of \"%2\" stands on line %3 already"};
inline constexpr TextDef kCommissionListBadValueText{"Commission/ListBadValueText",
                                                     "\"%1\" cannot hold \"%2\""};
inline constexpr TextDef kCommissionListCodePageText{
    "Commission/ListCodePageText",
    "\"%1\" cannot hold \"%2\": the module's code page has no \"%3\""};
// Used by ListErrorText when the column is 0: %1 is the line and %2 the refusal.
inline constexpr TextDef kCommissionListLineText{"Commission/ListLineText", "Line %1: %2"};
// %1 is the line, %2 the column (both counted from 1) and %3 the refusal.
inline constexpr TextDef kCommissionListLineColumnText{"Commission/ListLineColumnText",
                                                       "Line %1, column %2: %3"};
// Becomes a row's failure reason when the template text cannot be loaded into the session. %1 is
// the template path.
inline constexpr TextDef kCommissionTemplateNotLoadedText{
    "Commission/TemplateNotLoadedText", "The template \"%1\" is not a configuration file"};
inline constexpr TextDef kCommissionListNotReadText{"Commission/ListNotReadText",
                                                    "The list \"%1\" cannot be read"};

// The round.
inline constexpr TextDef kCommissionWaitingText{"Commission/WaitingText",
                                                "Waiting for module %1 of %2"};
// %1 is the module's serial number. It is said once per wait, the first time the same module still
// answers a look.
inline constexpr TextDef kCommissionTakeOffText{"Commission/TakeOffText",
                                                "Take module %1 off the probe"};
// %1 is the serial number. It is said for a module that is done in this round or busy on another
// probe, or whose matched row is already taken.
inline constexpr TextDef kCommissionDoneBeforeText{
    "Commission/DoneBeforeText", "Module %1 is done already: take it off the probe"};
// %1 is the match key and %2 the value read from the module itself, not from the list.
inline constexpr TextDef kCommissionNoRowText{"Commission/NoRowText",
                                              "No row of the list has %1 = \"%2\""};
inline constexpr TextDef kCommissionJournalDoneText{
    "Commission/JournalDoneText", "%1 of %2 rows are done already, as the journal shows"};
inline constexpr TextDef kCommissionJournalHeldText{
    "Commission/JournalHeldText",
    "%1 of %2 rows were written before without a read-back: each waits for its own module"};
inline constexpr TextDef kCommissionJournalHeldFailedText{
    "Commission/JournalHeldFailedText",
    "%1 of %2 rows were written before by a write that failed: each waits for its own module"};
inline constexpr TextDef kCommissionJournalUnreadText{
    "Commission/JournalUnreadText",
    "The journal cannot be read (%1): no row counts as done before, and every module is written"};
inline constexpr TextDef kCommissionJournalRefusedText{
    "Commission/JournalRefusedText",
    "The journal cannot show which modules are done (%1), and the list gives serial numbers or "
    "network addresses: a module given its own before would not be known and would get another"};
inline constexpr TextDef kCommissionJournalPendingReasonText{
    "Commission/JournalPendingReasonText", "records are still on their way to it"};
inline constexpr TextDef kCommissionJournalPendingText{
    "Commission/JournalPendingText",
    "Records are still on their way to the journal: the rows they record are written again"};
// %1 is moduleWaitMs / 1000 with integer division, so 90500 ms shows 90. It is said only when rows
// still wait, no Stop came and the port did not fail. With several probes,
// kCommissionProbeNoModuleText takes its place.
inline constexpr TextDef kCommissionNoModuleText{"Commission/NoModuleText",
                                                 "No module answered within %1 s: the round ends"};
// %1 is the serial number and %2 is removalWaitMs / 1000 with integer division. The same
// conditions decide when it is said as for kCommissionNoModuleText.
inline constexpr TextDef kCommissionNotTakenOffText{
    "Commission/NotTakenOffText",
    "Module %1 was not taken off the probe within %2 s: the round ends"};
inline constexpr TextDef kCommissionSummaryText{
    "Commission/SummaryText", "Round ended: %1 of %2 rows done, %3 failed, %4 left"};
inline constexpr TextDef kCommissionStoppedText{"Commission/StoppedText",
                                                "Stopped after the current module"};
// %1 is the row index plus 1, %2 the row count, %3 the serial number or "-", %4 the row's state
// text and %5 the seconds with one decimal. Row 0 of 12 done in 3.46 s gives "1/12 … 3.5 s".
inline constexpr TextDef kCommissionLineText{"Commission/LineText", "%1/%2 %3 %4 %5 s"};
// With several probes: each line led by its probe's port.
inline constexpr TextDef kCommissionProbeLineText{"Commission/ProbeLineText", "%1: %2"};
// %1 is the ResultMessage text for a port that cannot be opened or set up. After it the round's
// probesFailed count rises and this probe stops looking.
inline constexpr TextDef kCommissionProbeFailedText{"Commission/ProbeFailedText",
                                                    "The probe ends: %1"};
inline constexpr TextDef kCommissionProbeNoModuleText{
    "Commission/ProbeNoModuleText", "No module answered within %1 s: this probe ends"};
inline constexpr TextDef kCommissionProbeNotTakenOffText{
    "Commission/ProbeNotTakenOffText",
    "Module %1 was not taken off the probe within %2 s: this probe ends"};
// %1 is the serial number. It is said only when modules take the next row and no free row is left
// for this one.
inline constexpr TextDef kCommissionNoRowLeftText{
    "Commission/NoRowLeftText", "No row of the list is left for module %1: this probe ends"};

// A row's state.
inline constexpr TextDef kCommissionStateWaitingText{"Commission/StateWaitingText", "waiting"};
inline constexpr TextDef kCommissionStateReadingText{"Commission/StateReadingText", "reading"};
inline constexpr TextDef kCommissionStateWritingText{"Commission/StateWritingText", "writing"};
// Set when a write step ends with result 0, is not itself the read-back, and verifying is on.
inline constexpr TextDef kCommissionStateVerifyingText{"Commission/StateVerifyingText",
                                                       "verifying"};
// Finish gives a row this state after a good write when verifying is off, and
// kCommissionStateVerifiedText when it is on.
inline constexpr TextDef kCommissionStateWrittenText{"Commission/StateWrittenText", "written"};
inline constexpr TextDef kCommissionStateVerifiedText{"Commission/StateVerifiedText", "verified"};
inline constexpr TextDef kCommissionStateFailedText{"Commission/StateFailedText", "failed: %1"};
inline constexpr TextDef kCommissionStateDoneBeforeText{"Commission/StateDoneBeforeText",
                                                        "done before"};

// The dialog.
inline constexpr TextDef kCommissionCaption{"Commission/Caption", "Commissioning"};
inline constexpr TextDef kCommissionActionCaption{"Commission/ActionCaption", "Commissioning…"};
inline constexpr TextDef kCommissionTemplateCaption{"Commission/TemplateCaption", "Template:"};
inline constexpr TextDef kCommissionListCaption{"Commission/ListCaption", "Module list:"};
inline constexpr TextDef kCommissionMatchCaption{"Commission/MatchCaption", "Match modules by:"};
inline constexpr TextDef kCommissionMatchNoneItem{"Commission/MatchNoneItem",
                                                  "(each module takes the next row)"};
inline constexpr TextDef kCommissionVerifyCaption{"Commission/VerifyCaption",
                                                  "Verify after writing"};
inline constexpr TextDef kCommissionIgnoreJournalCaption{"Commission/IgnoreJournalCaption",
                                                         "Go on if the journal cannot be read"};
inline constexpr TextDef kCommissionStartCaption{"Commission/StartCaption", "Start"};
inline constexpr TextDef kCommissionStopCaption{"Commission/StopCaption", "Stop"};
inline constexpr TextDef kCommissionCloseCaption{"Commission/CloseCaption", "Close"};
inline constexpr TextDef kCommissionBrowseCaption{"Commission/BrowseCaption", "Browse…"};
inline constexpr TextDef kCommissionLineHeaderCaption{"Commission/LineHeaderCaption", "Line"};
inline constexpr TextDef kCommissionStateHeaderCaption{"Commission/StateHeaderCaption", "State"};
inline constexpr TextDef kCommissionProbesCaption{"Commission/ProbesCaption", "Probes:"};
inline constexpr TextDef kCommissionAddPortCaption{"Commission/AddPortCaption", "Add port"};
inline constexpr TextDef kCommissionProbeHeaderCaption{"Commission/ProbeHeaderCaption", "Probe"};
inline constexpr TextDef kCommissionNoProbeText{"Commission/NoProbeText",
                                                "Tick at least one port to commission on"};
inline constexpr TextDef kCommissionDoneCountText{"Commission/DoneCountText", "%1 of %2 done"};
// Uses the Qt file dialog filter form "Name (*.ext)", so the pattern in parentheses must stay.
inline constexpr TextDef kCommissionTemplateFilterText{"Commission/TemplateFilterText",
                                                       "Configuration files (*.cfg)"};
inline constexpr TextDef kCommissionListFilterText{"Commission/ListFilterText",
                                                   "Module lists (*.csv)"};
