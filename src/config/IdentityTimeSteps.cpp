/*
 * Turns the reply just received into text for the Device and Time pages during a configuration
 * read. ShowIdentityTimeStep picks the field by step number; Device fields are set on their edits
 * directly, while Time fields go through the page's data: the page takes its data from the
 * widgets, one part changes, and the page shows the data again.
 */
#include "IdentityTimeSteps.h"

#include "DateTimeText.h"
#include "DevicePage.h"
#include "MainForm.h"
#include "PageWidgets.h"
#include "TimePage.h"

#include <QCheckBox>
#include <QLineEdit>

QString DeviceIdText(const TReplyData& reply) {
    // Two bytes as four upper-case hex digits, byte 1 first: bytes 0x34 then 0x12 give "1234".
    return QStringLiteral("%1%2")
        .arg(reply.Byte(1), 2, 16, QLatin1Char('0'))
        .arg(reply.Byte(0), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString ReplyText(const TReplyData& reply) {
    return BytesText(reply.data, reply.length);
}

QString ReplyDateTimeText(const TReplyData& reply) {
    uint8_t bytes[6];
    for (int i = 0; i < 6; ++i)
        bytes[i] = reply.Byte(i);
    return DateTimeToText(bytes);
}

TTimeSyncView TimeSyncView(const TReplyData& reply, uint16_t firmwareVersion) {
    TTimeSyncView view;
    // Older firmware has no sync item, so the view keeps its defaults.
    if (firmwareVersion < kFirmwareGuardedIdentity) return view;
    view.enabled = reply.Byte(0) != 0;
    // Byte 1 is read as signed, so 255 becomes a zone of -1.
    view.zone = TimeZoneText(int8_t(reply.Byte(1)));
    view.lower = reply.U16Text(2);
    view.upper = reply.U16Text(4);
    return view;
}

namespace {

void ShowTimeSync(TTimePage& page, TTimeData& data, const TTimeSyncView& view) {
    // Taking the data first and showing it after means only these four parts differ from what the
    // page held.
    page.TakeData();
    data.timeSync = view.enabled;
    data.timeZone = view.zone;
    data.lowerLimit = view.lower;
    data.upperLimit = view.upper;
    page.ShowData();
}

// Shows one text of the Time page through its data.
void ShowTimeText(TTimePage& page, QString& field, const QString& text) {
    page.TakeData();
    field = text;
    page.ShowData();
}

} // namespace

void ShowIdentityTimeStep(TMainForm& form, int step) {
    TDevicePage* device = form.devicePage;
    TTimePage* time = form.timePage;
    // Both pages must exist; with either missing no step is shown.
    if (!device || !time) return;
    const TReplyData reply = LastReply(form);
    TTimeData& timeData = form.session.pages.time;
    switch (step) {
    case 16:
        device->DeviceIDEdit->setText(DeviceIdText(reply));
        break;
    case 17:
        device->DeviceSoftVerEdit->setText(ReplyText(reply));
        break;
    case 18:
        device->DeviceTypeEdit->setText(ReplyText(reply));
        break;
    case 19:
        device->DeviceAssemblyDataEdit->setText(ReplyDateTimeText(reply).left(10));
        break;
    case 20:
        // Its change event derives the network address; step 21 then shows the module's.
        device->DeviceSerialNumberEdit->setText(ReplyText(reply));
        break;
    case 21:
        device->DeviceNetAdrEdit->setText(QString::number(reply.Byte(0)));
        break;
    case 22:
        device->DeviceUserIDEdit->setText(ReplyText(reply));
        break;
    case 23:
        ShowTimeText(*time, timeData.currentTime, ReplyDateTimeText(reply));
        break;
    case 24:
        // A 32-bit value from the start of the reply.
        ShowTimeText(*time, timeData.workingTime, reply.U32Text(0));
        break;
    case 25:
        ShowTimeText(*time, timeData.daylightBegin, ReplyDateTimeText(reply));
        break;
    case 26:
        ShowTimeText(*time, timeData.daylightEnd, ReplyDateTimeText(reply));
        break;
    case 44:
        ShowTimeSync(*time, timeData, TimeSyncView(reply, form.config.firmwareVersion));
        break;
    case 45:
        ShowTimeSync(*time, timeData, TTimeSyncView{});
        break;
    default:
        break;
    }
}
