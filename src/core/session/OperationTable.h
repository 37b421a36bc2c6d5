#pragma once
// The bodies of the numbered operations.

class TModuleSession;

using TOperationBody = int (*)(TModuleSession&);

// The body of operation n, or null for a number outside 0 to 17.
TOperationBody OperationBodyOf(int operation);
