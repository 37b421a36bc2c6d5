#pragma once
// Bodies of the archive operations (worker thread).

class TModuleSession;

int ReadAcc(TModuleSession& session);          // `OpReadAcc`
int ClearAcc(TModuleSession& session);         // `OpClearAcc`
int ReadEvents(TModuleSession& session);       // `OpReadEvents`
int EventMaskOrClear(TModuleSession& session); // `OpEventMaskOrClear`
