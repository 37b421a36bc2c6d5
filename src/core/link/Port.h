#pragma once
// Abstract byte channel to the module. The packet link builds frames in the transmit buffer and
// reads replies straight out of the receive buffer; the flags and counts below are shared with
// the port's own threads and follow a strict store/load order (see ComPort.cpp).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// Port result codes: a type of their own, since the packet link's results reuse some of the
// same numbers with other meanings (-99, -100). Write and StartWrite return a byte count or
// the number of one of these.
enum class TPortResult : int {
    PortOk = 0,
    PortNotOpen = -1,
    PortCreateFailed = -2,
    GetStateFailed = -3,
    SetStateFailed = -4,
    GetTimeoutsFailed = -5,
    SetTimeoutsFailed = -6,
    PurgeFailed = -7,
    WriteBusy = -10,
    BadLength = -11,
    PortTimeout = -99,
    ReplyIncomplete = -100,
};

// Why the device could not be opened: errno of the failed call (0 when the open failed for
// another reason, or did not fail) and, when access was denied, the group that owns the device
// if joining it lets a user in, or else whether the device is closed to every user but its owner.
struct TOpenFailure {
    int error = 0;
    std::string group;
    bool closedToUsers = false;
};

class TPort {
public:
    TPort() = default;
    TPort(const TPort&) = delete;
    TPort& operator=(const TPort&) = delete;

    virtual uint32_t GetWriteTimeout() const {
        return writeTimeout.load(std::memory_order_relaxed);
    }
    virtual uint32_t GetReadTimeout() const { return readTimeout.load(std::memory_order_relaxed); }
    virtual uint32_t GetBreakTimeout() const {
        return breakTimeout.load(std::memory_order_relaxed);
    }
    virtual ~TPort() = default;

    virtual TPortResult SetSettings(std::string_view settings) = 0;
    // Writes the complete settings string into *out; -1 when out is null.
    virtual TPortResult GetSettings(std::string* out) const = 0;
    virtual TPortResult Open() = 0;
    virtual TPortResult Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual TPortResult Reset() = 0;
    // Holds a break on the transmit line; the base class only waits.
    virtual TPortResult SendBreak(int milliseconds);
    // A null data pointer means the bytes are already in the transmit buffer.
    virtual int Write(int count, const uint8_t* data) = 0;
    virtual int StartWrite(int count, const uint8_t* data) = 0;
    // A null destination means nothing is copied: the caller reads the receive buffer itself.
    virtual TPortResult WaitReply(uint8_t* destination) = 0;
    virtual TPortResult TakeReply(uint8_t* destination) = 0;

    // Capacities of the buffers allocated by Open (0 while closed).
    int32_t RxBufferCapacity() const { return rxCapacity; }
    int32_t TxBufferCapacity() const { return txCapacity; }

    // Shared with the packet link.
    std::atomic<uint32_t> writeTimeout{0};
    std::atomic<uint32_t> readTimeout{0};
    std::atomic<uint32_t> breakTimeout{0};
    uint8_t* rxBuffer = nullptr;
    std::atomic<int32_t> rxCount{0}; // raised with release after the bytes are stored
    uint8_t* txBuffer = nullptr;
    std::atomic<int32_t> txCount{0};       // 0 = idle or finished; cleared with release after txOk
    std::atomic<uint8_t> replyComplete{0}; // raised with release after the last rxCount update
    std::atomic<uint8_t> txOk{0};          // 1 = the last write succeeded
    // The request in flight as PackReplyHeader gives it, stored before StartWrite; 0 = unknown.
    // A port that ends replies at their checksum looks for a reply to it.
    std::atomic<uint32_t> replyHeader{0};

protected:
    int32_t rxCapacity = 0;
    int32_t txCapacity = 0;
};
