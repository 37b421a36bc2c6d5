/*
 * Keeps the archive grids' rows as the archive operations report each record: a request with count
 * 0 clears an archive and notes the module's serial number, and a later count k stores the decoded
 * reply as row k. Accumulation records are kept twice, as cell texts and as raw payloads at the
 * same index, together with the form they were read in. The event mask's kinds start from the
 * opening mask and are replaced when a mask is read.
 */
#include "core/session/ArchiveRecords.h"

#include "core/session/ArchiveDecode.h"
#include "core/session/ArchiveTexts.h"
#include "core/session/NumberText.h"
#include "core/session/SessionRequests.h"

namespace {

// Keeps `cells` as record `count` (1 and up): a record past the end is appended, as the grid
// grows by one row at a time.
template <typename T> void KeepRecord(QList<T>& records, int count, const T& cells) {
    // Records arrive numbered 1, 2, 3…; with three rows kept, count 4 appends and count 2
    // overwrites index 1.
    if (count > records.size())
        records.append(cells);
    else
        records[count - 1] = cells;
}

template <size_t N> QStringList Cells(const std::array<QString, N>& texts) {
    return QStringList(texts.begin(), texts.end());
}

} // namespace

// Seeds the mask view with bits 0 to 27 of the opening mask, so the Masks page shows it before any
// read.
TArchiveRecords::TArchiveRecords() {
    for (int kind = 0; kind < kEventKindCount; ++kind)
        eventMaskSet[size_t(kind)] =
            EventMaskBit(kOpeningEventMask.data(), int(kOpeningEventMask.size()), kind);
}

QString EventKindName(int code) {
    if (code < 1 || code > kEventKindCount) return kMissingText;
    // Code 1 maps to index 0; the range check above keeps the index inside the 28 names.
    return Tr(*kEventNames[size_t(code - 1)]);
}

void ApplyArchiveRequest(TArchiveRecords& records, int code, int value, int selector,
                         bool withWeight, const QString& serialNumber, const TReplyData& reply) {
    switch (code) {
    case UiEventStateRow:
        if (value == 0) {
            // Count 0 comes before the first kind is read, so rows of an earlier read do not
            // linger beside a failed one.
            records.eventSummary.fill(QStringList());
            records.eventSummarySerial = serialNumber;
        } else if (value >= 1 && value <= kEventKindCount) {
            records.eventSummary[size_t(value - 1)] =
                Cells(EventSummaryTexts(reply.data, reply.length));
        }
        break;
    case UiEventArchiveRecord: {
        if (value <= 0) {
            records.eventArchive.clear();
            records.eventArchiveSerial = serialNumber;
            break;
        }
        const TEventRecordView record = EventRecordView(reply.data, reply.length);
        // An event code below zero means the reply lacked its first word, so there is no kind to
        // name.
        const QString name = record.eventCode < 0
                                 ? kMissingText
                                 : EventRecordName(EventKindName(record.eventCode), record);
        KeepRecord(records.eventArchive, value,
                   {record.order, record.time, record.marker, record.code, name});
        break;
    }
    case UiEventMasks:
        // Count 0 precedes the read and turns every kind off; only count 1, sent after a
        // successful read, takes bits from the reply.
        for (int kind = 0; kind < kEventKindCount; ++kind)
            records.eventMaskSet[size_t(kind)] =
                value == 1 && EventMaskBit(reply.data, reply.length, kind);
        break;
    case UiAccRecord: {
        if (selector < 1 || selector > 3) break;
        QList<QStringList>& acc = records.acc[size_t(selector - 1)];
        // The form is stored on every request, including count 0, so a cleared grid already
        // carries the form of the read now filling it.
        records.accWithWeight[size_t(selector - 1)] = withWeight;
        QList<QByteArray>& bytes = records.accBytes[size_t(selector - 1)];
        if (value <= 0) {
            acc.clear();
            bytes.clear();
            records.accSerial[size_t(selector - 1)] = serialNumber;
        } else {
            KeepRecord(acc, value, Cells(AccRecordTexts(reply.data, reply.length, withWeight)));
            // The payload is copied into its own QByteArray at the same index as the texts, so a
            // chart's record k is the grid's row k.
            KeepRecord(bytes, value,
                       QByteArray(reinterpret_cast<const char*>(reply.data), reply.length));
        }
        break;
    }
    default:
        break;
    }
}
