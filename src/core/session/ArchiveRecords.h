#pragma once
// The archive records of the last reads, as their grids and reports show them: each
// accumulation archive's records and the form they were read in, the event summary, the event
// archive, and the event kinds the module's mask sets. The archive operations' display requests
// fill them; the tabs, the reports and the command line show them.

#include "core/session/ArchiveLayout.h"
#include "core/session/ReplyData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct TArchiveRecords {
    // Per accumulation archive (kind 1 to 3, at kind - 1): record k at index k - 1, five cells
    // each (order, counter 1, counter 2, difference, time), and whether they carry pulse weight.
    std::array<QList<QStringList>, 3> acc;
    std::array<bool, 3> accWithWeight{true, true, true};
    // The same records' payloads as read, for the consumption charts.
    std::array<QList<QByteArray>, 3> accBytes;
    // Columns 1 to 8 of each event kind's summary row; empty until a read fills them.
    std::array<QStringList, kEventKindCount> eventSummary;
    // Record k at index k - 1: order, time, marker, code and the event's name.
    QList<QStringList> eventArchive;
    // The kinds the module's mask sets (bits 0 to 27), the opening mask until a read.
    std::array<bool, kEventKindCount> eventMaskSet{};
    // The serial number of the module each archive was read from (accumulation kind - 1; the
    // event summary; the event archive), empty when it is not known.
    std::array<QString, 3> accSerial;
    QString eventSummarySerial, eventArchiveSerial;

    TArchiveRecords();
};

// The localised name of event kind 1 to 28, "???" for any other code.
QString EventKindName(int code);

// Applies a display request of the archive operations (UiEventStateRow, UiEventArchiveRecord,
// UiEventMasks, UiAccRecord) with its value and reply: a count of 0 clears the archive, a count
// k >= 1 keeps the reply as record k. `selector` names the accumulation archive (1 to 3),
// `withWeight` the form its records were read in and `serialNumber` the module they come from.
void ApplyArchiveRequest(TArchiveRecords& records, int code, int value, int selector,
                         bool withWeight, const QString& serialNumber, const TReplyData& reply);
