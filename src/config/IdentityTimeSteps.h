#pragma once
// Display steps of the Device and Time pages (16 to 26, 44, 45): user-interface thread, values
// from the reply just received. The decoding is in plain functions of the reply data.

#include "ReplyData.h"

#include <QString>
#include <cstdint>

class TMainForm;

// Step 16: data byte 1 then data byte 0 as upper-case hexadecimal ("0505").
QString DeviceIdText(const TReplyData& reply);
// Steps 17, 18, 20, 22: the data as 8-bit characters up to the first zero byte.
QString ReplyText(const TReplyData& reply);
// Steps 23, 25, 26: the date-time of the first six data bytes; step 19 shows its first 10
// characters.
QString ReplyDateTimeText(const TReplyData& reply);

// What the time synchronisation controls show (steps 44 and 45).
struct TTimeSyncView {
    bool enabled = false;
    QString zone = QStringLiteral("+3");
    QString lower = QStringLiteral("0");
    QString upper = QStringLiteral("0");
};
// From the reply with firmware 104 or more; the defaults below.
TTimeSyncView TimeSyncView(const TReplyData& reply, uint16_t firmwareVersion);

void ShowIdentityTimeStep(TMainForm& form, int step);
