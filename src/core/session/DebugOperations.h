#pragma once
// The debug operations: reset of the debug block, its offset, and its 1024-byte buffer.

class TModuleSession;

int DebugRes(TModuleSession& session); // `OpDebugRes`
int DebugOff(TModuleSession& session); // `OpDebugOff`
int DebugBuf(TModuleSession& session); // `OpDebugBuf`
