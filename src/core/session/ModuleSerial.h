#pragma once
// The serial number of the module on the line, for the record of an operation that does not read
// it otherwise: one exchange right after the login (after the identification where there is no
// login), before anything is written.

#include <QString>

class TModuleSession;

// Reads the serial number into the session's identity. A module that does not answer it is
// recorded without (and marked so) and the operation goes on (0); only a stop ends the operation
// here.
int ReadModuleSerial(TModuleSession& session);

// Reads the module's network address into the session's identity, for a device write to compare
// with: one exchange. A module that does not answer it is marked so, and the write asks first.
int ReadModuleNetAddress(TModuleSession& session);

// The serial number a device write would give the module, as the encoded pages hold it.
QString SerialNumberToWrite(const TModuleSession& session);
// The network address a device write sends: the low byte of the pages' number.
QString NetAddressToWrite(const TModuleSession& session);
// A device write whose serial number or network address is not the module's own (read just
// before) asks first; commissioning answers yes, the window asks, the command line answers
// --change-identity. False when the write must not go on. A module that did not answer the read
// of its serial number or address is asked about too: what the write replaces is not known.
bool IdentityChangeAllowed(TModuleSession& session);
// True when the module did not answer the read of its serial number or network address.
bool IdentityNotTold(const TModuleSession& session);
// "The module on the probe is 10000001; the pages would write serial number 00000001 to it. Write
// anyway?", or the same of the network address, or of both.
QString ChangeIdentityQuestionText(const TModuleSession& session);
