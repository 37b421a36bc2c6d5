#pragma once
// The serial number of the module on the line, for the record of an operation that does not read
// it otherwise: one exchange right after the login (after the identification where there is no
// login), before anything is written.

#include <QString>

class TModuleSession;

// Reads the serial number into the session's identity. A module that does not answer it is
// recorded without and the operation goes on (0); only a stop ends the operation here.
int ReadModuleSerial(TModuleSession& session);

// The serial number a device write would give the module, as the encoded pages hold it.
QString SerialNumberToWrite(const TModuleSession& session);
// A device write whose serial number is not the module's own (read just before) asks first;
// commissioning answers yes, the window asks, the command line answers --change-identity. False
// when the write must not go on. A module whose own number is unknown is not asked about.
bool IdentityChangeAllowed(TModuleSession& session);
// "The module on the probe is 10000001; the pages would write serial number 00000001 to it. Write
// anyway?"
QString ChangeIdentityQuestionText(const TModuleSession& session);
