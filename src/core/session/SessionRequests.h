#pragma once
// The numbered operations a session runs, and the numbered requests an operation makes of its
// host while it runs.

// Operation numbers.
enum Operation : int {
    OpReadConfig = 0,
    OpWriteConfig = 1,
    OpChangePassword = 2,
    OpStatus = 3,
    OpSetDevice = 4,
    OpSetProtocol = 5,
    OpSetParams = 6,
    OpSetTime = 7,
    OpSetBattery = 8,
    OpSetCounters = 9,
    OpSetTimeouts = 10,
    OpReadAcc = 11,
    OpClearAcc = 12,
    OpReadEvents = 13,
    OpEventMaskOrClear = 14,
    OpDebugRes = 15,
    OpDebugOff = 16,
    OpDebugBuf = 17,
    OperationCount = 18,
};

// What an operation hands its host to show or do, with the copy of the last reply. The host
// serves each before the operation sends its next request.
enum UiRequestCode : int {
    UiShowConfigStep = 0,
    UiEncodeAllTabs = 1,
    UiPasswordPrompt = 2,
    UiRefreshState = 3,
    UiEventStateRow = 4,
    UiEventArchiveRecord = 5,
    UiEventMasks = 6,
    UiReadEventMask = 7,
    UiAskClearEvents = 8,
    UiAccRecord = 9,
    UiAskClearAcc = 10,
    UiDebugRes = 11,
    UiDebugOff = 12,
    UiDebugBuf = 13,
    UiAskChangeIdentity = 14,
    // The module took a command of the status view (its byte: 240 restart, 255 transmit); the
    // run records it at once, apart from the status view's own record.
    UiStatusCommandTaken = 15,
};

// The questions an operation asks before it changes the module.
enum class TQuestion { ClearAccumulations, ClearEvents, ChangeIdentity };
