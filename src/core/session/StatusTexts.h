/*
 * Holds the words of the device-status dialog, the battery captions and hints it shares with the
 * main form, and a table that gives the module's transfer-machine state codes their words. Each
 * TextDef pairs a key of the form Family/Name with its English text. Keys stay unique even where
 * two English texts are the same, so a translation can word each one on its own. The state table
 * is a constant array of code and text pairs, kept in ascending code order.
 */
#pragma once
// Texts of the status dialog and the module's state codes.

#include "core/text/TextDef.h"

#include <array>
#include <cstdint>

// The batteries' captions, shared with the Battery page.
inline constexpr TextDef kMainFormBattery1LabelCaption{"MainForm/Battery1LabelCaption",
                                                       "Battery 1 (MCU), \u00b5A\u00b7h"};
// The second battery keeps a key of its own beside the first, so the two captions can be
// translated apart even though only the number and the label differ.
inline constexpr TextDef kMainFormBattery2LabelCaption{"MainForm/Battery2LabelCaption",
                                                       "Battery 2 (NBIOT), \u00b5A\u00b7h"};

// Title of the status dialog window; the remaining StateForm texts are the captions inside it.
inline constexpr TextDef kStateFormCaption{"StateForm/Caption", "Device status"};
inline constexpr TextDef kStateFormCurTimeLabelCaption{"StateForm/CurTimeLabelCaption",
                                                       "Current time"};
inline constexpr TextDef kStateFormAlarmTimeLabelCaption{"StateForm/AlarmTimeLabelCaption",
                                                         "Next transmission time"};
// The status captions from here down share the StateForm family with the dialog title, so a
// language file groups them under one form.
inline constexpr TextDef kStateFormActivatedLabelCaption{"StateForm/ActivatedLabelCaption",
                                                         "Activated"};
inline constexpr TextDef kStateFormCurStateLabelCaption{"StateForm/CurStateLabelCaption",
                                                        "Current state"};
inline constexpr TextDef kStateFormFailStateLabelCaption{"StateForm/FailStateLabelCaption",
                                                         "Previous error"};
// Success and fail counts are two separate captions; their keys differ only in Success and Fail,
// which must stay matched to the value each labels.
inline constexpr TextDef kStateFormSuccessCountLabelCaption{"StateForm/SuccessCountLabelCaption",
                                                            "Success transmissions number"};
inline constexpr TextDef kStateFormFailCountLabelCaption{"StateForm/FailCountLabelCaption",
                                                         "Fail transmissions number"};
// Caption of the counters group; the counter read the poll makes depends on the withWeight
// request, either the 42-byte reply with pulse weight or the 30-byte one without it.
inline constexpr TextDef kStateFormCountersLabelCaption{"StateForm/CountersLabelCaption",
                                                        "Counters"};
// Labels the choice between the two counter reads; with it set the snapshot takes the three
// doubles of function 4, with it cleared the three 32-bit counts of function 3.
inline constexpr TextDef kStateFormWithWeightCaption{"StateForm/WithWeightCaption",
                                                     "With pulse weight"};
// The command line's status lines of each counter and of their difference.
inline constexpr TextDef kStateFormCounterLineCaption{"StateForm/CounterLineCaption", "Counter %1"};
// The counter line takes the counter's number through %1; this difference line has no placeholder,
// so nothing is passed to it.
inline constexpr TextDef kStateFormDifferenceLineCaption{"StateForm/DifferenceLineCaption",
                                                         "Difference of the counters"};
// Caption of the restart button; a request from it ends in the restart command byte,
// kRestartCommand.
inline constexpr TextDef kStateFormResetBtnCaption{"StateForm/ResetBtnCaption", "Restart"};
// Caption of the transmit button; a request from it ends in the transmit command byte,
// kTransmitCommand.
inline constexpr TextDef kStateFormSendBtnCaption{"StateForm/SendBtnCaption", "Transmit"};
// Under the status, once the module took a command; %1 is the time of day.
inline constexpr TextDef kStateFormRestartTakenText{"StateForm/RestartTakenText",
                                                    "The module took the restart at %1"};
// Filled the same way as the restart text. Each of the two texts must keep its single %1, which
// receives the time of day once the module's reply to the command came back.
inline constexpr TextDef kStateFormTransmitTakenText{"StateForm/TransmitTakenText",
                                                     "The module took the transmission at %1"};

// Hints of the battery fields.
inline constexpr TextDef kMainFormBattery1HourEditHint{"MainForm/Battery1HourEditHint",
                                                       "Hourly battery discharge"};
// The hourly, maximum and current hints repeat the same English words for batteries 1 and 2, but
// each battery field keeps a key of its own, so a translation may tell the two batteries apart.
inline constexpr TextDef kMainFormBattery2HourEditHint{"MainForm/Battery2HourEditHint",
                                                       "Hourly battery discharge"};
inline constexpr TextDef kMainFormBattery1MaxEditHint{"MainForm/Battery1MaxEditHint",
                                                      "Maximum battery charge"};
inline constexpr TextDef kMainFormBattery2MaxEditHint{"MainForm/Battery2MaxEditHint",
                                                      "Maximum battery charge"};
