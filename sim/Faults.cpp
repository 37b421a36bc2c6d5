/*
 * Turns a well-formed reply frame into what a faulty module would send, and keeps the pending
 * faults that a test and the serving thread share. TFaultSet::Apply picks the faults matching a
 * request under its lock, counts this reply against each, and hands copies to ApplyFaults once the
 * lock is released. ApplyFaults works in a fixed order: header and status changes, a fresh CRC,
 * CRC damage, then whole-frame changes (replace, truncate, insert, noise) and finally burst
 * pacing.
 */
#include "sim/Faults.h"

#include "core/link/PacketLink.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

bool Has(const std::vector<TFault>& faults, TFault::Kind kind) {
    return std::any_of(faults.begin(), faults.end(),
                       [kind](const TFault& f) { return f.kind == kind; });
}

// Overwrites the last two bytes with the CRC of everything before them; callers only pass frames
// of at least six bytes.
void Reframe(std::vector<uint8_t>& reply) {
    const int body = static_cast<int>(reply.size()) - 2;
    const auto crc = Crc16(reply.data(), body);
    reply[body] = crc[0];
    reply[body + 1] = crc[1];
}

} // namespace

TReplyPlan ApplyFaults(const std::vector<TFault>& faults, std::vector<uint8_t> reply) {
    TReplyPlan plan;
    if (Has(faults, TFault::Kind::HangUp)) {
        plan.hangUp = true;
        return plan;
    }
    // An empty reply (the model silent) stays silent under any fault, Replace and Noise included.
    if (reply.size() < 6 || Has(faults, TFault::Kind::NoAnswer)) return plan;

    // Header and status changes keep a valid CRC, so each fault is seen on its own.
    for (const TFault& f : faults) {
        switch (f.kind) {
        case TFault::Kind::Status:
            reply[3] = static_cast<uint8_t>(f.value);
            // A non-zero status cuts the frame to the header plus two bytes, which Reframe then
            // overwrites with the CRC: a 10-byte reply with status 2 goes out as 6 bytes with no
            // data.
            if (f.value != 0) reply.resize(6);
            break;
        case TFault::Kind::WrongAddress:
            reply[0] = 0x01;
            break;
        case TFault::Kind::WrongFunction:
            reply[1] ^= 0x01;
            break;
        case TFault::Kind::WrongEcho:
            reply[2] ^= 0xFF;
            break;
        case TFault::Kind::ErrorBit:
            reply[1] |= 0x80;
            break;
        default:
            break;
        }
    }
    Reframe(reply);

    const size_t n = reply.size();
    if (Has(faults, TFault::Kind::CorruptCrc)) reply[n - 1] ^= 0x5A;
    if (Has(faults, TFault::Kind::SwapCrc)) std::swap(reply[n - 2], reply[n - 1]);

    // Replace runs after the CRC faults and discards them; with several, the last one wins, and
    // the truncates and inserts below act on the replacement.
    for (const TFault& f : faults)
        if (f.kind == TFault::Kind::Replace) reply = f.bytes;
    // A Truncate only shortens: a length not below the current size leaves the reply as it is.
    for (const TFault& f : faults)
        if (f.kind == TFault::Kind::Truncate && f.value >= 0 &&
            static_cast<size_t>(f.value) < reply.size())
            reply.resize(static_cast<size_t>(f.value));
    // An offset past the end appends the bytes.
    for (const TFault& f : faults)
        if (f.kind == TFault::Kind::Insert && f.value >= 0)
            reply.insert(reply.begin() + std::min<std::ptrdiff_t>(f.value, std::ssize(reply)),
                         f.bytes.begin(), f.bytes.end());
    // Each Noise goes to the very front, so a later Noise ends up ahead of an earlier one, and
    // Insert offsets count from the reply, not from the noise.
    for (const TFault& f : faults)
        if (f.kind == TFault::Kind::Noise)
            reply.insert(reply.begin(), f.bytes.begin(), f.bytes.end());
    // With several Bursts faults the last one sets the pacing.
    for (const TFault& f : faults) {
        if (f.kind == TFault::Kind::Bursts && f.value > 0) {
            plan.burstSize = f.value;
            plan.gapMs = f.gapMs;
        }
    }
    plan.bytes = std::move(reply);
    return plan;
}

void TFaultSet::Add(TFault fault) {
    // A fault for zero replies would apply to none, so it is not stored; negative counts such as
    // kForever never run out.
    if (fault.times == 0) return;
    std::lock_guard lock(mutex);
    faults.push_back(std::move(fault));
}

void TFaultSet::Clear() {
    std::lock_guard lock(mutex);
    faults.clear();
}

bool TFaultSet::Empty() const {
    std::lock_guard lock(mutex);
    return faults.empty();
}

TReplyPlan TFaultSet::Apply(const std::vector<uint8_t>& request, std::vector<uint8_t> reply) {
    std::vector<TFault> active;
    {
        std::lock_guard lock(mutex);
        for (TFault& f : faults) {
            // Faults that do not match the request neither apply nor count down; one left with 1
            // applies to this reply and is erased just below.
            if (!f.Matches(request)) continue;
            active.push_back(f);
            if (f.times > 0) --f.times;
        }
        std::erase_if(faults, [](const TFault& f) { return f.times == 0; });
    }
    return ApplyFaults(active, std::move(reply));
}

} // namespace sim
