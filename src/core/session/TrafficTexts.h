/*
 * Holds the traffic monitor's words: panel and button captions, the TX and RX direction marks, the
 * result and empty-frame words its lines use, and the titles and filters of its save dialog.
 */
#pragma once
// Texts of the traffic monitor.

#include "core/text/TextDef.h"

inline constexpr TextDef kTrafficCaption{"Traffic/Caption", "Traffic"};
inline constexpr TextDef kTrafficActionHint{"Traffic/TrafficActionHint",
                                            "Show or hide the frames exchanged with the device"};
inline constexpr TextDef kTrafficClearBtnCaption{"Traffic/ClearBtnCaption", "Clear"};
inline constexpr TextDef kTrafficCopyBtnCaption{"Traffic/CopyBtnCaption", "Copy"};
inline constexpr TextDef kTrafficSaveBtnCaption{"Traffic/SaveBtnCaption", "Save"};
// Short direction marks placed after each line's time stamp, TX for a sent frame and RX for a
// received one.
inline constexpr TextDef kTrafficSentText{"Traffic/SentText", "TX"};
inline constexpr TextDef kTrafficReceivedText{"Traffic/ReceivedText", "RX"};
// Stands in for result 0 in every frame line; any other code takes the wording of the result
// message.
inline constexpr TextDef kTrafficOkText{"Traffic/OkText", "OK"};
// Shown in place of the bytes when a frame kept none.
inline constexpr TextDef kTrafficNoBytesText{"Traffic/NoBytesText", "(nothing)"};
// Tells the user that frames were dropped rather than shown.
inline constexpr TextDef kTrafficLostText{"Traffic/LostText",
                                          "Frames not shown, the panel could not keep up"};
// After the reply whose status (3 or 5) ends an archive read; %1 is the number of records.
inline constexpr TextDef kTrafficArchiveEndText{"Traffic/ArchiveEndText",
                                                "End of archive, records read: %1"};
// Title and file-type filters of the dialog that saves the panel's lines to a file.
inline constexpr TextDef kTrafficSaveDialogTitle{"Traffic/SaveDialogTitle", "Save traffic"};
inline constexpr TextDef kTrafficSaveDialogTxtFiles{"Traffic/SaveDialogTxtFiles", "Text files"};
inline constexpr TextDef kTrafficSaveDialogAllFiles{"Traffic/SaveDialogAllFiles", "All files"};
