/*
 * Turns the display steps of a configuration read into changes to the page data. ApplyConfigStep
 * dispatches on the step number: -1 clears the set boxes, 11 rebuilds the parameter texts, 0-10
 * and 12-14 go to ShowProtocolStep, 16-26, 44 and 45 read identity and time, and 27-43 read
 * counters, batteries and sensor timings. EncodeAllPages runs the other direction for every page.
 * It turns the image's encoder error bits into one result code.
 */
#include "core/session/ReadSteps.h"

#include "core/link/PacketLink.h"
#include "core/session/DateTimeText.h"
#include "core/session/TextFields.h"

// Byte 1 comes first: data bytes 0x34, 0x12 give "1234", and hexadecimal letters are upper-cased.
QString DeviceIdText(const TReplyData& reply) {
    return QStringLiteral("%1%2")
        .arg(reply.Byte(1), 2, 16, QLatin1Char('0'))
        .arg(reply.Byte(0), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString ReplyText(const TReplyData& reply) {
    return BytesText(reply.data, reply.length);
}

QString ReplyDateTimeText(const TReplyData& reply) {
    // Byte gives 0 past the reply's end, so a short reply still yields six bytes.
    uint8_t bytes[6];
    for (int i = 0; i < 6; ++i)
        bytes[i] = reply.Byte(i);
    return DateTimeToText(bytes);
}

TTimeSyncView TimeSyncView(const TReplyData& reply, uint16_t firmwareVersion) {
    TTimeSyncView view;
    // Below that firmware, the view keeps its defaults: off, zone "+3", limits "0" and "0".
    if (firmwareVersion < kFirmwareGuardedIdentity) return view;
    view.enabled = reply.Byte(0) != 0;
    // Byte 1 is read as signed: 0xFD gives a zone of -3.
    view.zone = TimeZoneText(int8_t(reply.Byte(1)));
    view.lower = reply.U16Text(2);
    view.upper = reply.U16Text(4);
    return view;
}

int SensorItemOfStep(int step) {
    // Steps 29-36 map to items 1-8, step 39 to 10 and step 40 to 11; 0 means the step is no sensor
    // step.
    if (step >= 29 && step <= 36) return step - 28;
    if (step == 39) return 10;
    if (step == 40) return 11;
    return 0;
}

namespace {

// Clears every flag that would make the next write set a device, date, clock, daylight saving,
// battery or counter value.
void ClearSetBoxes(TPageData& pages) {
    pages.device.setDevice = false;
    pages.device.setManufactureDate = false;
    TTimeData& time = pages.time;
    time.setPcClock = time.setPageClock = false;
    time.disableDs = time.autoDs = time.setDs = false;
    pages.battery.set = pages.battery.replaced = false;
    pages.counters.set = false;
}

void ShowTimeSync(TTimeData& data, const TTimeSyncView& view) {
    data.timeSync = view.enabled;
    data.timeZone = view.zone;
    data.lowerLimit = view.lower;
    data.upperLimit = view.upper;
}

void ApplyIdentityTimeStep(TPageData& pages, const TConfigImage& image, int step,
                           const TReplyData& reply) {
    TDeviceData& device = pages.device;
    TTimeData& time = pages.time;
    switch (step) {
    case 16:
        device.id = DeviceIdText(reply);
        break;
    case 17:
        device.softwareVersion = ReplyText(reply);
        break;
    case 18:
        device.type = ReplyText(reply);
        break;
    case 19:
        // Only the first 10 characters of the date-time text are kept.
        device.manufactureDate = ReplyDateTimeText(reply).left(10);
        break;
    case 20:
        // Derives the network address as a typed one would; step 21 then shows the module's.
        SetDeviceSerialNumber(device, ReplyText(reply));
        break;
    case 21:
        // Shown in decimal from the first data byte alone: 0x2A gives "42".
        device.netAddress = QString::number(reply.Byte(0));
        break;
    case 22:
        device.userId = ReplyText(reply);
        break;
    case 23:
        time.currentTime = ReplyDateTimeText(reply);
        break;
    case 24:
        time.workingTime = reply.U32Text(0);
        break;
    case 25:
        time.daylightBegin = ReplyDateTimeText(reply);
        break;
    case 26:
        time.daylightEnd = ReplyDateTimeText(reply);
        break;
    case 44:
        ShowTimeSync(time, TimeSyncView(reply, image.firmwareVersion));
        break;
    case 45:
        // The reply is not used: the controls return to the TTimeSyncView defaults.
        ShowTimeSync(time, TTimeSyncView{});
        break;
    default:
        break;
    }
}

void ApplyBatteryCounterStep(TPageData& pages, const TConfigImage& image, int step,
                             const TReplyData& reply) {
    // Firmware below kFirmwareOwnCounter2 has steps 28 and 37 mirror counter 1's weight and
    // maximum right after they arrive.
    const bool ownCounter2 = image.firmwareVersion >= kFirmwareOwnCounter2;
    TCountersData& counters = pages.counters;
    // Checked before the switch because the sensor steps lie inside the 27-43 range.
    if (const int item = SensorItemOfStep(step)) {
        pages.timeouts.timing[size_t(SensorTimingIndex(item))] = reply.U16Text(0);
        return;
    }
    switch (step) {
    case 27:
        counters.difference = reply.U32Text(0);
        counters.counter1 = reply.U32Text(4);
        counters.counter2 = reply.U32Text(8);
        break;
    case 28:
        counters.weight1Multiplier = reply.U32Text(0);
        counters.weight1Divider = reply.U32Text(4);
        if (!ownCounter2) MirrorWeight1(counters);
        break;
    case 37:
        counters.max1 = reply.U32Text(0);
        if (!ownCounter2) MirrorMax1(counters);
        break;
    case 38: {
        TBatteryData& battery = pages.battery;
        battery.battery1Max = reply.U32Text(0);
        battery.battery1Current = reply.U32Text(4);
        // Battery 2 starts at offset 12; bytes 8 to 11 of the reply are not shown.
        battery.battery2Max = reply.U32Text(12);
        battery.battery2Current = reply.U32Text(16);
        break;
    }
    case 41:
        counters.max2 = reply.U32Text(0);
        break;
    case 42:
        counters.weight2Multiplier = reply.U32Text(0);
        counters.weight2Divider = reply.U32Text(4);
        break;
    case 43:
        // Step 43 applies both mirrors whatever the firmware.
        MirrorMax1(counters);
        MirrorWeight1(counters);
        break;
    default:
        break;
    }
}

} // namespace

void ApplyConfigStep(TPageData& pages, const TConfigImage& image, int step,
                     const TReplyData& reply) {
    // Step 15, steps below -1 and steps past 45 change nothing.
    if (step == -1) {
        ClearSetBoxes(pages);
    } else if (step == 11) {
        pages.params.texts = ParamTextsOfArea(image.paramArea);
    } else if ((step >= 0 && step <= 10) || (step >= 12 && step <= 14)) {
        ShowProtocolStep(pages.protocol, image, step);
    } else if ((step >= 16 && step <= 26) || step == 44 || step == 45) {
        ApplyIdentityTimeStep(pages, image, step, reply);
    } else if (step >= 27 && step <= 43) {
        ApplyBatteryCounterStep(pages, image, step, reply);
    }
}

int EncodeAllPages(TPageData& pages, TConfigImage& image) {
    // Reset once here so the result reflects only this run; each page is encoded even after
    // another has failed.
    image.encoderErrors = 0;
    EncodeDevice(pages.device, image);
    EncodeProtocol(pages.protocol, image);
    EncodeParams(pages.params, image);
    EncodeTime(pages.time, image);
    EncodeBattery(pages.battery, image);
    EncodeCounters(pages.counters, image);
    EncodeTimeouts(pages.timeouts, image);
    const uint32_t errors = image.encoderErrors;
    // Overflow takes precedence: when both the overflow bit and an unheld-text bit are set, the
    // result is ManyParameters.
    if (errors & ParamListOverflow) return ManyParameters;
    if (errors & (DeviceTextUnheld | ProtocolTextUnheld)) return TextNotInCodePage;
    return 0;
}
