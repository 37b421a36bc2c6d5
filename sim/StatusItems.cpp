/*
 * Lays out the status values byte by byte with the Put helpers and stores each layout as a model
 * item. The constructor fills every item with default values and wraps the existing function 16
 * handler. The wrapper takes the restart and transmit commands itself, counts them in atomics
 * shared with the accessors, and passes every other write on.
 */
#include "sim/StatusItems.h"

#include "sim/AnswerBytes.h"

#include "core/link/PacketLink.h"

#include <cstring>

namespace sim {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kCommandP = 69;
constexpr uint8_t kRestartO = 240;
constexpr uint8_t kTransmitO = 255;

} // namespace

Bytes StatusBlockBytes(const TStatusBlock& block) {
    // Field order fixes the layout. The two times come first, then the six single bytes, the two
    // counts and the two times of the last success and failure.
    Bytes out;
    PutTime(out, block.now);
    PutTime(out, block.alarm);
    out.push_back(block.flags);
    out.push_back(block.reserved);
    out.push_back(block.state);
    out.push_back(block.failState);
    out.push_back(block.csq);
    out.push_back(block.cgatt);
    // The signed counts are stored as their 32-bit two's-complement pattern.
    Put32(out, uint32_t(block.successCount));
    Put32(out, uint32_t(block.failCount));
    PutTime(out, block.successTime);
    PutTime(out, block.failTime);
    return out;
}

Bytes CountersDoubles(const TCounterValues& values) {
    Bytes out;
    PutDouble(out, values.difference);
    PutTime(out, values.differenceTime);
    PutDouble(out, values.counter1);
    PutTime(out, values.time1);
    PutDouble(out, values.counter2);
    PutTime(out, values.time2);
    return out;
}

Bytes CountersPulses(const TCounterValues& values) {
    Bytes out;
    Put32(out, values.pulseDifference);
    PutTime(out, values.differenceTime);
    Put32(out, values.pulses1);
    PutTime(out, values.time1);
    Put32(out, values.pulses2);
    PutTime(out, values.time2);
    return out;
}

Bytes BatteryBytes(const TBatteryValues& values) {
    Bytes out;
    Put32(out, values.maximum1);
    Put32(out, values.current1);
    Put32(out, uint32_t(values.hourly1));
    Put32(out, values.maximum2);
    Put32(out, values.current2);
    Put32(out, uint32_t(values.hourly2));
    return out;
}

TStatusItems::TStatusItems(TModuleModel& model) : model(model) {
    SetWorkingTime(3600);
    SetStatus({});
    SetCounters({});
    // In field order: maximum1, current1, hourly1, maximum2, current2, hourly2.
    SetBatteries({2400000, 2400000, 0, 19000000, 19000000, 0});
    SetProgress({0, 0});

    // Captured by value, so that writes other than the two commands still reach whatever handler
    // was installed before.
    const TModuleModel::THandler previous = model.Handler(16);
    model.SetHandler(
        16, [previous, counts = counts](TModuleModel& m, std::span<const uint8_t> request) {
            // Bytes 2 and 3 of the request name the item: the command item 69 with 240 for a
            // restart or 255 for a transmission.
            if (request.size() >= 4 && request[2] == kCommandP &&
                (request[3] == kRestartO || request[3] == kTransmitO)) {
                const bool restart = request[3] == kRestartO;
                const TAccess access = m.Access();
                // A restart needs the main password, a transmission either password.
                if (access == TAccess::None || (restart && access != TAccess::Main))
                    return Status(IllegalAccess);
                // The command carries nothing after its item. Access is checked first, so a
                // request that is both unauthorised and too long reports the access error.
                if (request.size() != 4) return Status(ArgumentNotAvailable);
                // Counted only once it is accepted.
                ++(restart ? counts->restarts : counts->transmits);
                return Status(StatusOk);
            }
            return previous ? previous(m, request) : Status(FunctionNotAvailable);
        });
}

void TStatusItems::SetWorkingTime(uint32_t seconds) {
    Bytes out;
    Put32(out, seconds);
    model.SetItem(32, 0, 0, 255, out);
}

void TStatusItems::SetStatus(const TStatusBlock& block) {
    SetStatusBytes(StatusBlockBytes(block));
}

void TStatusItems::SetStatusBytes(std::vector<uint8_t> bytes) {
    model.SetItem(69, 90, 0, 0, std::move(bytes));
}

void TStatusItems::SetCounters(const TCounterValues& values) {
    // The same item is given once per form: the doubles for function 4 and the pulse counts for
    // function 3.
    model.SetItem(1, 0, 0, 135, CountersDoubles(values), 4);
    model.SetItem(1, 0, 0, 135, CountersPulses(values), 3);
}

void TStatusItems::SetBatteries(const TBatteryValues& values) {
    model.SetItem(33, 0, 0, 0, BatteryBytes(values));
}

void TStatusItems::SetProgress(std::vector<uint8_t> bytes) {
    model.SetItem(33, 0, 0, 1, std::move(bytes));
}

} // namespace sim
