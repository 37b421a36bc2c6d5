#pragma once
// Archive records as the grids show them: accumulation records in both forms, event summary
// records of the four forms, event archive records with the restart cause, and the event mask.
// Plain functions over (data, length): a field the data does not reach shows "???".

#include "core/session/ArchiveLayout.h"

#include <QString>
#include <array>
#include <cstdint>

// Columns 0 to 4 of an accumulation grid row: order, counter 1, counter 2, difference, time.
std::array<QString, 5> AccRecordTexts(const uint8_t* data, int length, bool withWeight);

// Columns 1 to 8 of an event summary row (index 0 is column 1). Form 0 leaves them empty, a
// form above 3 (or no form byte) shows "???" in all.
std::array<QString, 8> EventSummaryTexts(const uint8_t* data, int length);

// The restart cause of an archive record of code 1, taken out of the date-time's day and month
// bytes: bits 4-7 of the month are cause bits 1-4, bit 7 of the day is cause bit 5.
struct TRestartCause {
    uint8_t cause = 0;
    uint8_t day = 0;   // the day byte without the cause bit
    uint8_t month = 0; // the month byte without the cause bits
};
TRestartCause SplitRestartCause(uint8_t day, uint8_t month);

struct TEventRecordView {
    QString order, time, marker, code;
    int eventCode = -1; // low 15 bits of the first word; -1 when the record has no word
    int cause = -1;     // restart cause of code 1, else -1
};
TEventRecordView EventRecordView(const uint8_t* data, int length);
// Column 4: the kind's name, for code 1 followed by " (" the cause in two hexadecimal digits ")".
QString EventRecordName(const QString& name, const TEventRecordView& record);

// The mask when the program starts: every kind except Send, Success send, Ack recv and Command
// recv.
inline constexpr std::array<uint8_t, kEventMaskSize> kOpeningEventMask = {0x3F, 0xF9, 0xFF, 0xFF,
                                                                          0xFF, 0xFF, 0xFF, 0xFF};
// Bit k (0 to 31) of the first little-endian word; false where the data does not reach.
bool EventMaskBit(const uint8_t* data, int length, int bit);
void SetEventMaskBit(std::array<uint8_t, kEventMaskSize>& mask, int bit, bool on);
