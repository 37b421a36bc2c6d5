#pragma once
// Faults the simulator can put into its replies, each for the next few replies or for good.

#include <cstdint>
#include <mutex>
#include <vector>

namespace sim {

struct TFault {
    enum class Kind {
        NoAnswer,      // stay silent
        Status,        // answer with status `value` (and no data unless it is 0)
        CorruptCrc,    // a CRC that does not match
        SwapCrc,       // the CRC low byte first (Modbus RTU order)
        WrongAddress,  // byte 0 not 0
        WrongFunction, // function byte with its low bits changed
        WrongEcho,     // byte 2 not the request's byte 2
        ErrorBit,      // function byte with bit 7 set
        Bursts,        // the reply in bursts of `value` bytes, `gapMs` apart
        Noise,         // `bytes` sent before the reply
        Truncate,      // only the first `value` bytes of the reply
        Replace,       // `bytes` sent instead of the reply
        HangUp,        // close the line instead of answering
        Insert,        // `bytes` put into the reply before its byte `value` (line noise inside)
    };
    static constexpr int kForever = -1;

    Kind kind = Kind::NoAnswer;
    int value = 0;
    int gapMs = 0;
    std::vector<uint8_t> bytes;
    int times = kForever; // replies it still applies to
    // Only the replies to requests of this function byte and first item byte; -1: every reply.
    int onlyFunction = -1, onlyItem = -1;

    // The same fault for the replies to one kind of request only (such as function 3, item 18:
    // the serial number's read); other replies neither see it nor count against it.
    TFault For(int function, int item) const {
        TFault fault = *this;
        fault.onlyFunction = function;
        fault.onlyItem = item;
        return fault;
    }
    bool Matches(const std::vector<uint8_t>& request) const {
        return onlyFunction < 0 ||
               (request.size() > 2 && request[1] == onlyFunction && request[2] == onlyItem);
    }

    static TFault NoAnswer(int times = kForever) { return {Kind::NoAnswer, 0, 0, {}, times}; }
    static TFault WithStatus(uint8_t status, int times = kForever) {
        return {Kind::Status, status, 0, {}, times};
    }
    static TFault CorruptCrc(int times = kForever) { return {Kind::CorruptCrc, 0, 0, {}, times}; }
    static TFault SwapCrc(int times = kForever) { return {Kind::SwapCrc, 0, 0, {}, times}; }
    static TFault WrongAddress(int times = kForever) {
        return {Kind::WrongAddress, 0, 0, {}, times};
    }
    static TFault WrongFunction(int times = kForever) {
        return {Kind::WrongFunction, 0, 0, {}, times};
    }
    static TFault WrongEcho(int times = kForever) { return {Kind::WrongEcho, 0, 0, {}, times}; }
    static TFault ErrorBit(int times = kForever) { return {Kind::ErrorBit, 0, 0, {}, times}; }
    static TFault Bursts(int size, int gapMs, int times = kForever) {
        return {Kind::Bursts, size, gapMs, {}, times};
    }
    static TFault Noise(std::vector<uint8_t> bytes, int times = kForever) {
        return {Kind::Noise, 0, 0, std::move(bytes), times};
    }
    static TFault Truncate(int length, int times = kForever) {
        return {Kind::Truncate, length, 0, {}, times};
    }
    static TFault Replace(std::vector<uint8_t> bytes, int times = kForever) {
        return {Kind::Replace, 0, 0, std::move(bytes), times};
    }
    static TFault HangUp() { return {Kind::HangUp, 0, 0, {}, 1}; }
    static TFault Insert(int offset, std::vector<uint8_t> bytes, int times = kForever) {
        return {Kind::Insert, offset, 0, std::move(bytes), times};
    }
};

// How one reply goes out on the line.
struct TReplyPlan {
    std::vector<uint8_t> bytes; // nothing = no answer
    int burstSize = 0;          // 0 = all at once
    int gapMs = 0;
    bool hangUp = false;
};

// Applies faults to a reply frame built by the model (empty: the model is silent).
TReplyPlan ApplyFaults(const std::vector<TFault>& faults, std::vector<uint8_t> reply);

// The active faults, shared between the test or program setting them and the serving thread.
class TFaultSet {
public:
    void Add(TFault fault);
    void Clear();
    bool Empty() const;
    // Applies the active faults that match `request` to its reply and counts it against each.
    TReplyPlan Apply(const std::vector<uint8_t>& request, std::vector<uint8_t> reply);

private:
    mutable std::mutex mutex;
    std::vector<TFault> faults;
};

} // namespace sim
