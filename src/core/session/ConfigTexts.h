/*
 * Translatable texts of the Protocol and Params pages and of the parameter dialog, each a TextDef
 * that pairs a key under "MainForm/" with its English default. Caption texts name a control on
 * screen, and the matching Hint texts give its tooltip, which often states the accepted length,
 * digit count or range. The namespace holds only constants, and the pages read them through a
 * lookup that takes a TextDef, such as Tr.
 */
#pragma once
// Texts of the Protocol and Params pages and of the parameter dialog. Labels of the "Caption"
// kind listed with a colon on screen are stored without it; the pages append it.

#include "core/text/TextDef.h"

namespace cfgtext {

// Protocol page: group boxes (shown with one leading blank).
inline constexpr TextDef kSettingGroupBoxCaption{"MainForm/SettingGroupBoxCaption", "Settings"};
// Second group box of the Protocol page; together with kSettingGroupBoxCaption it splits the page
// into the settings and the timeouts.
inline constexpr TextDef kTimeoutGroupBoxCaption{"MainForm/TimeoutGroupBoxCaption", "Timeouts"};

// Protocol page: packet contents and identifiers (captions take a trailing ":").
inline constexpr TextDef kManufacturerCaption{"MainForm/ManufacturerCaption", "Manufacturer"};
// The hints state the length limits the user sees (4 characters here, 10 for the serial number, 16
// for the access code, 32 for the key); keep them in step with the field rules, whose high bound
// AllowedText reports in a refusal.
inline constexpr TextDef kManufacturerEditHint{"MainForm/ManufacturerEditHint",
                                               "Manufacturer code (up to 4 characters)"};
// Check box caption for the device item, paired with the device code combo box hint below.
inline constexpr TextDef kDeviceCheckBoxCaption{"MainForm/DeviceCheckBoxCaption", "Device"};
inline constexpr TextDef kDeviceCodeComboBoxHint{"MainForm/DeviceCodeComboBoxHint", "Device code"};
inline constexpr TextDef kSerialNumberCaption{"MainForm/SerialNumberCaption", "Serial number"};
inline constexpr TextDef kSerialNumberEditHint{"MainForm/SerialNumberEditHint",
                                               "Serial number (up to 10 characters)"};
// Same English text as kUseNetAddrCaption, but under its own key, so a translation may word the
// two check boxes differently.
inline constexpr TextDef kUseSerialNumberCaption{"MainForm/UseSerialNumberCaption",
                                                 "Use in the configuration"};
inline constexpr TextDef kNetAddrCaption{"MainForm/NetAddrCaption", "Network address"};
inline constexpr TextDef kNetAddrEditHint{"MainForm/NetAddrEditHint", "Network address (0-65535)"};
inline constexpr TextDef kUseNetAddrCaption{"MainForm/UseNetAddrCaption",
                                            "Use in the configuration"};
inline constexpr TextDef kPasswordCaption{"MainForm/PasswordCaption", "Access code"};
inline constexpr TextDef kPasswordEditHint{"MainForm/PasswordEditHint",
                                           "Access code (up to 16 characters)"};
inline constexpr TextDef kCipherCaption{"MainForm/CipherCaption", "Encryption"};
inline constexpr TextDef kCipherComboBoxHint{"MainForm/CipherComboBoxHint", "Encryption type"};
// Only item 0 of the cipher combo box, the no-encryption choice, is a text here.
inline constexpr TextDef kCipherComboBoxItem0{"MainForm/CipherComboBoxItem0", "no"};
inline constexpr TextDef kCipherKeyLabelCaption{"MainForm/CipherKeyLabelCaption", "Key"};
inline constexpr TextDef kCipherKeyEditHint{"MainForm/CipherKeyEditHint",
                                            "Encryption key (up to 32 characters)"};
inline constexpr TextDef kFullDataSendCaption{"MainForm/FullDataSendCaption", "Transfer full data"};
// SCRAMBLING and AVOID are kept in capitals as the names of the NB-IoT modem settings they label.
inline constexpr TextDef kScramblingLabelCaption{"MainForm/ScramblingLabelCaption", "SCRAMBLING"};
inline constexpr TextDef kScramblingComboBoxHint{"MainForm/ScramblingComboBoxHint",
                                                 "Scrambling of the NB-IoT modem"};
inline constexpr TextDef kAvoidLabelCaption{"MainForm/AvoidLabelCaption", "AVOID"};
inline constexpr TextDef kAvoidComboBoxHint{"MainForm/AvoidComboBoxHint",
                                            "AVOID setting of the NB-IoT modem"};
inline constexpr TextDef kOperatorCodeLabelCaption{"MainForm/OperatorCodeLabelCaption",
                                                   "Operator code"};
// A Digits-form text field, which is refused with the "%1 or %2 digits" range text in FieldRules.
inline constexpr TextDef kOperatorCodeEditHint{"MainForm/OperatorCodeEditHint",
                                               "Operator code (5-6 digits)"};
inline constexpr TextDef kOperatorAPNLabelCaption{"MainForm/OperatorAPNLabelCaption", "APN"};
inline constexpr TextDef kOperatorAPNEditHint{"MainForm/OperatorAPNEditHint",
                                              "Access point name of the operator"};
inline constexpr TextDef kServerTypeLabelCaption{"MainForm/ServerTypeLabelCaption", "Server type"};
inline constexpr TextDef kServerTypeComboBoxHint{"MainForm/ServerTypeComboBoxHint", "Server type"};
inline constexpr TextDef kClientPortLabelCaption{"MainForm/ClientPortLabelCaption", "Client port"};
inline constexpr TextDef kClientPortEditHint{"MainForm/ClientPortEditHint",
                                             "Client port (1-65535)"};
inline constexpr TextDef kServerAddressLabelCaption{"MainForm/ServerAddressLabelCaption",
                                                    "Server address"};
// The server address is an Address-kind field, accepted only when it parses as an IPv4 address.
inline constexpr TextDef kServerAddressEditHint{"MainForm/ServerAddressEditHint",
                                                "Server IP address (xxx.xxx.xxx.xxx)"};
inline constexpr TextDef kServerPortLabelCaption{"MainForm/ServerPortLabelCaption", "Server port"};
inline constexpr TextDef kServerPortEditHint{"MainForm/ServerPortEditHint",
                                             "Server port (1-65535)"};

// Protocol page: schedule, retries and modem timeouts (captions take a trailing ":").
inline constexpr TextDef kPeriodLabelCaption{"MainForm/PeriodLabelCaption", "Transfer period"};
inline constexpr TextDef kPeriodComboBoxHint{"MainForm/PeriodComboBoxHint",
                                             "Period of data transfers to the server"};
// Item 0 of the period combo box, the choice that sends no scheduled transfers.
inline constexpr TextDef kPeriodComboBoxItem0{"MainForm/PeriodComboBoxItem0", "never"};
// Unit labels shown beside the period and time shift edits.
inline constexpr TextDef kMinLabelCaption{"MainForm/MinLabelCaption", "min"};
inline constexpr TextDef kHourLabelCaption{"MainForm/HourLabelCaption", "h"};
// One caption for the two edits that follow, the hour shift and the minute shift.
inline constexpr TextDef kPlusHourMinLabelCaption{"MainForm/PlusHourMinLabelCaption", "Time shift"};
inline constexpr TextDef kPlusHourEditHint{"MainForm/PlusHourEditHint",
                                           "Shift of the transfer time, hours"};
inline constexpr TextDef kPlusMinEditHint{"MainForm/PlusMinEditHint",
                                          "Shift of the transfer time, minutes"};
// The unit is part of these captions (", s", ", min", ", ms") and is repeated in the hints, so a
// change of unit must change both texts.
inline constexpr TextDef kRandomTimeoutLabelCaption{"MainForm/RandomTimeoutLabelCaption",
                                                    "Random addition, s"};
inline constexpr TextDef kRandomTimeoutEditHint{
    "MainForm/RandomTimeoutEditHint", "Random addition to the scheduled transfer time, s"};
inline constexpr TextDef kErrorTimeoutLabelCaption{"MainForm/ErrorTimeoutLabelCaption",
                                                   "Retry after errors, min"};
inline constexpr TextDef kErrorTimeoutEditHint{"MainForm/ErrorTimeoutEditHint",
                                               "Timeout before a retry after errors, min"};
inline constexpr TextDef kErrorNumberLabelCaption{"MainForm/ErrorNumberLabelCaption",
                                                  "Retries after errors"};
inline constexpr TextDef kErrorNumberEditHint{"MainForm/ErrorNumberEditHint",
                                              "Number of connection retries after errors"};
// Caption and hint of the same edit are worded differently: the caption names the wait, and the
// hint names the confirmation that is awaited.
inline constexpr TextDef kWaitCommandCaption{"MainForm/WaitCommandCaption",
                                             "Wait for a server command, ms"};
inline constexpr TextDef kWaitCommandTimeoutEditHint{
    "MainForm/WaitCommandTimeoutEditHint", "Waiting time for the server's confirmation, ms"};
inline constexpr TextDef kRepeateSendCaption{"MainForm/RepeateSendCaption", "Repeat transfers"};
inline constexpr TextDef kRepeateCountEditHint{"MainForm/RepeateCountEditHint",
                                               "Number of repeated transfers"};
inline constexpr TextDef kRepeateTimeoutLabelCaption{"MainForm/RepeateTimeoutLabelCaption",
                                                     "Transfer retry time, ms"};
inline constexpr TextDef kRepeateTimeoutEditHint{"MainForm/RepeateTimeoutEditHint",
                                                 "Transmission retry time, ms"};
// Modem timeouts, from the inter-byte timeout of an answer up to the network connection timeout.
inline constexpr TextDef kModuleRxTimeoutLabelCaption{"MainForm/ModuleRxTimeoutLabelCaption",
                                                      "Modem inter-byte timeout, ms"};
inline constexpr TextDef kModuleRxTimeoutEditHint{
    "MainForm/ModuleRxTimeoutEditHint", "Inter-byte timeout of the NB-IoT modem's answers, ms"};
inline constexpr TextDef kModuleAnswerTimeoutLabelCaption{
    "MainForm/ModuleAnswerTimeoutLabelCaption", "Modem answer timeout, ms"};
inline constexpr TextDef kModuleAnswerTimeoutEditHint{
    "MainForm/ModuleAnswerTimeoutEditHint",
    "Waiting time for the modem's answer to an AT command, ms"};
inline constexpr TextDef kRepeateATLabelCaption{"MainForm/RepeateATLabelCaption",
                                                "AT command retries"};
inline constexpr TextDef kRepeateATEditHint{"MainForm/RepeateATEditHint",
                                            "Number of AT command retries"};
inline constexpr TextDef kNetworkTimeoutLabelCaption{"MainForm/NetworkTimeoutLabelCaption",
                                                     "Network connection timeout, s"};
inline constexpr TextDef kNetworkTimeoutEditHint{
    "MainForm/NetworkTimeoutEditHint", "Waiting time for the connection to the operator, s"};
// Caption and hint carry the same English text.
inline constexpr TextDef kSendTimeoutLabelCaption{"MainForm/SendTimeoutLabelCaption",
                                                  "Transmission-ready timeout, ms"};
inline constexpr TextDef kSendTimeoutEditHint{"MainForm/SendTimeoutEditHint",
                                              "Transmission-ready timeout, ms"};

// Write buttons of the two pages.
inline constexpr TextDef kProtocolBtnCaption{"MainForm/ProtocolBtnCaption", "Write"};
inline constexpr TextDef kProtocolBtnHint{"MainForm/ProtocolBtnHint", "Write protocol config"};
inline constexpr TextDef kParamsBtnCaption{"MainForm/ParamsBtnCaption", "Write"};
inline constexpr TextDef kParamsBtnHint{"MainForm/ParamsBtnHint", "Write transmitted parameters"};

// Params page.
inline constexpr TextDef kNameText{"MainForm/NameText", "Name"};
inline constexpr TextDef kFunctionText{"MainForm/FunctionText", "Function"};
// The two lists of the Params page: the parameters the module transmits and those that can still
// be added.
inline constexpr TextDef kSelectDataLabelCaption{"MainForm/SelectDataLabelCaption",
                                                 "Selected parameters"};
inline constexpr TextDef kAllDataLabelCaption{"MainForm/AllDataLabelCaption",
                                              "Available parameters"};
// Hints of the buttons that reorder, add and remove entries of the selected list.
inline constexpr TextDef kPgUpParamBtnHint{"MainForm/PgUpParamBtnHint",
                                           "Move the parameter to the top of the list"};
inline constexpr TextDef kUpParamBtnHint{"MainForm/UpParamBtnHint", "Move the parameter up"};
inline constexpr TextDef kDnParamBtnHint{"MainForm/DnParamBtnHint", "Move the parameter down"};
inline constexpr TextDef kPgDnParamBtnHint{"MainForm/PgDnParamBtnHint",
                                           "Move the parameter to the end of the list"};
inline constexpr TextDef kAddParamBtnHint{"MainForm/AddParamBtnHint",
                                          "Add the parameter to the selected list"};
inline constexpr TextDef kDelParamBtnHint{"MainForm/DelParamBtnHint",
                                          "Remove the parameter from the selected list"};
inline constexpr TextDef kAllDelParamBtnHint{"MainForm/AllDelParamBtnHint",
                                             "Remove all parameters from the selected list"};
// Menu item that opens the parameter for editing.
inline constexpr TextDef kEditParamMenuItemCaption{"MainForm/EditParamMenuItemCaption", "Change"};

} // namespace cfgtext
