/*
 * Pairs each shell text's lookup key, all under the "MainForm/" prefix here, with the English text
 * used as its default. Being inline constexpr, each constant is one object shared by every file
 * that includes this header. Callers such as MessageDlg.cpp pass them to Tr. Including
 * CommonTexts.h here lets those files reach the Common family, such as kCommonBtnYesText, through
 * this header alone. Texts holding %1 or %2 are templates whose placeholders the caller fills in
 * order.
 */
#pragma once
// Texts of the shared "Common" family and of the shell (main window frame, scale menu, about
// box, language change). Keys and English defaults side by side; see TextDef.h.

#include "core/text/CommonTexts.h"
#include "core/text/TextDef.h"

// Scale items of the scale menu (commands 1034 to 1038).
inline constexpr TextDef kMainFormSystemMenuCaption0{"MainForm/SystemMenuCaption0", "No scale"};
// The numbered scale captions differ only in the final digit, which is the same in the key and in
// the default text.
inline constexpr TextDef kMainFormSystemMenuCaption1{"MainForm/SystemMenuCaption1", "Scale 1"};
inline constexpr TextDef kMainFormSystemMenuCaption2{"MainForm/SystemMenuCaption2", "Scale 2"};
inline constexpr TextDef kMainFormSystemMenuCaption3{"MainForm/SystemMenuCaption3", "Scale 3"};
inline constexpr TextDef kMainFormSystemMenuCaption4{"MainForm/SystemMenuCaption4", "Scale 4"};

// Main window frame.
inline constexpr TextDef kMainFormHelpTipsPanelCaption{
    "MainForm/HelpTipsPanelCaption",
    "When the mouse cursor hovers over the interface elements, a tooltip is displayed"};
// Hints for the toolbar actions: each key is the action's name followed by ActionHint.
inline constexpr TextDef kMainFormExitActionHint{"MainForm/ExitActionHint",
                                                 "Exit from the program"};
inline constexpr TextDef kMainFormReadActionHint{"MainForm/ReadActionHint", "Read device settings"};
inline constexpr TextDef kMainFormWriteActionHint{"MainForm/WriteActionHint",
                                                  "Write device settings"};
// The Write action on the archive tabs, named as what it does there.
inline constexpr TextDef kMainFormClearArchiveActionCaption{"MainForm/ClearArchiveActionCaption",
                                                            "Clear archive…"};
// Two hints for the one Clear archive action, one for each kind of archive tab: the accumulation
// archives (daily, monthly, yearly) and the events.
inline constexpr TextDef kMainFormClearAccActionHint{
    "MainForm/ClearAccActionHint", "Clear the daily, monthly and yearly archives in the module"};
inline constexpr TextDef kMainFormClearEventsActionHint{
    "MainForm/ClearEventsActionHint", "Clear the event status and the event archive in the module"};
// Caption and hint of the event mask write share the key stem WriteEventMaskAction.
inline constexpr TextDef kMainFormWriteEventMaskActionCaption{
    "MainForm/WriteEventMaskActionCaption", "Write events mask"};
inline constexpr TextDef kMainFormWriteEventMaskActionHint{"MainForm/WriteEventMaskActionHint",
                                                           "Write the event mask into the module"};
inline constexpr TextDef kMainFormStopActionHint{"MainForm/StopActionHint", "Cancel an operation"};
inline constexpr TextDef kMainFormSaveActionHint{"MainForm/SaveActionHint", "Save to file"};
inline constexpr TextDef kMainFormLoadActionHint{"MainForm/LoadActionHint", "Load from file"};
inline constexpr TextDef kMainFormAboutActionHint{"MainForm/AboutActionHint",
                                                  "Information about the program"};
// Hints for the window's buttons rather than its actions, as the Btn stem of their keys shows.
inline constexpr TextDef kMainFormComBtnHint{
    "MainForm/ComBtnHint", "Choosing a COM port for communication with the device"};
inline constexpr TextDef kMainFormPasswordBtnHint{"MainForm/PasswordBtnHint",
                                                  "Changing the device password"};
inline constexpr TextDef kMainFormStateBtnHint{"MainForm/StateBtnHint",
                                               "View the status of the device"};
// A language choice takes effect only after a restart, which ChangeLanguageText below tells the
// user.
inline constexpr TextDef kMainFormComboLanguageHint{"MainForm/ComboLanguageHint",
                                                    "Select the program language"};
inline constexpr TextDef kMainFormConfigTabSheetCaption{"MainForm/ConfigTabSheetCaption", "Config"};
// Has no placeholder, so the text shown carries no error code.
inline constexpr TextDef kMainFormWinsockErrorText{"MainForm/WinsockErrorText",
                                                   "Winsock initialization error"};
inline constexpr TextDef kMainFormChangeLanguageText{
    "MainForm/ChangeLanguageText", "Please restart the program to change the language!"};

// About box.
inline constexpr TextDef kMainFormAboutMenuCaption{"MainForm/AboutMenuCaption", "About"};

// Under the list of configuration pages: where the pages' values came from.
inline constexpr TextDef kMainFormLastSessionValuesText{
    "MainForm/LastSessionValuesText",
    "Values from the last session: read the module to see its own"};
// Above the empty pages of a first start.
inline constexpr TextDef kMainFormFirstStartText{"MainForm/FirstStartText",
                                                 "Choose the probe's port, then Read"};
// %1 stands for the file the shown values were loaded from.
inline constexpr TextDef kMainFormFileValuesText{
    "MainForm/FileValuesText", "Values from the file %1: read the module to see its own"};
// %1 and %2 take the module and its ID in that order, and LastSessionModuleText below keeps the
// same order for the next start.
inline constexpr TextDef kMainFormModuleValuesText{"MainForm/ModuleValuesText",
                                                   "Values read from module %1, ID %2"};
// The next start, when the last session's values were a module's.
inline constexpr TextDef kMainFormLastSessionModuleText{
    "MainForm/LastSessionModuleText",
    "Values from the last session, read from module %1, ID %2: read the module to see its own"};
