#pragma once
// Bodies of the archive operations (worker thread) and their UI requests.

class TMainForm;

int ReadAcc(TMainForm& form);          // operation 11
int ClearAcc(TMainForm& form);         // operation 12
int ReadEvents(TMainForm& form);       // operation 13
int EventMaskOrClear(TMainForm& form); // operation 14

// UI requests 4 to 7 and 9, on the user-interface thread (the two questions, 8 and 10, are the
// main window's).
void DispatchArchiveRequest(TMainForm& form, int code, int& value);
