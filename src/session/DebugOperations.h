#pragma once
// The debug operations: reset of the debug block, its offset, and its 1024-byte buffer.

class TModuleSession;

int DebugRes(TModuleSession& session); // operation 15
int DebugOff(TModuleSession& session); // operation 16
int DebugBuf(TModuleSession& session); // operation 17
