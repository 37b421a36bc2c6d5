#pragma once
// Serial implementation of TPort on a terminal device. A receive thread gathers reply bytes and
// marks the reply complete after a silence of the break timeout; a transmit thread writes the
// queued frame. The caller talks to both only through the atomic flags and counts of TPort.

#include "core/link/ComHandle.h"
#include "core/link/Port.h"
#include "core/link/WakeEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class TComPort;

// Collects the answering bytes into the receive buffer of its port.
class ReadComThread {
public:
    // Null when the thread or its wake-up descriptor cannot be created.
    static std::unique_ptr<ReadComThread> Start(TComPort* port);
    ~ReadComThread(); // terminates and joins
    ReadComThread(const ReadComThread&) = delete;
    ReadComThread& operator=(const ReadComThread&) = delete;

    void Terminate();
    // Makes the thread re-read the receive wait (after Reset) and let go of a held reply.
    void Wake() { wake.Signal(); }

private:
    explicit ReadComThread(TComPort* port) : port(port) {}
    void Execute();
    void CompleteReply();
    bool ReplyIsWhole() const;

    TComPort* port;
    TWakeEvent wake;
    std::atomic<bool> terminated{false};
    std::thread thread;
};

// Writes the transmit buffer once per StartWrite; parked in between.
class WriteComThread {
public:
    static std::unique_ptr<WriteComThread> Start(TComPort* port);
    ~WriteComThread(); // terminates and joins
    WriteComThread(const WriteComThread&) = delete;
    WriteComThread& operator=(const WriteComThread&) = delete;

    void Terminate();
    void Resume();
    // Gives up the frame being written (Reset of a port whose write is stuck).
    void AbortWrite();
    void ClearAbort() { abort.store(false, std::memory_order_release); }

private:
    explicit WriteComThread(TComPort* port) : port(port) {}
    void Execute();
    bool Send(TComHandle device, const uint8_t* data, int32_t count);
    bool Stopping() const;

    TComPort* port;
    TWakeEvent wake;
    std::atomic<bool> terminated{false};
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable resumed;
    bool requested = false;
#ifdef _WIN32
    TWakeEvent ioDone; // the overlapped write's event
#endif
    std::thread thread;
};

class TComPort : public TPort {
public:
    TComPort();
    ~TComPort() override;

    TPortResult SetSettings(std::string_view settings) override;
    TPortResult GetSettings(std::string* out) const override;
    TPortResult Open() override;
    TPortResult Close() override;
    bool IsOpen() const override { return handle != kNoComHandle; }
    TPortResult Reset() override;
    TPortResult SendBreak(int milliseconds) override;
    int Write(int count, const uint8_t* data) override;
    int StartWrite(int count, const uint8_t* data) override;
    TPortResult WaitReply(uint8_t* destination) override;
    TPortResult TakeReply(uint8_t* destination) override;

    // Frame end: a reply also ends after a pause of 3.5 character times once the bytes gathered
    // form a whole reply to the request in flight (see ReplyFrame.h); anything else still waits
    // for the break timeout. Off by default: then the break timeout alone ends a reply.
    void SetFrameEnd(bool on) { frameEnd.store(on, std::memory_order_release); }
    bool FrameEnd() const { return frameEnd.load(std::memory_order_acquire); }
    // The pause that lets the receive side look: 3.5 characters at the line settings, in
    // microseconds, at least 1 ms.
    static int32_t FrameGapUs(uint32_t baud, uint8_t dataBits, uint8_t parity, uint8_t stopBits);
    // The last Open's failure to open the device.
    const TOpenFailure& OpenFailure() const { return openFailure; }

    // Passes through the receive thread's wait loop since construction: shows that an idle or
    // hung-up line does not make the thread spin.
    uint64_t ReceiveLoopPasses() const { return receivePasses.load(std::memory_order_relaxed); }

private:
    friend class ReadComThread;
    friend class WriteComThread;

    TPortResult OpenChannel();
    TPortResult ApplyLineSettings();
    TPortResult ApplyDriverTimeouts();
    bool CreateReceiveBuffer();
    bool CreateTransmitBuffer();
    void ReleaseBuffers();
    bool StartThreads();
    void StopThreads();
    TPortResult CopyReply(uint8_t* destination);

    TComHandle handle = kNoComHandle;
    TOpenFailure openFailure;
    std::unique_ptr<ReadComThread> readThread;
    std::unique_ptr<WriteComThread> writeThread;
    uint32_t rxBufferSize = 256;
    int32_t txBufferSize = 256;
    std::string name = "COM1";
    uint32_t baud = 2400;
    uint32_t ctsFlow = 0;
    uint32_t dsrFlow = 0;
    uint32_t dtrControl = 1;
    uint32_t rtsControl = 1;
    uint8_t dataBits = 8;
    uint8_t parity = 2;
    uint8_t stopBits = 0;
    // Driver timeouts: on Windows the port's COMMTIMEOUTS; elsewhere kept and reported only (reads
    // never block there).
    uint32_t readIntervalTimeout = 0;
    uint32_t readTotalMultiplier = 0;
    uint32_t readTotalConstant = 0;
    uint32_t writeTotalMultiplier = 0;
    uint32_t writeTotalConstant = 0;
    // What the receive thread waits for the next byte: -1 (infinite) while no reply is being
    // gathered, the break timeout once one has begun.
    std::atomic<int32_t> receiveWait{-1};
    std::atomic<uint64_t> receivePasses{0};
    std::atomic<bool> frameEnd{false};
    // FrameGapUs of the line settings applied by the last Open.
    std::atomic<int32_t> frameGapUs{1000};
};
