/*
 * Runs request and reply exchanges with a module over a TPort. A request builder fills the port's
 * transmit buffer from byte 1, and TransactRetry sets byte 0 to 0 and calls Transact. Transact
 * appends the CRC, resets the port and starts the write. It then polls the port's shared counts,
 * first until the transmit thread has sent the frame and then until a reply is complete. The reply
 * is checked against the request, and its fourth byte becomes the result. Every frame sent and
 * received goes to the traffic sink when one is set.
 */
#include "core/link/PacketLink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr auto kRetryPause = std::chrono::milliseconds(5);

uint32_t ElapsedMs(Clock::time_point since) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// 0 when a frame of `length` bytes plus its CRC fits the port's transmit buffer. Without buffers
// the port is closed (it could not be reset); a frame that does not fit cannot be written.
int CheckRoom(const TPort& port, int length) {
    if (port.txBuffer == nullptr || port.rxBuffer == nullptr) return ErrorFlushPort;
    // Example: with a 256-byte transmit buffer, a frame of 254 bytes fits (256 with its CRC) and
    // one of 255 does not.
    if (length < 0 || length + 2 > port.TxBufferCapacity()) return ErrorWritingPort;
    return 0;
}

// Checks the complete reply in the receive buffer against the request in the transmit buffer.
int CheckReply(const TPort& port) {
    const int count = port.rxCount.load(std::memory_order_acquire);
    // Six bytes is the least a reply can be: four header bytes and the two CRC bytes.
    if (count < 6) return PacketLengthError;
    const uint8_t* rx = port.rxBuffer;
    const uint8_t* tx = port.txBuffer;
    const uint16_t crc = Crc16Value(rx, count - 2);
    // The CRC is stored high byte first.
    if (rx[count - 2] != (crc >> 8) || rx[count - 1] != (crc & 0xFF)) return PacketChecksumError;
    // The function byte is compared without its top bit, so a reply with 0x83 matches request 3
    // and still returns its status byte.
    if (rx[0] != tx[0] || (rx[1] & 0x7F) != tx[1] || rx[2] != tx[2]) return PackageFormatError;
    return rx[3];
}

// Hands a frame to the traffic watcher, if there is one.
void HandOver(TLinkContext& link, TrafficDirection direction, const uint8_t* data, int count,
              int result) {
    if (link.trafficSink != nullptr) link.trafficSink->Frame(direction, data, count, result);
}

