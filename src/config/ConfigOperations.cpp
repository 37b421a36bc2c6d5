/*
 * Runs the worker-side configuration operations over the packet link: a full read of the module
 * into the configuration image, a full write, and writes of one block at a time. Each read goes
 * through ReadF3 and its data is then taken from the port's receive buffer (ReplyData,
 * ReplyCount), so a reply must be used or shown before the next request replaces it. Writes go
 * through WriteF16 after IdentifyDevice and Login, and each block writer returns 0 without sending
 * anything when its flags in the image are clear. Every step returns 0 or an error code, and the
 * first nonzero code ends the sequence with that code.
 */
#include "ConfigOperations.h"

#include "Access.h"
#include "IdentityCommand.h"
#include "MainForm.h"
#include "PacketLink.h"
#include "ParamText.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace {

// Display steps of the sensor timing items, in the order of kSensorTimingItems.
constexpr std::array<int, 10> kSensorTimingSteps = {29, 39, 30, 31, 32, 40, 33, 34, 35, 36};

// The data of the reply just received.
const uint8_t* ReplyData(const TMainForm& form) {
    return form.link.port->rxBuffer + 4;
}
// The data length is the received count less the 4 bytes before the data and 2 more, clamped at 0
// so a short reply has no data; 14 bytes received gives 8.
int ReplyCount(const TMainForm& form) {
    return std::max(0, form.link.port->rxCount.load(std::memory_order_acquire) - 6);
}

// Hands the step to the user-interface thread as a UiShowConfigStep request; steps 16 and later
// read the reply just received, so each is posted right after the read that fetched it.
void Show(TMainForm& form, int step) {
    form.UiRequest(UiShowConfigStep, step);
}

// Reads an item with a minimum answer length and shows a step after it.
int ReadAndShow(TMainForm& form, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int minimum,
                int step) {
    // ReadF3 gets the minimum answer length; on a nonzero result the step is not shown and the
    // code is passed up unchanged.
    const int r = ReadF3(form.link, p, o, t, u, minimum, nullptr);
    if (r != 0) return r;
    Show(form, step);
    return 0;
}

template <int Max>
int ReadCounted(TMainForm& form, uint8_t o, TCountedItem<Max>& item, int minimum, int maximum) {
    // Reads item o of the protocol group 69; StoreCountedItem judges the reply against minimum and
    // maximum, and a rejected reply becomes PacketLengthError.
    const int r = ReadF3(form.link, 69, o, 0, 0, 0, nullptr);
    if (r != 0) return r;
    if (!StoreCountedItem(item, ReplyData(form), ReplyCount(form), minimum, maximum))
        return PacketLengthError;
    return 0;
}

// A zero-terminated text item of the protocol group: at most `size` data bytes.
int ReadText(TMainForm& form, uint8_t o, uint8_t* area, int size) {
    const int r = ReadF3(form.link, 69, o, 0, 0, 0, nullptr);
    if (r != 0) return r;
    const int count = ReplyCount(form);
    // A reply longer than the area is refused before copying; one exactly as long fits, but its
    // last byte is then replaced by the terminator.
    if (count > size) return PacketLengthError;
    // Zeroing first means every byte after the reply reads as a terminator: a 5-byte reply in a
    // 16-byte area leaves bytes 5 to 15 zero.
    std::memset(area, 0, size);
    std::memcpy(area, ReplyData(form), count);
    area[size - 1] = 0;
    return 0;
}

int ReadVersion(TMainForm& form) {
    const int r = ReadF3(form.link, 20, 0, 0, 0, 0, nullptr);
    if (r != 0) return r;
    // The version number is what the later firmware checks compare against (103, 102 and the
    // kFirmware constants).
    form.config.firmwareVersion = FirmwareVersionNumber(ReplyData(form), ReplyCount(form));
    return 0;
}

