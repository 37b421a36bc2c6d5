#pragma once
// Texts of the shared "Common" family: the captions and words every part of the program uses,
// the window's dialogs and the command line alike.

#include "core/text/TextDef.h"

// Buttons and captions shared by all dialogs.
inline constexpr TextDef kCommonBtnOKText{"Common/BtnOKText", "OK"};
inline constexpr TextDef kCommonBtnCancelText{"Common/BtnCancelText", "Cancel"};
inline constexpr TextDef kCommonBtnYesText{"Common/BtnYesText", "Yes"};
inline constexpr TextDef kCommonBtnNoText{"Common/BtnNoText", "No"};
// A flag's value as the pages, the status and the archives show it.
inline constexpr TextDef kCommonTrueText{"Common/TrueText", "true"};
inline constexpr TextDef kCommonFalseText{"Common/FalseText", "false"};
inline constexpr TextDef kCommonErrorText{"Common/ErrorText", "Error"};
inline constexpr TextDef kCommonWarningText{"Common/WarningText", "Warning"};
inline constexpr TextDef kCommonVersionText{"Common/VersionText", "Version"};
inline constexpr TextDef kCommonInvalidParameterText{"Common/InvalidParameterText",
                                                     "Invalid parameter value!"};
// Name of the generic row of the parameter catalogue.
inline constexpr TextDef kCommonParam4_0_0_0_0_0{"Common/Param4_0_0_0_0_0",
                                                 "Device identification number"};
