#pragma once
// The serial number of the module on the line, for the record of an operation that does not read
// it otherwise: one exchange right after the login (after the identification where there is no
// login), before anything is written.

class TModuleSession;

// Reads the serial number into the session's identity. A module that does not answer it is
// recorded without and the operation goes on (0); only a stop ends the operation here.
int ReadModuleSerial(TModuleSession& session);