// Length of a zero-terminated text kept in an area, at most `limit`.
template <typename Char> int TextLength(const Char* text, int limit) {
    // Stops at the first zero or at limit, so an area with no terminator counts as limit
    // characters.
    int n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

template <int Max> int WriteCounted(TLinkContext& link, uint8_t o, const TCountedItem<Max>& item) {
    // Sends a 2-byte count, low byte first, then that many data bytes; clamping to Max keeps it
    // within the 2 + Max buffer. A count of 3 gives 03 00 and three bytes, 5 in all.
    const int count = std::min<int>(item.count, Max);
    uint8_t buffer[2 + Max];
    buffer[0] = static_cast<uint8_t>(count & 0xFF);
    buffer[1] = static_cast<uint8_t>(count >> 8);
    std::memcpy(buffer + 2, item.data.data(), count);
    return WriteF16(link, 69, o, buffer, 2 + count);
}

void PutWord(uint8_t* at, uint32_t value) {
    // Low byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int WriteWords(TLinkContext& link, uint8_t p, uint8_t o, std::initializer_list<uint32_t> words) {
    // Holds six words, the most any caller here passes (the battery block); callers must stay
    // within it.
    uint8_t buffer[24];
    int n = 0;
    for (const uint32_t w : words) {
        PutWord(buffer + n, w);
        n += 4;
    }
    return WriteF16(link, p, o, buffer, n);
}

// The frame of operations 4 to 10: identify, log in with the main password, write, log out.
int RunBlockWrite(TMainForm& form, int (*writer)(TMainForm&)) {
    // Without an open port nothing is sent.
    if (form.link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    r = Login(form.link, form.access, TryDefaultMain | PromptMain);
    if (r != 0) return r;
    r = writer(form);
    if (r != 0) return r;
    // On success the result is Logout's, so a failed logout is reported even though the block was
    // written.
    return Logout(form.link);
}

} // namespace

uint16_t FirmwareVersionNumber(const uint8_t* data, int count) {
    uint16_t number = 0;
    // Builds a decimal from the digit characters among the first four bytes, skipping the rest:
    // "1.04" gives 104 and "10" gives 10; a count of 0 or less gives 0.
    for (int i = 0; i < std::min(count, 4); ++i) {
        if (data[i] >= '0' && data[i] <= '9')
            number = static_cast<uint16_t>(number * 10 + (data[i] - '0'));
    }
    return number;
}

int ReadConfig(TMainForm& form) {
    TLinkContext& link = form.link;
    TConfigImage& cfg = form.config;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    // Step -1 unchecks the pages' set boxes before any value is shown.
    Show(form, -1);

    // The version is read first because later items are read only for firmware above 103 or 102;
    // step 17 then shows that same reply as text.
    if ((r = ReadVersion(form)) != 0) return r;
    Show(form, 17);

    // Flags and timing are read into the image's own arrays with minimum lengths 16 and 32; no
    // step shows them here.
    if ((r = ReadF3(link, 69, 71, 0, 0, 16, cfg.protocolFlags.data())) != 0) return r;
    if ((r = ReadF3(link, 69, 72, 0, 0, 32, cfg.protocolTiming.data())) != 0) return r;

    if ((r = ReadCounted(form, 75, cfg.manufacturerCode, 2, 6)) != 0) return r;
    Show(form, 0);
    if ((r = ReadCounted(form, 76, cfg.deviceCode, 2, 4)) != 0) return r;
    Show(form, 1);
    if ((r = ReadCounted(form, 77, cfg.packetSerialNumber, 2, 12)) != 0) return r;
    Show(form, 2);
    if ((r = ReadCounted(form, 78, cfg.packetNetAddress, 2, 4)) != 0) return r;
    Show(form, 3);
    // Steps 4, 6 and 7 have no read of their own and show what the image already holds.
    Show(form, 4);
    if ((r = ReadCounted(form, 73, cfg.cipherType, 2, 4)) != 0) return r;
    Show(form, 5);
    Show(form, 6);
    Show(form, 7);

    if ((r = ReadText(form, 81, cfg.operatorCode.data(), kOperatorCodeSize)) != 0) return r;
    Show(form, 8);
    if ((r = ReadText(form, 82, cfg.apn.data(), kApnSize)) != 0) return r;
    Show(form, 9);
    if ((r = ReadF3(link, 69, 80, 0, 0, 8, cfg.serverBlock.data())) != 0) return r;
    Show(form, 10);

    if ((r = ReadF3(link, 69, 70, 0, 0, 0, nullptr)) != 0) return r;
    // The parameter list must fit kParamAreaSize; the area is zeroed first so everything after the
    // list stays 0.
    if (ReplyCount(form) > kParamAreaSize) return PacketLengthError;
    cfg.paramArea.fill(0);
    std::memcpy(cfg.paramArea.data(), ReplyData(form), ReplyCount(form));
    // Steps 11 to 15 all draw on the parameter area just stored.
    for (int step = 11; step <= 15; ++step)
        Show(form, step);

    // From here each step shows the raw reply, so each read is followed at once by its step: group
    // 17 shows as step 18, 19 as step 19 and 18 as step 20.
    if ((r = ReadAndShow(form, 0, 0, 0, 0, 0, 16)) != 0) return r;
    if ((r = ReadAndShow(form, 17, 0, 0, 0, 0, 18)) != 0) return r;
    if ((r = ReadAndShow(form, 19, 0, 0, 0, 0, 19)) != 0) return r;
    if ((r = ReadAndShow(form, 18, 0, 0, 0, 0, 20)) != 0) return r;
    if ((r = ReadAndShow(form, 21, 0, 0, 0, 1, 21)) != 0) return r;
    if ((r = ReadAndShow(form, 22, 0, 0, 0, 1, 22)) != 0) return r;
    if ((r = ReadAndShow(form, 32, 0, 0, 0, 6, 23)) != 0) return r;
    // Same group 32 as step 23 but with u = 255 and a minimum of 4; step 24 shows a 32-bit value.
    if ((r = ReadAndShow(form, 32, 0, 0, 255, 4, 24)) != 0) return r;

    // Item 11 is read only above firmware 103, yet step 44 is shown either way; TimeSyncView
    // ignores the reply below kFirmwareGuardedIdentity.
    if (cfg.firmwareVersion > 103 && (r = ReadF3(link, 69, 11, 0, 0, 6, nullptr)) != 0) return r;
    Show(form, 44);

    if ((r = ReadAndShow(form, 27, 0, 0, 0, 6, 25)) != 0) return r;
    if ((r = ReadAndShow(form, 28, 0, 0, 0, 6, 26)) != 0) return r;

    if ((r = ReadAndShow(form, 1, 0, 0, 7, 12, 27)) != 0) return r;
    if ((r = ReadAndShow(form, 24, 0, 0, 9, 2, 37)) != 0) return r;
    if ((r = ReadAndShow(form, 24, 0, 0, 0, 8, 28)) != 0) return r;
    // Steps 41 and 42, the second counter's items, exist only for firmware above 102.
    if (cfg.firmwareVersion > 102) {
        if ((r = ReadAndShow(form, 24, 0, 0, 13, 2, 41)) != 0) return r;
        if ((r = ReadAndShow(form, 24, 0, 0, 12, 8, 42)) != 0) return r;
    }

    // Item i is read with a 2-byte minimum and shown at kSensorTimingSteps[i] (index 1 goes to
    // step 39); that array has 10 entries, so kSensorTimingItems must have no more.
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        r = ReadAndShow(form, 24, 0, 0, kSensorTimingItems[i], 2, kSensorTimingSteps[i]);
        if (r != 0) return r;
    }

    // The last read, group 33 shown as step 38, gives the function's result.
    return ReadAndShow(form, 33, 0, 0, 0, 0, 38);
}