inline constexpr TextDef kMainFormBattery1CurEditHint{"MainForm/Battery1CurEditHint",
                                                      "Current battery charge"};
inline constexpr TextDef kMainFormBattery2CurEditHint{"MainForm/Battery2CurEditHint",
                                                      "Current battery charge"};
// Plain charge hints of the two battery fields, again one key per battery over the same English
// text.
inline constexpr TextDef kMainFormBattery1EditHint{"MainForm/Battery1EditHint", "Battery charge"};
inline constexpr TextDef kMainFormBattery2EditHint{"MainForm/Battery2EditHint", "Battery charge"};

// State codes of the module's transfer machine. Codes not listed have no text.
struct TStateText {
    // The state byte as the module reports it; a byte matching no row of the table gets no text.
    uint8_t code;
    // Key and English words of that state; each key reads StateForm/State, then the code in two
    // uppercase hex digits, then Text, so 0x0A gives State0AText.
    TextDef text;
};

// The size 44 must equal the row count: adding a row means raising it. Too many rows fail to
// compile; too few leave trailing rows value-initialized with code 0, which duplicates the initial
// state's code. Rows run 0x00 to 0x1D, 0x20, 0x44 to 0x48, 0x50, 0x51, 0x55, then 0xBB to 0xFF.
inline constexpr std::array<TStateText, 44> kStateTexts = {{
    {0x00, {"StateForm/State00Text", "Initial state"}},
    {0x01, {"StateForm/State01Text", "Resetting the modem"}},
    {0x02, {"StateForm/State02Text", "Start processing parameter list"}},
    {0x03, {"StateForm/State03Text", "Sending an empty packet to the server"}},
    {0x04, {"StateForm/State04Text", "Request parameter in the meter"}},
    {0x05, {"StateForm/State05Text", "Adding a parameter to the packet for transmission"}},
    {0x06, {"StateForm/State06Text", "Reading CSQ and CGATT state of the modem"}},
    {0x07, {"StateForm/State07Text", "Checking GPRS status"}},
    // The first letter is the Cyrillic capital Es, as the module's texts have always had it.
    {0x08, {"StateForm/State08Text", "\u0421hecking connection with the modem"}},
    {0x09, {"StateForm/State09Text", "Configuring the modem: AUTOCONNECT"}},
    {0x0A, {"StateForm/State0AText", "Configuring the modem: SCRAMBLING"}},
    {0x0B, {"StateForm/State0BText", "Configuring the modem: AVOID"}},
    {0x0C, {"StateForm/State0CText", "Configuring the modem: CFUN"}},
    {0x0D, {"StateForm/State0DText", "Configuring operator code"}},
    {0x0E, {"StateForm/State0EText", "Configuring operator APN"}},
    {0x0F, {"StateForm/State0FText", "Activating GPRS"}},
    {0x10, {"StateForm/State10Text", "Waiting for GPRS activation"}},
    {0x11, {"StateForm/State11Text", "Opening the UDP socket"}},
    {0x12, {"StateForm/State12Text", "Checking the UDP socket"}},
    {0x13, {"StateForm/State13Text", "Transmitting the UDP packet to the server"}},
    {0x14, {"StateForm/State14Text", "Checking the length of the transmitted UDP packet"}},
    {0x15, {"StateForm/State15Text", "Checking the UDP socket at the reception"}},
    {0x16, {"StateForm/State16Text", "Reading the length of the received UDP packet"}},
    {0x17, {"StateForm/State17Text", "Reading data from the UDP packet"}},
    {0x18, {"StateForm/State18Text", "Checking the length of the received UDP packet"}},
    {0x19, {"StateForm/State19Text", "Retransmission of the packet"}},
    {0x1A, {"StateForm/State1AText", "Delay before retransmission"}},
    {0x1B, {"StateForm/State1BText", "Configure CDP server address"}},
    {0x1C, {"StateForm/State1CText", "Configure CDP receive notification"}},
    {0x1D, {"StateForm/State1DText", "Transmitting the CDP packet to the server"}},
    {0x20, {"StateForm/State20Text", "No confirmation from the server"}},
    {0x44, {"StateForm/State44Text", "Reading a UDP packet from the server"}},
    {0x45, {"StateForm/State45Text", "Reading a CDP packet from the server"}},
    {0x46, {"StateForm/State46Text", "Reading the length of the received CDP packet"}},
    {0x47, {"StateForm/State47Text", "Reading data from the CDP packet"}},
    {0x48, {"StateForm/State48Text", "Checking the length of the received CDP packet"}},
    {0x50, {"StateForm/State50Text", "Packet transfer complete"}},
    {0x51, {"StateForm/State51Text", "Data packet received"}},
    {0x55, {"StateForm/State55Text", "Waiting for the transfer period alarm"}},
    {0xBB, {"StateForm/StateBBText", "Switch the modem to sleep"}},
    {0xCC, {"StateForm/StateCCText", "Waiting for a command from the UDP server"}},
    {0xCF, {"StateForm/StateCFText", "Configuration mode"}},
    {0xEE, {"StateForm/StateEEText", "Waiting for an alarm after an error"}},
    {0xFF, {"StateForm/StateFFText", "Hardware restart of the modem"}},
}};
