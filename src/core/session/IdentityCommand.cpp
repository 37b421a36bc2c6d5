/*
 * Fills the port's transmit buffer with the identity-write frame (command, item code and guard at
 * offsets 1 to 3, data from offset 4) and hands its length to the retrying transaction.
 */
#include "core/session/IdentityCommand.h"

#include <cstring>

int SendIdentityWrite(TLinkContext& link, uint8_t item, uint8_t guard, const uint8_t* data,
                      int count) {
    if (link.Aborted()) return OperationAborted;
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    const int length = count + 4;
    if (port->txBuffer == nullptr || port->rxBuffer == nullptr) return ErrorFlushPort;
    // Two bytes past the frame stay free for its CRC.
    if (count < 0 || length + 2 > port->TxBufferCapacity()) return ErrorWritingPort;
    uint8_t* tx = port->txBuffer;
    tx[1] = CmdIdentityWrite;
    tx[2] = item;
    tx[3] = guard;
    if (count > 0) std::memcpy(tx + 4, data, count);
    return TransactRetry(link, length, true);
}