int WriteConfig(TMainForm& form) {
    TLinkContext& link = form.link;
    if (link.port == nullptr) return ErrorOpenPort;
    // The pages are encoded into the image on the user-interface thread before the module is
    // contacted, so an encoding error (too many parameters, a text outside the code page) ends the
    // write with nothing sent.
    int r = form.UiRequest(UiEncodeAllTabs, 0);
    if (r != 0) return r;
    if ((r = IdentifyDevice(link)) != 0) return r;
    // The fresh version decides the guarded identity write, the time sync item and the second
    // counter in the writers below.
    if ((r = ReadVersion(form)) != 0) return r;
    if ((r = Login(link, form.access, TryDefaultMain | PromptMain)) != 0) return r;
    // All blocks share one login and are written in this order; the first failing writer ends the
    // run.
    for (auto writer : {WriteDeviceBlocks, WriteProtocolBlocks, WriteParamList, WriteTimeBlocks,
                        WriteBatteryBlock, WriteCounterBlocks, WriteSensorTiming}) {
        if ((r = writer(form)) != 0) return r;
    }
    Logout(link);
    return 0;
}

// Unlike WriteConfig, these single-block writes neither encode the pages nor read the version, so
// they rely on the firmwareVersion already in the image.
int SetDeviceConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteDeviceBlocks);
}
int SetProtocolConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteProtocolBlocks);
}
int SetParamsConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteParamList);
}
int SetTimeConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteTimeBlocks);
}
int SetBatteryConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteBatteryBlock);
}
int SetCountersConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteCounterBlocks);
}
int SetTimeoutsConfig(TMainForm& form) {
    return RunBlockWrite(form, WriteSensorTiming);
}

