#pragma once
// What went over the line: every frame the link sends and every reply it receives (complete or
// not), handed from the worker thread to whoever watches (the traffic panel, the command line's
// trace). The exchange never waits and never allocates for it: frames are copied into a ring of
// preallocated records and the watcher is told at most once until it has drained the ring.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

enum class TrafficDirection : uint8_t { Sent, Received };

// A record of the traffic: a frame, or the mark an archive read sets when the module's status
// (3 or 5) tells it the archive has no more records.
enum class TrafficKind : uint8_t { Frame, ArchiveEnd };

// Receives the frames of every exchange; called on the worker thread, must not wait.
class TTrafficSink {
public:
    virtual ~TTrafficSink() = default;
    // A sent frame (result: the send phase's, 0 when it went out) or a reply as far as it
    // arrived (result: the exchange's).
    virtual void Frame(TrafficDirection direction, const uint8_t* data, int count, int result) = 0;
    // The read of an archive ended at the module's `status` after `records` records: the
    // error status of the last reply is the archive's end, not a failure.
    virtual void ArchiveEnd(int status, int records) {
        (void)status;
        (void)records;
    }
};

// Bytes [from, to) of a sent frame that carry a secret or give it away: from the eight password
// bytes of a login request (function 31), the data of a password write (function 16, P = 37) and
// of a write of the channel's access code or cipher key (function 16, P = 69, O = 79 or 74) to
// the frame's end, its CRC included. Empty (from == to) for every other frame and every reply.
struct TSecretRange {
    int from = 0;
    int to = 0;
};
TSecretRange SecretRange(TrafficDirection direction, const uint8_t* data, int count);

// Bytes kept of one frame; a longer one keeps its first bytes and its full length.
inline constexpr int kTrafficFrameMax = 1040;

struct TTrafficRecord {
    int64_t timeMs = 0; // wall clock, milliseconds since the epoch
    TrafficKind kind = TrafficKind::Frame;
    TrafficDirection direction = TrafficDirection::Sent;
    int32_t result = 0;  // ArchiveEnd: the module's status that ended the read
    int32_t records = 0; // ArchiveEnd: the records read
    int32_t length = 0;  // bytes of the frame; at most kTrafficFrameMax of them are kept
    TSecretRange secret; // kept as zeros, never as the bytes that were sent
    std::array<uint8_t, kTrafficFrameMax> bytes{};

    int Kept() const { return length < kTrafficFrameMax ? length : kTrafficFrameMax; }
};

// Single producer (the worker thread) and single consumer (the user-interface thread).
class TTrafficRing : public TTrafficSink {
public:
    static constexpr uint32_t kSlots = 128;

    TTrafficRing();

    // Producer: a full ring drops the frame or mark and counts it.
    void Frame(TrafficDirection direction, const uint8_t* data, int count, int result) override;
    void ArchiveEnd(int status, int records) override;

    // Consumer: the oldest record, false when the ring is empty. Clears the told flag first, so
    // a frame pushed while draining is told again.
    bool Pop(TTrafficRecord& out);
    // Frames dropped since the last call.
    uint32_t TakeDropped() { return dropped.exchange(0, std::memory_order_acq_rel); }

    // Called on the producer's thread after a push when the consumer has not been told since it
    // last drained; set before the first exchange and left alone while one runs.
    std::function<void()> notify;

private:
    // Fills the next free slot with `fill` and publishes it, or counts it dropped.
    template <typename Fill> void Push(const Fill& fill);

    std::unique_ptr<std::array<TTrafficRecord, kSlots>> records;
    std::atomic<uint32_t> head{0}; // next slot to write (producer)
    std::atomic<uint32_t> tail{0}; // next slot to read (consumer)
    std::atomic<bool> told{false};
    std::atomic<uint32_t> dropped{0};
};
