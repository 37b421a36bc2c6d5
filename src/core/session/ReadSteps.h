#pragma once
// The display steps of a configuration read as changes to the page data: steps 0 to 15 take
// what the image holds, the later ones the reply just received. The host then shows the page
// the step touched.

#include "core/session/PageData.h"
#include "core/session/ReplyData.h"

#include <QString>
#include <cstdint>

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

// The sensor timing item whose reply display step `step` shows (29 to 36, 39, 40); 0 otherwise.
int SensorItemOfStep(int step);

// Applies display step -1 to 45 to the data. Step -1 clears every box that asks to set
// something: a read never leaves one armed.
void ApplyConfigStep(TPageData& pages, const TConfigImage& image, int step,
                     const TReplyData& reply);

// Encodes all seven pages into the image: 0, -123 (ManyParameters) when the parameter list does
// not fit its area, or -124 (TextNotInCodePage) when a text holds a character the module's code
// page cannot hold. Every page is encoded whatever another's outcome.
int EncodeAllPages(TPageData& pages, TConfigImage& image);