int WriteDeviceBlocks(TMainForm& form) {
    TLinkContext& link = form.link;
    TConfigImage& cfg = form.config;
    // Bit 0 of deviceFlags is set by the Device page only while its set box is checked.
    if ((cfg.deviceFlags & 1u) == 0) return 0;
    // The serial number goes without terminator, at most 16 characters.
    const int serialLength = TextLength(cfg.serialNumber.data(), 16);
    const auto* serial = reinterpret_cast<const uint8_t*>(cfg.serialNumber.data());
    int r;
    // From kFirmwareGuardedIdentity on, date and serial go through SendIdentityWrite with a guard
    // taken from a fresh read of group 18; older firmware takes plain writes to groups 19 and 18.
    if (cfg.firmwareVersion >= kFirmwareGuardedIdentity) {
        if ((r = ReadF3(link, 18, 0, 0, 0, 0, nullptr)) != 0) return r;
        const uint8_t guard = IdentityGuard(ReplyData(form), ReplyCount(form));
        r = SendIdentityWrite(link, kIdentityItemManufactureDate, guard, cfg.manufactureDate.data(),
                              6);
        if (r != 0) return r;
        if ((r = SendIdentityWrite(link, kIdentityItemSerialNumber, guard, serial, serialLength)) !=
            0)
            return r;
    } else {
        if ((r = WriteF16(link, 19, 0, cfg.manufactureDate.data(), 6)) != 0) return r;
        if ((r = WriteF16(link, 18, 0, serial, serialLength)) != 0) return r;
    }
    // Only the low byte of netAddress is sent: 300 goes out as 44.
    const uint8_t address = static_cast<uint8_t>(cfg.netAddress & 0xFF);
    if ((r = WriteF16(link, 21, 0, &address, 1)) != 0) return r;
    return WriteF16(link, 22, 0, reinterpret_cast<const uint8_t*>(cfg.userId.data()),
                    TextLength(cfg.userId.data(), 16));
}

int WriteProtocolBlocks(TMainForm& form) {
    TLinkContext& link = form.link;
    TConfigImage& cfg = form.config;
    if ((cfg.protocolFlagsWrite & 1u) == 0) return 0;
    int r;
    if ((r = WriteF16(link, 69, 71, cfg.protocolFlags.data(), 16)) != 0) return r;
    if ((r = WriteF16(link, 69, 72, cfg.protocolTiming.data(), 32)) != 0) return r;
    if ((r = WriteCounted(link, 75, cfg.manufacturerCode)) != 0) return r;
    if ((r = WriteCounted(link, 76, cfg.deviceCode)) != 0) return r;
    if ((r = WriteCounted(link, 77, cfg.packetSerialNumber)) != 0) return r;
    if ((r = WriteCounted(link, 78, cfg.packetNetAddress)) != 0) return r;
    // An access code with no bytes is not sent at all.
    if (cfg.accessCode.count != 0 && (r = WriteCounted(link, 79, cfg.accessCode)) != 0) return r;
    if ((r = WriteCounted(link, 73, cfg.cipherType)) != 0) return r;
    if ((r = WriteCounted(link, 74, cfg.cipherKey)) != 0) return r;
    // Texts go without terminator, their length capped one below the area size.
    if ((r = WriteF16(link, 69, 81, cfg.operatorCode.data(),
                      TextLength(cfg.operatorCode.data(), kOperatorCodeSize - 1))) != 0)
        return r;
    if ((r = WriteF16(link, 69, 82, cfg.apn.data(), TextLength(cfg.apn.data(), kApnSize - 1))) != 0)
        return r;
    return WriteF16(link, 69, 80, cfg.serverBlock.data(), 8);
}

int WriteParamList(TMainForm& form) {
    TConfigImage& cfg = form.config;
    if ((cfg.paramListFlags & 1u) == 0) return 0;
    // WalkParamArea gives the length to send (end) and, when cut is not negative, a position that
    // is set to 0 before sending.
    const TParamAreaWalk walk = WalkParamArea(cfg.paramArea.data(), kParamAreaSize);
    if (walk.cut >= 0) cfg.paramArea[walk.cut] = 0;
    return WriteF16(form.link, 69, 70, cfg.paramArea.data(), walk.end);
}

