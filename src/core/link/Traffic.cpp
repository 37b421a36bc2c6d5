/*
 * Screens sent frames for bytes that carry secrets and records frames and archive-end marks into a
 * fixed ring of preallocated records, written by one producer and read by one consumer. Push
 * claims slot head % kSlots while fewer than kSlots records are unread, stamps the wall clock,
 * lets the caller's filler write the record, then publishes it by advancing head. Pop copies from
 * tail and advances it. The told flag allows one notify call per drain: Push sets it and Pop
 * clears it.
 */
#include "core/link/Traffic.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr uint8_t kLoginFunction = 31;
constexpr uint8_t kWriteFunction = 16;
constexpr uint8_t kPasswordItem = 37;
constexpr int kLoginPasswordFrom = 4;
// The channel's access code and cipher key travel as writes of group 69.
constexpr uint8_t kChannelGroup = 69;
constexpr uint8_t kAccessCodeItem = 79;
constexpr uint8_t kCipherKeyItem = 74;

} // namespace

// Bytes 1 to 3 are read, so frames shorter than 4 bytes give an empty range; every match runs from
// byte 4 to count, e.g. a 20-byte login request gives {4, 20}.
TSecretRange SecretRange(TrafficDirection direction, const uint8_t* data, int count) {
    // Only requests carry secrets (passwords, the channel's access code and cipher key). The
    // frame's CRC goes with them: with the rest of the frame known, it narrows a 6-digit
    // password down to a handful.
    if (direction != TrafficDirection::Sent || data == nullptr || count < 4) return {};
    if (data[1] == kLoginFunction) return {std::min(kLoginPasswordFrom, count), count};
    if (data[1] == kWriteFunction && data[2] == kPasswordItem) return {4, count};
    if (data[1] == kWriteFunction && data[2] == kChannelGroup &&
        (data[3] == kAccessCodeItem || data[3] == kCipherKeyItem))
        return {4, count};
    return {};
}

TTrafficRing::TTrafficRing() : records(std::make_unique<std::array<TTrafficRecord, kSlots>>()) {}

// Unsigned head - tail counts unread records even across the 2^32 wrap, and since 128 divides
// 2^32, h % kSlots stays continuous there; e.g. head 130 and tail 2 give 128 unread, a full ring,
// so the record is dropped.
template <typename Fill> void TTrafficRing::Push(const Fill& fill) {
    const uint32_t h = head.load(std::memory_order_relaxed);
    if (h - tail.load(std::memory_order_acquire) >= kSlots) {
        dropped.fetch_add(1, std::memory_order_acq_rel);
    } else {
        TTrafficRecord& record = (*records)[h % kSlots];
        record.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        fill(record);
        // The release store makes the filled record visible before the consumer's acquire load can
        // see the new head.
        head.store(h + 1, std::memory_order_release);
    }
    // Runs for a dropped record too, so the consumer is still woken to drain the ring and collect
    // the drop count.
    if (!told.exchange(true, std::memory_order_acq_rel) && notify) notify();
}

void TTrafficRing::Frame(TrafficDirection direction, const uint8_t* data, int count, int result) {
    Push([&](TTrafficRecord& record) {
        record.kind = TrafficKind::Frame;
        record.direction = direction;
        record.result = result;
        record.records = 0;
        record.length = std::max(0, count);
        record.secret = SecretRange(direction, data, record.length);
        const int kept = record.Kept();
        if (kept > 0) std::memcpy(record.bytes.data(), data, kept);
        // The secret never reaches the ring.
        for (int i = record.secret.from; i < std::min(record.secret.to, kept); ++i)
            record.bytes[i] = 0;
    });
}

void TTrafficRing::ArchiveEnd(int status, int records) {
    Push([&](TTrafficRecord& record) {
        record.kind = TrafficKind::ArchiveEnd;
        record.direction = TrafficDirection::Received;
        record.result = status;
        record.records = records;
        record.length = 0;
        record.secret = {};
    });
}

bool TTrafficRing::Pop(TTrafficRecord& out) {
    told.store(false, std::memory_order_release);
    const uint32_t t = tail.load(std::memory_order_relaxed);
    if (t == head.load(std::memory_order_acquire)) return false;
    // The slot is copied before tail moves past it; only then may the producer reuse it.
    out = (*records)[t % kSlots];
    tail.store(t + 1, std::memory_order_release);
    return true;
}
