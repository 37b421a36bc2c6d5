#pragma once
// Bodies of the archive operations (worker thread).

class TModuleSession;

int ReadAcc(TModuleSession& session);          // operation 11
int ClearAcc(TModuleSession& session);         // operation 12
int ReadEvents(TModuleSession& session);       // operation 13
int EventMaskOrClear(TModuleSession& session); // operation 14