int WriteTimeBlocks(TMainForm& form) {
    TLinkContext& link = form.link;
    TConfigImage& cfg = form.config;
    const uint32_t flags = cfg.timeFlags;
    if (flags == 0) return 0;
    int r;
    // The PC clock wins when both clock flags are set; its time is also kept in the image, seconds
    // first, with the year less 2000.
    if (flags & TimeSetPcClock) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = now.date();
        const QTime time = now.time();
        cfg.currentTime = {
            static_cast<uint8_t>(time.second()), static_cast<uint8_t>(time.minute()),
            static_cast<uint8_t>(time.hour()),   static_cast<uint8_t>(date.day()),
            static_cast<uint8_t>(date.month()),  static_cast<uint8_t>(date.year() - 2000)};
        if ((r = WriteF16(link, 32, 0, cfg.currentTime.data(), 6)) != 0) return r;
    } else if (flags & TimeSetPageClock) {
        if ((r = WriteF16(link, 32, 0, cfg.currentTime.data(), 6)) != 0) return r;
    }
    // Firmware without the sync item gets step 45, which shows an empty sync view, instead of a
    // write.
    if (cfg.firmwareVersion < kFirmwareGuardedIdentity)
        Show(form, 45);
    else if ((r = WriteF16(link, 69, 11, cfg.timeSync.data(), 6)) != 0)
        return r;

    // Automatic daylight saving, unless disabled, sends all-zero begin and end dates; disabling or
    // setting dates sends the image's dates as they stand; with none of the three nothing more is
    // sent.
    if (flags & TimeAutoDs && !(flags & TimeDisableDs)) {
        cfg.daylightBegin.fill(0);
        cfg.daylightEnd.fill(0);
    } else if (!(flags & (TimeDisableDs | TimeSetDsDates))) {
        return 0;
    }
    if ((r = WriteF16(link, 27, 0, cfg.daylightBegin.data(), 6)) != 0) return r;
    return WriteF16(link, 28, 0, cfg.daylightEnd.data(), 6);
}

int WriteBatteryBlock(TMainForm& form) {
    const TConfigImage& cfg = form.config;
    // BatteryNew takes precedence and sends each maximum as the current value too; BatterySet
    // sends the page's current values. Each set is max, current, 0 for battery 1 and then battery
    // 2.
    if (cfg.batteryFlags & BatteryNew)
        return WriteWords(
            form.link, 33, 0,
            {cfg.battery1Max, cfg.battery1Max, 0, cfg.battery2Max, cfg.battery2Max, 0});
    if (cfg.batteryFlags & BatterySet)
        return WriteWords(
            form.link, 33, 0,
            {cfg.battery1Max, cfg.battery1Current, 0, cfg.battery2Max, cfg.battery2Current, 0});
    return 0;
}

int WriteCounterBlocks(TMainForm& form) {
    TLinkContext& link = form.link;
    const TConfigImage& cfg = form.config;
    if ((cfg.countersFlags & 1u) == 0) return 0;
    int r;
    // Both counters go in one write of group 1, item 3, counter 1 first.
    if ((r = WriteWords(link, 1, 3, {cfg.counter1, cfg.counter2})) != 0) return r;
    if ((r = WriteWords(link, 24, 9, {cfg.counter1Max})) != 0) return r;
    if ((r = WriteWords(link, 24, 0, {cfg.weight1Multiplier, cfg.weight1Divider})) != 0) return r;
    // Firmware from kFirmwareOwnCounter2 takes a maximum and weight of its own for counter 2;
    // older firmware skips them and step 43 is shown instead.
    if (cfg.firmwareVersion >= kFirmwareOwnCounter2) {
        if ((r = WriteWords(link, 24, 13, {cfg.counter2Max})) != 0) return r;
        return WriteWords(link, 24, 12, {cfg.weight2Multiplier, cfg.weight2Divider});
    }
    Show(form, 43);
    return 0;
}

int WriteSensorTiming(TMainForm& form) {
    const TConfigImage& cfg = form.config;
    if ((cfg.sensorTimingFlags & 1u) == 0) return 0;
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        // Each value goes as 2 bytes, low first, so only its low 16 bits are sent; index i pairs
        // with kSensorTimingItems[i].
        const uint8_t bytes[2] = {static_cast<uint8_t>(cfg.sensorTiming[i] & 0xFF),
                                  static_cast<uint8_t>(cfg.sensorTiming[i] >> 8)};
        if (const int r = WriteF16(form.link, 24, kSensorTimingItems[i], bytes, 2); r != 0)
            return r;
    }
    return 0;
}
