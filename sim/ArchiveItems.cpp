/*
 * Turns archive records into the module's byte layouts and serves them from a TModuleModel.
 * Records live as model items keyed by P, O, T, U and, for the accumulation forms, the function
 * number. The constructor replaces the handlers for functions 3, 4, 16 and the clear command with
 * wrappers that capture the previous handler and pass on every request they do not recognise.
 * Because of this, handlers installed later take precedence over these. Each setter clears the
 * archive first and then refills it, assigning O from 0xFF downward.
 */
#include "sim/ArchiveItems.h"

#include "sim/AnswerBytes.h"

#include "core/link/PacketLink.h"

#include <cstring>

namespace sim {

namespace {

using Bytes = std::vector<uint8_t>;

// Accumulation records of P 42, 43 and 44 sit under U 7; the function number then tells the
// doubles form from the pulses form.
constexpr uint8_t kAccRecordU = 7;
constexpr uint8_t kEventMaskU = 1;
constexpr uint8_t kEventMaskWriteO = 1;
// Event summaries are kinds 1 to 32, held at P 49, O 0, T 0, U = kind.
constexpr int kSummaryKinds = 32;

bool IsAccArchive(uint8_t p) {
    return p == kDailyArchive || p == kMonthlyArchive || p == kYearlyArchive;
}

// Records of an archive: O counts back from the newest (0xFF).
bool IsRecordRequest(uint8_t p, uint8_t o, uint8_t t, uint8_t u) {
    // O 0 holds the mask and the summaries rather than a record, and records are only ever stored
    // with T 0.
    if (o == 0 || t != 0) return false;
    return (IsAccArchive(p) && u == kAccRecordU) || (p == kEventArchive && u == 0);
}

} // namespace

// Three 8-byte doubles, 6 time bytes and a 2-byte order: 24 + 6 + 2 = 32 bytes.
Bytes AccRecordDoubles(const TAccRecord& record) {
    Bytes out;
    PutDouble(out, record.difference);
    PutDouble(out, record.counter1);
    PutDouble(out, record.counter2);
    PutTime(out, record.time);
    Put16(out, record.order);
    return out;
}

// Three 4-byte counts, 6 time bytes and a 2-byte order: 12 + 6 + 2 = 20 bytes.
Bytes AccRecordPulses(const TAccRecord& record) {
    Bytes out;
    Put32(out, record.pulseDifference);
    Put32(out, record.pulses1);
    Put32(out, record.pulses2);
    PutTime(out, record.time);
    Put16(out, record.order);
    return out;
}

// Each higher form appends one more block, so the sizes are 1, then 1 + 2 + 6 + 6 = 15, then 23,
// then 31. Any form other than 0, 1 or 2 passes all three returns and gets the full 31 bytes.
Bytes EventSummaryBytes(const TEventSummary& summary) {
    Bytes out{uint8_t((summary.form & 0x7F) | (summary.on ? 0x80 : 0))};
    if (summary.form == 0) return out;
    Put16(out, summary.count);
    PutTime(out, summary.first);
    PutTime(out, summary.last);
    if (summary.form == 1) return out;
    Put32(out, summary.totalSeconds);
    Put32(out, summary.lastSeconds);
    if (summary.form == 2) return out;
    Put32(out, summary.counter1);
    Put32(out, summary.counter2);
    return out;
}

Bytes EventRecordBytes(const TEventRecord& record) {
    Bytes out;
    // The marker replaces bit 15 of the code: code 0x8005 without the marker is sent as 0x0005.
    Put16(out, uint16_t((record.code & 0x7FFF) | (record.marker ? 0x8000 : 0)));
    PutTime(out, record.time);
    Put16(out, record.order);
    return out;
}

// Bit 5 of the cause becomes bit 7 of the day, and bits 1 to 4 become the month's high nibble; bit
// 0 is dropped. For example, cause 0x22 sets the day's bit 7 and puts 1 in the month's high
// nibble, keeping the day's low 7 bits and the month's low 4 bits.
TDateTime WithRestartCause(TDateTime time, uint8_t cause) {
    time[3] = uint8_t((time[3] & 0x7F) | ((cause >> 5 & 1) << 7));
    time[4] = uint8_t((time[4] & 0x0F) | ((cause >> 1 & 0x0F) << 4));
    return time;
}

TArchiveItems::TArchiveItems(TModuleModel& model) : model(model) {
    for (uint8_t function : {uint8_t(3), uint8_t(4)}) {
        const TModuleModel::THandler previous = model.Handler(function);
        model.SetHandler(function, [previous](TModuleModel& m, std::span<const uint8_t> request) {
            // A read is address, function, P, O, T, U. request[1] is passed on, so function 3 and
            // function 4 find different stored forms of the same record.
            if (request.size() == 6) {
                const uint8_t p = request[2], o = request[3], t = request[4], u = request[5];
                if (auto item = m.Item(p, o, t, u, request[1])) {
                    TAnswer answer;
                    answer.data = std::move(*item);
                    return answer;
                }
                // Reads of an unfilled record slot stop here and never reach the earlier handler.
                if (IsRecordRequest(p, o, t, u)) return Status(ArgumentNotAvailable);
                // A kind that has seen nothing yet.
                if (p == kEventSummary && o == 0 && t == 0 && u >= 1 && u <= kSummaryKinds) {
                    // An unfilled summary kind answers the single zero byte of form 0.
                    TAnswer answer;
                    answer.data = EventSummaryBytes({});
                    return answer;
                }
            }
            return previous ? previous(m, request) : Status(FunctionNotAvailable);
        });
    }

    const TModuleModel::THandler previousWrite = model.Handler(16);
    model.SetHandler(16, [previousWrite](TModuleModel& m, std::span<const uint8_t> request) {
        // Access is checked before length, so a short mask write without main access is answered
        // IllegalAccess.
        if (request.size() >= 4 && request[2] == kEventArchive && request[3] == kEventMaskWriteO) {
            if (m.Access() != TAccess::Main) return Status(IllegalAccess);
            // Four header bytes plus the 8 mask bytes; the mask goes to the same item that
            // SetEventMask fills.
            if (request.size() != 12) return Status(ArgumentNotAvailable);
            m.SetItem(kEventArchive, 0, 0, kEventMaskU, Bytes(request.begin() + 4, request.end()));
            return Status(StatusOk);
        }
        return previousWrite ? previousWrite(m, request) : Status(FunctionNotAvailable);
    });

    const TModuleModel::THandler previousClear = model.Handler(CmdClearArchive);
    model.SetHandler(
        CmdClearArchive, [previousClear](TModuleModel& m, std::span<const uint8_t> request) {
            // Without an earlier clear handler, the clear is accepted. Records go only when the
            // answer is OK and the request is exactly address, command and P.
            TAnswer answer = previousClear ? previousClear(m, request) : Status(StatusOk);
            if (answer.status == StatusOk && request.size() == 3)
                ClearArchiveRecords(m, request[2]);
            return answer;
        });
}

void ClearArchiveRecords(TModuleModel& model, uint8_t p) {
    if (IsAccArchive(p)) {
        // Both forms of every record slot, O 1 to 255, are removed.
        for (int o = 1; o <= 0xFF; ++o) {
            model.RemoveItem(p, uint8_t(o), 0, kAccRecordU, 3);
            model.RemoveItem(p, uint8_t(o), 0, kAccRecordU, 4);
        }
    } else if (p == kEventArchive) {
        for (int o = 1; o <= 0xFF; ++o)
            model.RemoveItem(p, uint8_t(o), 0, 0, 3);
    } else if (p == kEventSummary) {
        for (int u = 1; u <= kSummaryKinds; ++u)
            model.RemoveItem(p, 0, 0, uint8_t(u), 3);
    }
}

// At most 255 records are kept and the rest are dropped. Three records land at O 0xFF, 0xFE and
// 0xFD. Clearing first removes the slots a longer earlier list left behind.
void TArchiveItems::SetAccArchive(uint8_t p, const std::vector<TAccRecord>& newestFirst) {
    ClearArchiveRecords(model, p);
    for (size_t i = 0; i < newestFirst.size() && i < 0xFF; ++i) {
        const uint8_t o = uint8_t(0xFF - i);
        // The doubles are stored under function 4 and the pulse counts under function 3.
        model.SetItem(p, o, 0, kAccRecordU, AccRecordDoubles(newestFirst[i]), 4);
        model.SetItem(p, o, 0, kAccRecordU, AccRecordPulses(newestFirst[i]), 3);
    }
}

void TArchiveItems::SetEventSummary(int kind, const TEventSummary& summary) {
    SetEventSummaryBytes(kind, EventSummaryBytes(summary));
}

// The bytes are stored as given, with no length or form check, which lets malformed summaries be
// served.
void TArchiveItems::SetEventSummaryBytes(int kind, std::vector<uint8_t> bytes) {
    model.SetItem(kEventSummary, 0, 0, uint8_t(kind), std::move(bytes));
}

void TArchiveItems::SetEventArchive(const std::vector<TEventRecord>& newestFirst) {
    std::vector<Bytes> records;
    for (const TEventRecord& record : newestFirst)
        records.push_back(EventRecordBytes(record));
    SetEventArchiveBytes(records);
}

// Same numbering as the accumulation archives, one item per record.
void TArchiveItems::SetEventArchiveBytes(const std::vector<std::vector<uint8_t>>& newestFirst) {
    ClearArchiveRecords(model, kEventArchive);
    for (size_t i = 0; i < newestFirst.size() && i < 0xFF; ++i)
        model.SetItem(kEventArchive, uint8_t(0xFF - i), 0, 0, newestFirst[i]);
}

void TArchiveItems::SetEventMask(const std::array<uint8_t, 8>& mask) {
    model.SetItem(kEventArchive, 0, 0, kEventMaskU, Bytes(mask.begin(), mask.end()));
}

// Reads whatever is held at P 15, O 0, T 0, U 1, which is the item the mask write and SetEventMask
// fill.
std::optional<std::vector<uint8_t>> TArchiveItems::EventMask() const {
    return model.Item(kEventArchive, 0, 0, kEventMaskU);
}

} // namespace sim
