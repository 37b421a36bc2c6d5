// TComPort: opening and closing the device and the caller's side of an exchange. Ordering of
// the shared atomics: the receive thread stores bytes before raising rxCount (release) and
// raises replyComplete after its last count update; the transmit thread stores txOk before
// clearing txCount (release). The caller loads them with acquire in the reverse order.

#include "core/link/ComPort.h"

#include "core/link/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>

using enum TPortResult;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long Reset waits for a stuck transmit thread to give up its frame.
constexpr milliseconds kAbortWait{200};

void Pause1ms() {
    std::this_thread::sleep_for(milliseconds(1));
}

} // namespace

TComPort::TComPort() {
    writeTimeout.store(2000, std::memory_order_relaxed);
    readTimeout.store(2000, std::memory_order_relaxed);
    breakTimeout.store(50, std::memory_order_relaxed);
}

TComPort::~TComPort() {
    Close();
}

bool TComPort::CreateReceiveBuffer() {
    if (rxBufferSize > uint32_t{std::numeric_limits<int32_t>::max()}) return false;
    auto* buffer = new (std::nothrow) uint8_t[rxBufferSize]();
    if (buffer == nullptr) return false;
    delete[] rxBuffer;
    rxBuffer = buffer;
    rxCapacity = static_cast<int32_t>(rxBufferSize);
    rxCount.store(0, std::memory_order_release);
    return true;
}

bool TComPort::CreateTransmitBuffer() {
    if (txBufferSize < 0) return false;
    auto* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(txBufferSize)]();
    if (buffer == nullptr) return false;
    delete[] txBuffer;
    txBuffer = buffer;
    txCapacity = txBufferSize;
    txCount.store(0, std::memory_order_release);
    return true;
}

void TComPort::ReleaseBuffers() {
    delete[] rxBuffer;
    delete[] txBuffer;
    rxBuffer = nullptr;
    txBuffer = nullptr;
    rxCapacity = 0;
    txCapacity = 0;
}

bool TComPort::StartThreads() {
    receiveWait.store(-1, std::memory_order_release);
    readThread = ReadComThread::Start(this);
    writeThread = WriteComThread::Start(this);
    return readThread && writeThread;
}

void TComPort::StopThreads() {
    if (writeThread) writeThread->Terminate();
    if (readThread) readThread->Terminate();
    // A transmit thread waiting for the output to drain is released by the purge.
    if (IsOpen()) serial::Purge(handle, true, true);
    writeThread.reset();
    readThread.reset();
}

TPortResult TComPort::ApplyLineSettings() {
    if (!IsOpen()) return PortNotOpen;
    serial::TLineSettings line;
    line.baud = baud;
    line.dataBits = dataBits;
    line.parity = parity;
    line.stopBits = stopBits;
    line.dtrControl = dtrControl;
    line.rtsControl = rtsControl;
    line.ctsFlow = (ctsFlow & 1) != 0;
    line.dsrFlow = (dsrFlow & 1) != 0;
    frameGapUs.store(FrameGapUs(baud, dataBits, parity, stopBits), std::memory_order_release);
    return serial::ApplyLineSettings(handle, line);
}

int32_t TComPort::FrameGapUs(uint32_t baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits) {
    if (baud == 0) return 1000;
    // Half bits, so that 1.5 stop bits count exactly: start, data, parity, stop.
    const uint64_t halfBits = 2u * (1u + dataBits + (parity != 0 ? 1u : 0u)) + 2u + stopBits;
    const uint64_t microseconds = (1750000u * halfBits + baud - 1) / baud;
    return int32_t(std::clamp<uint64_t>(microseconds, 1000, 60000000));
}

TPortResult TComPort::ApplyDriverTimeouts() {
    if (!IsOpen()) return PortNotOpen;
    const serial::TDriverTimeouts timeouts{readIntervalTimeout, readTotalMultiplier,
                                           readTotalConstant, writeTotalMultiplier,
                                           writeTotalConstant};
    return serial::ApplyDriverTimeouts(handle, timeouts);
}

TPortResult TComPort::Open() {
    if (IsOpen()) return Reset();
    const TPortResult r = OpenChannel();
    if (r != PortOk) {
        Close();
        return r;
    }
    return PortOk;
}

TPortResult TComPort::OpenChannel() {
    if (!CreateReceiveBuffer() || !CreateTransmitBuffer()) return PortCreateFailed;
    openFailure = TOpenFailure();
    const std::string path = serial::DevicePath(name);
    handle = serial::OpenDevice(path);
    if (!IsOpen()) {
        openFailure.error = errno;
        if (openFailure.error == EACCES) {
            openFailure.group = serial::DeviceGroup(path);
            // Joining a group that may not use the device (root's, or tty's write-only) helps
            // nobody.
            if (!openFailure.group.empty() && !serial::GroupMayUseDevice(path)) {
                openFailure.group.clear();
                openFailure.closedToUsers = true;
            }
        }
        return PortCreateFailed;
    }
    TPortResult r = ApplyLineSettings();
    if (r != PortOk) return r;
    r = ApplyDriverTimeouts();
    if (r != PortOk) return r;
    rxCount.store(0, std::memory_order_release);
    txCount.store(0, std::memory_order_release);
    if (!StartThreads()) return PortCreateFailed;
    return Reset();
}

