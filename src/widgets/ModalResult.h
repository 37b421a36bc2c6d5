#pragma once
// Results of modal dialogs, numbered as the rest of the program expects them.

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};
