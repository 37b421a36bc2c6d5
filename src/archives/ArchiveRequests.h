#pragma once
// The archive operations' requests 4 to 7 and 9, served by the archive tabs on the
// user-interface thread (the two questions, 8 and 10, are the main window's).

class TMainForm;

void DispatchArchiveRequest(TMainForm& form, int code, int& value);
