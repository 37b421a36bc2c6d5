/*
 * Holds the command line's usage-error and refusal texts as TextDef constants, each pairing a key
 * under Cli/ with its English wording. The markers %1, %2 and %3 stand for the words named in the
 * comment beside each constant.
 */
#pragma once
// The command line's usage errors, in the language its results speak. Option names, command
// words and values stay as they are typed.

#include "core/text/TextDef.h"

inline constexpr TextDef kCliTryHelpText{"Cli/TryHelpText", "Try 'kvt-nbiot-config --cli --help'."};
// %1 is the option whose value is missing, as it was typed.
inline constexpr TextDef kCliValueMissingText{"Cli/ValueMissingText", "%1 needs a value"};
// %1 is the refused option, with its dashes.
inline constexpr TextDef kCliUnknownOptionText{"Cli/UnknownOptionText", "unknown option %1"};
inline constexpr TextDef kCliNoCommandText{"Cli/NoCommandText", "no command given"};
// %1 is the word that is neither an option nor a known command.
inline constexpr TextDef kCliUnknownCommandText{"Cli/UnknownCommandText", "unknown command %1"};
// %1 an option or command, %2 the words it takes.
inline constexpr TextDef kCliTakesOneOfText{"Cli/TakesOneOfText", "%1 takes one of %2"};
inline constexpr TextDef kCliUnexpectedArgumentText{"Cli/UnexpectedArgumentText",
                                                    "unexpected argument %1"};
// %1 is an option, %2 the command it was given to.
inline constexpr TextDef kCliNotOfCommandText{"Cli/NotOfCommandText", "%1 does not belong to %2"};
// %1 a command, %2 the options it cannot do without ("--in FILE").
inline constexpr TextDef kCliNeedsText{"Cli/NeedsText", "%1 needs %2"};
// %1 is a command that takes only a single --port; commission, by the help, takes one per probe.
inline constexpr TextDef kCliOnePortText{"Cli/OnePortText", "%1 takes one --port"};
inline constexpr TextDef kCliJournalExclusiveText{"Cli/JournalExclusiveText",
                                                  "--journal and --no-journal exclude each other"};
inline constexpr TextDef kCliJournalNeededText{
    "Cli/JournalNeededText", "journal needs the journal: --no-journal does not belong to it"};
inline constexpr TextDef kCliUntilBeforeSinceText{"Cli/UntilBeforeSinceText",
                                                  "--until lies before --since"};
inline constexpr TextDef kCliNoWeightText{"Cli/NoWeightText",
                                          "--no-weight belongs to daily, monthly and yearly"};
inline constexpr TextDef kCliEventMaskNoReportText{"Cli/EventMaskNoReportText",
                                                   "event-mask has no report to write"};
inline constexpr TextDef kCliJsonAndStdoutText{"Cli/JsonAndStdoutText",
                                               "--json and --out - both write standard output"};
inline constexpr TextDef kCliFormatWithStdoutText{
    "Cli/FormatWithStdoutText", "--format goes with --out -: a file's extension names its kind"};
// %1 is the list of kinds that --format accepts for the command at hand.
inline constexpr TextDef kCliFormatTakesText{"Cli/FormatTakesText", "--format takes %1"};
// %1 the command, %2 the extension refused, %3 those taken.
inline constexpr TextDef kCliCannotWriteText{"Cli/CannotWriteText",
                                             "%1 cannot write .%2 files; --out takes %3"};
// %1 is the option, %2 and %3 its smallest and largest value; --repeat, for one, runs from 1 to
// 255 in the help.
inline constexpr TextDef kCliWholeNumberText{"Cli/WholeNumberText",
                                             "%1 takes a whole number from %2 to %3"};
inline constexpr TextDef kCliPortNameText{"Cli/PortNameText", "--port takes a port name"};
// %1 is the port name given to --port a second time.
inline constexpr TextDef kCliPortTwiceText{"Cli/PortTwiceText", "--port %1 stands twice"};
inline constexpr TextDef kCliParityText{"Cli/ParityText",
                                        "--parity takes no, odd, even, mark or space"};
inline constexpr TextDef kCliStopText{"Cli/StopText", "--stop takes 1, 1.5 or 2"};
inline constexpr TextDef kCliFrameEndText{"Cli/FrameEndText", "--frame-end takes on or off"};
// %1 is the option, such as --in or --out, whose value is not a file name.
inline constexpr TextDef kCliFileNameText{"Cli/FileNameText", "%1 takes a file name"};
inline constexpr TextDef kCliFormatKindText{"Cli/FormatKindText", "--format takes a kind of file"};
inline constexpr TextDef kCliCsvSeparatorText{"Cli/CsvSeparatorText",
                                              "--csv-separator takes , ; or tab"};
inline constexpr TextDef kCliMatchText{"Cli/MatchText", "--match takes a configuration key"};
// The 8 mask bytes, first byte first, two digits each.
inline constexpr TextDef kCliMaskText{"Cli/MaskText", "--mask takes 16 hexadecimal digits"};
inline constexpr TextDef kCliSerialText{"Cli/SerialText",
                                        "--serial takes a serial number or device ID"};
// %1 is --since or --until, whichever holds the bad date.
inline constexpr TextDef kCliDateText{"Cli/DateText",
                                      "%1 takes a date YYYY-MM-DD or a time YYYY-MM-DD HH:MM"};
// %1 is the kind of file; the help names xls, xlsx and png as the kinds refused while standard
// output is a terminal.
inline constexpr TextDef kCliTerminalText{"Cli/TerminalText",
                                          "--out - writes a %1 file, which a terminal cannot "
                                          "show: redirect standard output or name a file"};
// %1 is the code page in which the password would be sent.
inline constexpr TextDef kCliPasswordCodePageText{
    "Cli/PasswordCodePageText", "the password holds a character that the code page %1 cannot hold"};
// No port given and none saved.
inline constexpr TextDef kCliSeveralAdaptersText{
    "Cli/SeveralAdaptersText",
    "no port given and none saved, and there are several USB adapters: give --port NAME (%1)"};
// %1 is the list of ports found; this text is used when ports exist but none of them is a USB
// adapter.
inline constexpr TextDef kCliNoAdapterText{"Cli/NoAdapterText",
                                           "no port given and none saved, and no USB adapter is "
                                           "there: give --port NAME (the ports there are: %1)"};
// Has no placeholder, as this case has no port at all and so no names to list.
inline constexpr TextDef kCliNoPortText{"Cli/NoPortText",
                                        "no port given and none saved, and this computer has no "
                                        "serial port: plug the probe in or give --port NAME"};
