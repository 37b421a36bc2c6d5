/*
 * Defines the user-visible texts of the port settings dialog and of the password prompt and
 * password change dialogs. Each constant is a TextDef that pairs a key with a default English
 * text. The key's prefix names the form the text belongs to. The dialogs turn these constants into
 * shown strings through Tr and TrColon, which they call from their ApplyTexts methods. That lets
 * the texts be set again after the dialogs are built.
 */
#pragma once
// Texts of the port settings dialog and of the two password dialogs. The shared button and
// error texts ("Common/...") live with the shell's texts.

#include "core/text/TextDef.h"

// Port settings dialog.
inline constexpr TextDef kPortFormCaption{"PortForm/Caption", "COM port setting"};
// TComDialog::ApplyTexts puts each LabelCaption into the label through TrColon. It puts the
// matching ComboBoxHint or EditHint into the tooltip of the field beside that label.
inline constexpr TextDef kPortFormPortLabelCaption{"PortForm/PortLabelCaption", "Port"};
inline constexpr TextDef kPortFormPortComboBoxHint{"PortForm/PortComboBoxHint", "Port name"};
inline constexpr TextDef kPortFormDatabitsLabelCaption{"PortForm/DatabitsLabelCaption",
                                                       "Data bits"};
inline constexpr TextDef kPortFormDatabitsComboBoxHint{"PortForm/DatabitsComboBoxHint",
                                                       "Data bits number"};
inline constexpr TextDef kPortFormParityLabelCaption{"PortForm/ParityLabelCaption", "Parity bit"};
inline constexpr TextDef kPortFormParityComboBoxHint{"PortForm/ParityComboBoxHint", "Parity check"};
inline constexpr TextDef kPortFormStopbitsLabelCaption{"PortForm/StopbitsLabelCaption",
                                                       "Stop bits"};
inline constexpr TextDef kPortFormStopbitsComboBoxHint{"PortForm/StopbitsComboBoxHint",
                                                       "Stop bits number"};
inline constexpr TextDef kPortFormBaudrateLabelCaption{"PortForm/BaudrateLabelCaption", "Baudrate"};
inline constexpr TextDef kPortFormBaudrateComboBoxHint{"PortForm/BaudrateComboBoxHint",
                                                       "Port baudrate"};
// Both timeout captions name their unit, milliseconds. The edits they label accept digits only.
// Their tooltips append the allowed range, built from the port dialog's own RangeHint text.
inline constexpr TextDef kPortFormReadTimeoutLabelCaption{"PortForm/ReadTimeoutLabelCaption",
                                                          "Response timeout, ms"};
inline constexpr TextDef kPortFormReadTimeoutEditHint{"PortForm/ReadTimeoutEditHint",
                                                      "Response waiting timeout"};
// The packet timeout is the one the port dialog proposes anew whenever the user picks a baud rate.
inline constexpr TextDef kPortFormBreakTimeoutLabelCaption{"PortForm/BreakTimeoutLabelCaption",
                                                           "Packet timeout, ms"};
inline constexpr TextDef kPortFormBreakTimeoutEditHint{
    "PortForm/BreakTimeoutEditHint", "Interbyte interval for end-of-response analysis"};
// Caption and tooltip of cbFrameEnd. The dialog only carries the box's state into the settings as
// frameEnd. It does no checksum work itself.
inline constexpr TextDef kPortFormFrameEndCheckBoxCaption{"PortForm/FrameEndCheckBoxCaption",
                                                          "End replies at their checksum"};
inline constexpr TextDef kPortFormFrameEndCheckBoxHint{
    "PortForm/FrameEndCheckBoxHint",
    "A reply that is whole (its header and checksum check out) ends after a pause of a few "
    "characters instead of the packet timeout"};

// Password prompt.
inline constexpr TextDef kPasswordFormCaption{"PasswordForm/Caption", "Password"};
inline constexpr TextDef kPasswordFormLabelCaption{"PasswordForm/LabelCaption", "Enter password"};

// The login's prompt texts, by the passwords it asks for.
inline constexpr TextDef kPasswordFormEnterMainOrAlternativeText{
    "PasswordForm/EnterMainOrAlternativeText", "Enter the device's main or alternative password"};
// The three prompt texts differ only in which of the device's passwords they ask for. RefusedText
// reports a password the module did not take.
inline constexpr TextDef kPasswordFormEnterAlternativeText{
    "PasswordForm/EnterAlternativeText", "Enter the device's alternative password"};
inline constexpr TextDef kPasswordFormEnterMainText{"PasswordForm/EnterMainText",
                                                    "Enter the device's main password"};
inline constexpr TextDef kPasswordFormRefusedText{"PasswordForm/RefusedText",
                                                  "The module refused the password typed."};

// Password change dialog.
inline constexpr TextDef kPasswordFormChangeCaption{"PasswordForm/ChangeCaption",
                                                    "Changing the device password"};
// Caption of the choice between the two passwords, followed by the two choices' texts, main and
// additional.
inline constexpr TextDef kPasswordFormSelectCaption{"PasswordForm/SelectCaption", "Password"};
inline constexpr TextDef kPasswordFormMainText{"PasswordForm/MainText", "main"};
inline constexpr TextDef kPasswordFormAdditionalText{"PasswordForm/AdditionalText", "additional"};
inline constexpr TextDef kPasswordFormNewLabelCaption{"PasswordForm/NewLabelCaption",
                                                      "New password"};
inline constexpr TextDef kPasswordFormConfirmLabelCaption{"PasswordForm/ConfirmLabelCaption",
                                                          "Confirm password"};
// Warns that the additional password reaches only the communication channel's parameters.
inline constexpr TextDef kPasswordFormCommentLabelCaption{
    "PasswordForm/CommentLabelCaption", "Attention !!! The additional password allows you to "
                                        "change only the parameters of the communication channel"};
// NotMatchText reports that the confirmation differs from the new password. RepeateInputText asks
// for both entries again. The keys are kept exactly as written, spelling included, because the key
// is what identifies each text.
inline constexpr TextDef kPasswordFormNotMatchText{
    "PasswordForm/NotMatchText", "Password confirmation does not match the new password!"};
inline constexpr TextDef kPasswordFormRepeateInputText{"PasswordForm/RepeateInputText",
                                                       "Repeat input"};