// Send phase: the link bounds it with the read timeout, not the port's write timeout.
int SendPhase(TLinkContext& link, TPort& port) {
    const auto sendStart = Clock::now();
    for (;;) {
        if (link.Aborted()) return OperationAborted;
        // The transmit thread clears txCount when it is done, and txOk tells whether the write
        // succeeded.
        if (port.txCount.load(std::memory_order_acquire) == 0)
            return port.txOk.load(std::memory_order_acquire) == 0 ? ErrorWritingPort : 0;
        if (ElapsedMs(sendStart) > port.GetReadTimeout()) return WritingTimeout;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Receive phase: the read timeout bounds the first byte and every gap between bytes.
int ReceivePhase(TLinkContext& link, TPort& port) {
    auto since = Clock::now();
    int32_t lastCount = -1;
    // The timer restarts whenever rxCount grows, so with a 1000 ms read timeout a reply whose
    // bytes come every 500 ms never times out. A port result other than complete or incomplete
    // also ends as WaitingTimeout.
    for (;;) {
        if (link.Aborted()) return OperationAborted;
        const TPortResult r = port.TakeReply(nullptr);
        if (r == TPortResult::PortOk) return CheckReply(port);
        if (r != TPortResult::ReplyIncomplete) return WaitingTimeout;
        const int32_t count = port.rxCount.load(std::memory_order_acquire);
        if (count != lastCount) {
            lastCount = count;
            since = Clock::now();
        }
        if (ElapsedMs(since) > port.GetReadTimeout()) return WaitingTimeout;
        std::this_thread::sleep_for(kPollInterval);
    }
}

int ReadRequest(TLinkContext& link, uint8_t function, uint8_t p, uint8_t o, uint8_t t, uint8_t u,
                int length, uint8_t* destination) {
    if (link.Aborted()) return OperationAborted;
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    if (const int room = CheckRoom(*port, 6); room != 0) return room;
    uint8_t* tx = port->txBuffer;
    tx[1] = function;
    tx[2] = p;
    tx[3] = o;
    tx[4] = t;
    tx[5] = u;
    const int r = TransactRetry(link, 6, true);
    if (r != 0) return r;
    // Data starts after the four header bytes and must have the CRC behind it: length 10 needs at
    // least 16 bytes received.
    if (length < 0 || port->rxCount.load(std::memory_order_acquire) < length + 6)
        return PacketLengthError;
    if (length != 0 && destination != nullptr) std::memcpy(destination, port->rxBuffer + 4, length);
    return 0;
}

} // namespace

const char16_t kIndicatorText[16] = {u'\u2014', u'\u2014', u'\u2014', u'\u2014', u'\\', u'\\',
                                     u'\\',     u'\\',     u'|',      u'|',      u'|',  u'|',
                                     u'/',      u'/',      u'/',      u'/'};

void ShowIndicator(TLinkContext& link) {
    // Each glyph fills four table slots, and Transact calls this twice per exchange, so one glyph
    // stays for two exchanges.
    const char16_t ch = kIndicatorText[link.indicatorCounter % 16];
    ++link.indicatorCounter;
    if (link.indicatorSink) link.indicatorSink(ch);
}

int Transact(TLinkContext& link, int length) {
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    if (const int room = CheckRoom(*port, length); room != 0) return room;

    const auto crc = Crc16(port->txBuffer, length);
    port->txBuffer[length] = crc[0];
    port->txBuffer[length + 1] = crc[1];
    ShowIndicator(link);

    if (port->Reset() != TPortResult::PortOk) return ErrorFlushPort;
    if (link.Aborted()) return OperationAborted;
    // The reply header is stored after the reset and before the write, because the receive
    // thread's frame-end test reads it for the reply to this frame.
    port->replyHeader.store(PackReplyHeader(port->txBuffer), std::memory_order_release);
    link.framesSent.fetch_add(1, std::memory_order_relaxed);
    // The frame is already in the transmit buffer, so no data pointer is passed. A count other
    // than the whole frame is a write error.
    if (port->StartWrite(length + 2, nullptr) != length + 2) {
        HandOver(link, TrafficDirection::Sent, port->txBuffer, length + 2, ErrorWritingPort);
        return ErrorWritingPort;
    }
    int r = SendPhase(link, *port);
    HandOver(link, TrafficDirection::Sent, port->txBuffer, length + 2, r);
    if (r != 0) return r;
    ShowIndicator(link);

    r = ReceivePhase(link, *port);
    const int32_t received = port->rxCount.load(std::memory_order_acquire);
    // The count is clamped to the buffer, so the sink never reads past it.
    HandOver(link, TrafficDirection::Received, port->rxBuffer,
             std::clamp<int32_t>(received, 0, port->RxBufferCapacity()), r);
    return r;
}

int TransactRetry(TLinkContext& link, int length, bool retry) {
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    if (const int room = CheckRoom(*port, length); room != 0) return room;
    port->txBuffer[0] = 0;
    // There is always at least one attempt. With repeatCount 3 there are up to three exchanges, 5
    // ms apart, and two counted repeats. Only StatusOk and IllegalAccess end the retries early,
    // and the last result is returned.
    const int attempts = std::max<int>(1, link.repeatCount);
    int r = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(kRetryPause);
            link.repeatedAttempts.fetch_add(1, std::memory_order_relaxed);
        }
        if (link.Aborted()) return OperationAborted;
        r = Transact(link, length);
        if (r == StatusOk || r == IllegalAccess || !retry) break;
    }
    return r;
}

int ReadF3(TLinkContext& link, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int length,
           uint8_t* destination) {
    return ReadRequest(link, 3, p, o, t, u, length, destination);
}

int ReadF4(TLinkContext& link, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int length,
           uint8_t* destination) {
    return ReadRequest(link, 4, p, o, t, u, length, destination);
}

int WriteF16(TLinkContext& link, uint8_t p, uint8_t o, const uint8_t* source, int length) {
    if (link.Aborted()) return OperationAborted;
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    // The whole frame, CRC included, must fit the transmit buffer; nothing is written otherwise.
    if (const int room = CheckRoom(*port, length + 4); room != 0) return room;
    // A negative length can pass the room test (length -1 asks room for 3), so it is checked here
    // as well.
    if (length < 0 || (length > 0 && source == nullptr)) return ErrorWritingPort;
    uint8_t* tx = port->txBuffer;
    tx[1] = 16;
    tx[2] = p;
    tx[3] = o;
    if (length > 0) std::memcpy(tx + 4, source, length);
    return TransactRetry(link, length + 4, true);
}

int SendCommand(TLinkContext& link, uint8_t code, int count, uint8_t a1, uint8_t a2, uint8_t a3,
                uint8_t a4) {
    if (link.Aborted()) return OperationAborted;
    TPort* port = link.port;
    if (port == nullptr) return ErrorOpenPort;
    // Only up to four arguments fit the frame: count 6 places four, and a negative count places
    // none.
    const int placed = std::clamp(count, 0, 4);
    if (const int room = CheckRoom(*port, 2 + placed); room != 0) return room;
    uint8_t* tx = port->txBuffer;
    tx[1] = code;
    const uint8_t args[4] = {a1, a2, a3, a4};
    for (int i = 0; i < placed; ++i)
        tx[2 + i] = args[i];
    return TransactRetry(link, 2 + placed, true);
}
