// The reply checks of an exchange fed arbitrary reply bytes: the request builders and the
// identification over a port whose receive buffer holds the input after a 3-byte header
// (request kind, expected data length, selector P).

#include "FuzzSupport.h"
#include "core/link/Access.h"
#include "core/link/PacketLink.h"

namespace {

bool KnownResult(int r) {
    return (r >= 0 && r <= 255) || (r <= OperationAborted && r >= WaitingTimeout) ||
           r == DeviceNotFound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static fuzz::TReplyPort port;
    TLinkContext link;
    link.port = &port;
    link.repeatCount = 1;
    port.Load(data + 3, size - 3);

    const int kind = data[0] % 6;
    const int length = data[1];
    const uint8_t p = data[2];
    uint8_t destination[256];
    int r = 0;
    switch (kind) {
    case 0:
        r = ReadF3(link, p, 0, 0, 0, length, destination);
        break;
    case 1:
        r = ReadF4(link, p, 1, 2, 3, length, nullptr);
        break;
    case 2:
        r = WriteF16(link, p, 0, destination, length);
        break;
    case 3:
        r = SendCommand(link, p, length % 7, 1, 2, 3, 4);
        break;
    case 4:
        r = IdentifyDevice(link);
        break;
    default:
        r = TransactRetry(link, 6, true);
        break;
    }
    FUZZ_CHECK(KnownResult(r));
    if (r == 0 && kind != 4) {
        // Only a whole, checked reply passes.
        const int count = port.rxCount.load();
        FUZZ_CHECK(count >= 6);
        const auto crc = Crc16(port.rxBuffer, count - 2);
        FUZZ_CHECK(port.rxBuffer[count - 2] == crc[0] && port.rxBuffer[count - 1] == crc[1]);
        FUZZ_CHECK(port.rxBuffer[0] == 0 && port.rxBuffer[3] == 0);
        if (kind <= 1) FUZZ_CHECK(count >= length + 6);
    }
    return 0;
}
