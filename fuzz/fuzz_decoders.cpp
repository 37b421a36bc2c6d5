// The archive, event and status decoders fed payloads of any length: accumulation records in
// both forms, event summary and archive records, the event mask, and the status snapshot the
// status dialog shows. A field the data does not reach shows "???", never a read past it.

#include "FuzzSupport.h"
#include "core/session/ArchiveDecode.h"
#include "core/session/StatusDecode.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the payload's length: any read past it is caught.
    const std::vector<uint8_t> payload(data, data + size);
    const uint8_t* p = payload.data();
    const int n = static_cast<int>(payload.size());

    for (bool withWeight : {true, false})
        for (const QString& text : AccRecordTexts(p, n, withWeight))
            FUZZ_CHECK(!text.isEmpty());
    (void)EventSummaryTexts(p, n);
    const TEventRecordView record = EventRecordView(p, n);
    FUZZ_CHECK(record.eventCode >= -1 && record.eventCode < 0x8000);
    FUZZ_CHECK(record.cause >= -1 && record.cause < 64); // cause bits 1 to 5
    (void)EventRecordName(QStringLiteral("Restart"), record);
    for (int bit = -1; bit <= 64; ++bit)
        (void)EventMaskBit(p, n, bit);
    if (n >= 2) {
        const TRestartCause cause = SplitRestartCause(p[0], p[1]);
        FUZZ_CHECK(cause.cause < 64 && (cause.cause & 1) == 0 && cause.day < 0x80 &&
                   cause.month < 0x10);
    }

    // The snapshot as the poll fills it: each part as long as the payload gives.
    TStatusSnapshot snapshot;
    size_t at = 0;
    auto take = [&](uint8_t* to, size_t capacity) {
        const size_t k = std::min(capacity, size - at);
        if (k) std::memcpy(to, data + at, k);
        at += k;
        return static_cast<int>(k);
    };
    snapshot.withWeight = size > 0 && (data[0] & 1);
    snapshot.workingTimeLength = take(snapshot.workingTime.data(), snapshot.workingTime.size());
    snapshot.statusLength = take(snapshot.status.data(), snapshot.status.size());
    take(snapshot.counters.data(), snapshot.counters.size());
    snapshot.progressLength = take(snapshot.progress.data(), snapshot.progress.size());
    take(snapshot.battery.data(), snapshot.battery.size());
    const TStatusView view = StatusView(snapshot);
    FUZZ_CHECK(!view.curTime.isEmpty());
    for (int code = 0; code < 256; code += 17)
        (void)StateText(code);
    if (n >= 8) {
        uint32_t maximum, current;
        std::memcpy(&maximum, p, 4);
        std::memcpy(&current, p + 4, 4);
        const TBatteryPercent percent = BatteryPercent(maximum, current);
        FUZZ_CHECK(percent.percent <= 100);
        FUZZ_CHECK(ProgressText(p[0]).size() == 7);
    }
    return 0;
}