TPortResult TComPort::Close() {
    // Both threads must have ended before the buffers go.
    StopThreads();
    if (IsOpen()) {
        serial::CloseDevice(handle);
        handle = kNoComHandle;
    }
    ReleaseBuffers();
    rxCount.store(0, std::memory_order_release);
    txCount.store(0, std::memory_order_release);
    replyComplete.store(0, std::memory_order_release);
    txOk.store(0, std::memory_order_release);
    receiveWait.store(-1, std::memory_order_release);
    return PortOk;
}

TPortResult TComPort::Reset() {
    if (!IsOpen()) return PortNotOpen;
    if (txCount.load(std::memory_order_acquire) != 0 && writeThread) {
        // A write is still going (flow control, full line): make the thread give it up so the
        // next frame does not land in a buffer that is still being sent.
        writeThread->AbortWrite();
        serial::Purge(handle, false, true);
        const auto start = Clock::now();
        while (txCount.load(std::memory_order_acquire) != 0 && Clock::now() - start < kAbortWait)
            Pause1ms();
        writeThread->ClearAbort();
    }
    if (!serial::Purge(handle, true, true)) return PurgeFailed;
    txOk.store(0, std::memory_order_release);
    txCount.store(0, std::memory_order_release);
    replyComplete.store(0, std::memory_order_release);
    rxCount.store(0, std::memory_order_release);
    receiveWait.store(-1, std::memory_order_release);
    // The receive thread may be waiting out the break timeout of stale bytes, or holding a
    // reply whose last chunk did not fit: have it start over with the infinite wait.
    if (readThread) readThread->Wake();
    return PortOk;
}

TPortResult TComPort::SendBreak(int milliseconds) {
    if (milliseconds <= 0) return PortOk;
    if (!IsOpen()) return PortNotOpen;
    serial::SetBreak(handle, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    serial::SetBreak(handle, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return PortOk;
}

int TComPort::StartWrite(int count, const uint8_t* data) {
    if (!IsOpen()) return int(PortNotOpen);
    if (txCount.load(std::memory_order_acquire) != 0) return int(WriteBusy);
    if (!serial::Purge(handle, false, true)) return int(PurgeFailed);
    if (count < 0 || count > txCapacity) return int(BadLength);
    if (count == 0) return 0;
    if (data != nullptr && data != txBuffer)
        std::memmove(txBuffer, data, static_cast<size_t>(count));
    txCount.store(count, std::memory_order_release);
    writeThread->Resume();
    return count;
}

int TComPort::Write(int count, const uint8_t* data) {
    const int r = StartWrite(count, data);
    if (r != count) return r;
    if (count == 0) return 0; // nothing was queued, so there is nothing to wait for
    const auto limit = milliseconds(writeTimeout.load(std::memory_order_relaxed));
    const auto start = Clock::now();
    for (;;) {
        if (txCount.load(std::memory_order_acquire) == 0)
            return txOk.load(std::memory_order_acquire) != 0 ? count : int(PortTimeout);
        if (Clock::now() - start >= limit) return int(PortTimeout);
        Pause1ms();
    }
}

TPortResult TComPort::CopyReply(uint8_t* destination) {
    const int32_t count = rxCount.load(std::memory_order_acquire);
    if (count <= 0) return PortTimeout;
    if (destination != nullptr) std::memcpy(destination, rxBuffer, static_cast<size_t>(count));
    return PortOk;
}

TPortResult TComPort::WaitReply(uint8_t* destination) {
    if (!IsOpen()) return PortNotOpen;
    const auto limit = milliseconds(readTimeout.load(std::memory_order_relaxed));
    const auto start = Clock::now();
    while (replyComplete.load(std::memory_order_acquire) == 0) {
        if (Clock::now() - start >= limit) return PortTimeout;
        Pause1ms();
    }
    return CopyReply(destination);
}

TPortResult TComPort::TakeReply(uint8_t* destination) {
    if (!IsOpen()) return PortNotOpen;
    if (replyComplete.load(std::memory_order_acquire) == 0) return ReplyIncomplete;
    // An empty complete reply is copied as nothing; the result stays 0 as for any complete one.
    const int32_t count = rxCount.load(std::memory_order_acquire);
    if (destination != nullptr && count > 0)
        std::memcpy(destination, rxBuffer, static_cast<size_t>(count));
    return PortOk;
}
