#include "core/session/ConfigOperations.h"

#include "core/link/Access.h"
#include "core/link/PacketLink.h"
#include "core/session/IdentityCommand.h"
#include "core/session/ModuleSerial.h"
#include "core/session/ModuleSession.h"
#include "core/session/ParamText.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace {

// An item of the configuration read that its display step shows as soon as it arrives: read
// with function 3 and a minimum answer length, when the firmware is newer than a version;
// with older firmware it is skipped, or only its step runs (which shows what such a module
// has instead).
struct TShownItem {
    uint8_t p, o, t, u;
    int minimum;
    int step;
    int firmwareAbove = -1; // any firmware
    bool shownWithoutRead = false;
};

// In the order of the read. The sensor timing items follow the image's order.
// clang-format off
constexpr TShownItem kShownItems[] = {
    {0, 0, 0, 0, 0, 16},                // device identification
    {17, 0, 0, 0, 0, 18},               // device type
    {19, 0, 0, 0, 0, 19},               // date of manufacture
    {18, 0, 0, 0, 0, 20},               // serial number
    {21, 0, 0, 0, 1, 21},               // network address
    {22, 0, 0, 0, 1, 22},               // user ID
    {32, 0, 0, 0, 6, 23},               // current time
    {32, 0, 0, 255, 4, 24},             // working time
    {69, 11, 0, 0, 6, 44, 103, true},   // time synchronisation
    {27, 0, 0, 0, 6, 25},               // daylight saving begins
    {28, 0, 0, 0, 6, 26},               // daylight saving ends
    {1, 0, 0, 7, 12, 27},               // counters
    {24, 0, 0, 9, 2, 37},               // counter 1 maximum
    {24, 0, 0, 0, 8, 28},               // counter 1 pulse weight
    {24, 0, 0, 13, 2, 41, 102},         // counter 2 maximum
    {24, 0, 0, 12, 8, 42, 102},         // counter 2 pulse weight
    {24, 0, 0, 1, 2, 29},               // sensor timing
    {24, 0, 0, 10, 2, 39},
    {24, 0, 0, 2, 2, 30},
    {24, 0, 0, 3, 2, 31},
    {24, 0, 0, 4, 2, 32},
    {24, 0, 0, 11, 2, 40},
    {24, 0, 0, 5, 2, 33},
    {24, 0, 0, 6, 2, 34},
    {24, 0, 0, 7, 2, 35},
    {24, 0, 0, 8, 2, 36},
    {33, 0, 0, 0, 0, 38},               // batteries
};
// clang-format on

// The data of the reply just received.
const uint8_t* ReplyData(const TModuleSession& session) {
    return session.link.port->rxBuffer + 4;
}
int ReplyCount(const TModuleSession& session) {
    return std::max(0, session.link.port->rxCount.load(std::memory_order_acquire) - 6);
}

void Show(TModuleSession& session, int step) {
    session.Request(UiShowConfigStep, step);
}

// Identification, unless the module's is known already.
int Identify(TModuleSession& session) {
    if (!session.knownModule) return IdentifyDevice(session.link);
    session.link.identification = session.knownModule->identification;
    session.link.identified = true;
    return 0;
}

// An identity item a whole read shows: the identification (step 16) and the serial number
// (step 20) are shown from what is known of the module, the rest read.
bool KnownIdentityItem(const TModuleSession& session, uint8_t p) {
    return session.knownModule && (p == 0 || p == 18);
}

void ShowKnown(TModuleSession& session, uint8_t p, int step) {
    const TKnownModule& known = *session.knownModule;
    const std::vector<uint8_t> data =
        p == 0 ? std::vector<uint8_t>(known.identification.begin(), known.identification.end())
               : known.serial;
    session.RequestWithData(UiShowConfigStep, step, data);
}

// Reads an item with a minimum answer length and shows a step after it.
int ReadAndShow(TModuleSession& session, uint8_t p, uint8_t o, uint8_t t, uint8_t u, int minimum,
                int step) {
    const int r = ReadF3(session.link, p, o, t, u, minimum, nullptr);
    if (r != 0) return r;
    Show(session, step);
    return 0;
}

template <int Max>
int ReadCounted(TModuleSession& session, uint8_t o, TCountedItem<Max>& item, int minimum,
                int maximum) {
    const int r = ReadF3(session.link, 69, o, 0, 0, 0, nullptr);
    if (r != 0) return r;
    if (!StoreCountedItem(item, ReplyData(session), ReplyCount(session), minimum, maximum))
        return PacketLengthError;
    return 0;
}

// A zero-terminated text item of the protocol group: at most `size` data bytes.
int ReadText(TModuleSession& session, uint8_t o, uint8_t* area, int size) {
    const int r = ReadF3(session.link, 69, o, 0, 0, 0, nullptr);
    if (r != 0) return r;
    const int count = ReplyCount(session);
    if (count > size) return PacketLengthError;
    std::memset(area, 0, size);
    std::memcpy(area, ReplyData(session), count);
    area[size - 1] = 0;
    return 0;
}

// The firmware version: read, or known from an earlier read of the same module (then `read`
// stays false and the software version's step has nothing to show).
int ReadVersion(TModuleSession& session, bool* read = nullptr) {
    if (read != nullptr) *read = false;
    if (session.knownModule && session.knownModule->firmwareVersion != 0) {
        session.config.firmwareVersion = session.knownModule->firmwareVersion;
        session.identity.firmwareVersion = session.config.firmwareVersion;
        return 0;
    }
    const int r = ReadF3(session.link, 20, 0, 0, 0, 0, nullptr);
    if (r != 0) return r;
    session.config.firmwareVersion = FirmwareVersionNumber(ReplyData(session), ReplyCount(session));
    session.identity.firmwareVersion = session.config.firmwareVersion;
    if (session.knownModule) session.knownModule->firmwareVersion = session.config.firmwareVersion;
    if (read != nullptr) *read = true;
    return 0;
}

// What every read of the configuration starts with: the identification, then the firmware
// version, each shown as it comes.
int IdentifyAndReadVersion(TModuleSession& session) {
    if (session.link.port == nullptr) return ErrorOpenPort;
    int r = Identify(session);
    if (r != 0) return r;
    Show(session, -1);
    bool versionRead = false;
    if ((r = ReadVersion(session, &versionRead)) != 0) return r;
    if (versionRead) Show(session, 17);
    return 0;
}

// Length of a zero-terminated text kept in an area, at most `limit`.
template <typename Char> int TextLength(const Char* text, int limit) {
    int n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

template <int Max> int WriteCounted(TLinkContext& link, uint8_t o, const TCountedItem<Max>& item) {
    const int count = std::min<int>(item.count, Max);
    uint8_t buffer[2 + Max];
    buffer[0] = static_cast<uint8_t>(count & 0xFF);
    buffer[1] = static_cast<uint8_t>(count >> 8);
    std::memcpy(buffer + 2, item.data.data(), count);
    return WriteF16(link, 69, o, buffer, 2 + count);
}

void PutWord(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int WriteWords(TLinkContext& link, uint8_t p, uint8_t o, std::initializer_list<uint32_t> words) {
    uint8_t buffer[24];
    int n = 0;
    for (const uint32_t w : words) {
        PutWord(buffer + n, w);
        n += 4;
    }
    return WriteF16(link, p, o, buffer, n);
}

// The frame of operations 4 to 10: identify, log in with the main password, write, log out.
// Blocks whose frames depend on the firmware (the guarded identity write, the time
// synchronisation block, counter 2's own settings) read the version of the module on the line:
// the last read's, or a file's, may be another module's.
enum class TVersionUse { NotNeeded, ReadFirst };

int RunBlockWrite(TModuleSession& session, int (*writer)(TModuleSession&),
                  TVersionUse version = TVersionUse::NotNeeded) {
    if (session.link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(session.link);
    if (r != 0) return r;
    if (version == TVersionUse::ReadFirst && (r = ReadVersion(session)) != 0) return r;
    r = Login(session.link, session.access, TryDefaultMain | PromptMain);
    if (r != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    r = writer(session);
    if (r != 0) return r;
    return Logout(session.link);
}

} // namespace

uint16_t FirmwareVersionNumber(const uint8_t* data, int count) {
    uint16_t number = 0;
    for (int i = 0; i < std::min(count, 4); ++i) {
        if (data[i] >= '0' && data[i] <= '9')
            number = static_cast<uint16_t>(number * 10 + (data[i] - '0'));
    }
    return number;
}

int ReadConfig(TModuleSession& session) {
    TLinkContext& link = session.link;
    TConfigImage& cfg = session.config;
    int r = IdentifyAndReadVersion(session);
    if (r != 0) return r;

    if ((r = ReadF3(link, 69, 71, 0, 0, 16, cfg.protocolFlags.data())) != 0) return r;
    if ((r = ReadF3(link, 69, 72, 0, 0, 32, cfg.protocolTiming.data())) != 0) return r;

    if ((r = ReadCounted(session, 75, cfg.manufacturerCode, 2, 6)) != 0) return r;
    Show(session, 0);
    if ((r = ReadCounted(session, 76, cfg.deviceCode, 2, 4)) != 0) return r;
    Show(session, 1);
    if ((r = ReadCounted(session, 77, cfg.packetSerialNumber, 2, 12)) != 0) return r;
    Show(session, 2);
    if ((r = ReadCounted(session, 78, cfg.packetNetAddress, 2, 4)) != 0) return r;
    Show(session, 3);
    Show(session, 4);
    if ((r = ReadCounted(session, 73, cfg.cipherType, 2, 4)) != 0) return r;
    Show(session, 5);
    Show(session, 6);
    Show(session, 7);

    if ((r = ReadText(session, 81, cfg.operatorCode.data(), kOperatorCodeSize)) != 0) return r;
    Show(session, 8);
    if ((r = ReadText(session, 82, cfg.apn.data(), kApnSize)) != 0) return r;
    Show(session, 9);
    if ((r = ReadF3(link, 69, 80, 0, 0, 8, cfg.serverBlock.data())) != 0) return r;
    Show(session, 10);

    if ((r = ReadF3(link, 69, 70, 0, 0, 0, nullptr)) != 0) return r;
    if (ReplyCount(session) > kParamAreaSize) return PacketLengthError;
    cfg.paramArea.fill(0);
    std::memcpy(cfg.paramArea.data(), ReplyData(session), ReplyCount(session));
    for (int step = 11; step <= 15; ++step)
        Show(session, step);

    // The items each shown by their display step as soon as they arrive.
    for (const TShownItem& item : kShownItems) {
        if (KnownIdentityItem(session, item.p)) {
            ShowKnown(session, item.p, item.step);
        } else if (int(cfg.firmwareVersion) > item.firmwareAbove) {
            if ((r = ReadAndShow(session, item.p, item.o, item.t, item.u, item.minimum,
                                 item.step)) != 0)
                return r;
        } else if (item.shownWithoutRead) {
            Show(session, item.step);
        }
    }
    return 0;
}

namespace {

// The read-back group a shown item belongs to; 0 for what no write sends or a read-back leaves
// alone (identification, type, clock, working time, counter values, batteries).
uint32_t ReadBackGroupOf(const TShownItem& item) {
    switch (item.p) {
    case 18:
    case 19:
    case 21:
    case 22:
        return ReadBackDevice;
    case 69:
        return item.o == 11 ? uint32_t(ReadBackTimeSync) : 0u;
    case 27:
    case 28:
        return ReadBackDaylight;
    case 24:
        return item.u == 0 || item.u == 9 || item.u == 12 || item.u == 13 ? ReadBackCounters
                                                                          : ReadBackSensorTiming;
    default:
        return 0;
    }
}

} // namespace

int ReadBackConfig(TModuleSession& session) {
    const uint32_t items = session.readBackItems;
    if (items & ReadBackWhole) return ReadConfig(session);
    TLinkContext& link = session.link;
    TConfigImage& cfg = session.config;
    int r = IdentifyAndReadVersion(session);
    if (r != 0) return r;

    if (items & ReadBackProtocol) {
        if ((r = ReadF3(link, 69, 71, 0, 0, 16, cfg.protocolFlags.data())) != 0) return r;
        if ((r = ReadF3(link, 69, 72, 0, 0, 32, cfg.protocolTiming.data())) != 0) return r;
        if ((r = ReadCounted(session, 75, cfg.manufacturerCode, 2, 6)) != 0) return r;
        if ((r = ReadCounted(session, 76, cfg.deviceCode, 2, 4)) != 0) return r;
        if ((r = ReadCounted(session, 77, cfg.packetSerialNumber, 2, 12)) != 0) return r;
        if ((r = ReadCounted(session, 78, cfg.packetNetAddress, 2, 4)) != 0) return r;
        if ((r = ReadCounted(session, 73, cfg.cipherType, 2, 4)) != 0) return r;
        if ((r = ReadText(session, 81, cfg.operatorCode.data(), kOperatorCodeSize)) != 0) return r;
        if ((r = ReadText(session, 82, cfg.apn.data(), kApnSize)) != 0) return r;
        if ((r = ReadF3(link, 69, 80, 0, 0, 8, cfg.serverBlock.data())) != 0) return r;
        for (int step = 0; step <= 10; ++step)
            Show(session, step);
    }
    if (items & ReadBackParams) {
        if ((r = ReadF3(link, 69, 70, 0, 0, 0, nullptr)) != 0) return r;
        if (ReplyCount(session) > kParamAreaSize) return PacketLengthError;
        cfg.paramArea.fill(0);
        std::memcpy(cfg.paramArea.data(), ReplyData(session), ReplyCount(session));
        for (int step = 11; step <= 15; ++step)
            Show(session, step);
    }
    for (const TShownItem& item : kShownItems) {
        if ((ReadBackGroupOf(item) & items) == 0) continue;
        if (int(cfg.firmwareVersion) > item.firmwareAbove) {
            if ((r = ReadAndShow(session, item.p, item.o, item.t, item.u, item.minimum,
                                 item.step)) != 0)
                return r;
        } else if (item.shownWithoutRead) {
            Show(session, item.step);
        }
    }
    return 0;
}

int WriteConfig(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = session.Request(UiEncodeAllTabs, 0);
    if (r != 0) return r;
    if ((r = Identify(session)) != 0) return r;
    if ((r = ReadVersion(session)) != 0) return r;
    if ((r = Login(link, session.access, TryDefaultMain | PromptMain)) != 0) return r;
    if ((r = ReadModuleSerial(session)) != 0) return r;
    for (auto writer : {WriteDeviceBlocks, WriteProtocolBlocks, WriteParamList, WriteTimeBlocks,
                        WriteBatteryBlock, WriteCounterBlocks, WriteSensorTiming}) {
        if ((r = writer(session)) != 0) return r;
    }
    Logout(link);
    return 0;
}

int SetDeviceConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteDeviceBlocks, TVersionUse::ReadFirst);
}
int SetProtocolConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteProtocolBlocks);
}
int SetParamsConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteParamList);
}
int SetTimeConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteTimeBlocks, TVersionUse::ReadFirst);
}
int SetBatteryConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteBatteryBlock);
}
int SetCountersConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteCounterBlocks, TVersionUse::ReadFirst);
}
int SetTimeoutsConfig(TModuleSession& session) {
    return RunBlockWrite(session, WriteSensorTiming);
}

int WriteDeviceBlocks(TModuleSession& session) {
    TLinkContext& link = session.link;
    TConfigImage& cfg = session.config;
    if ((cfg.deviceFlags & 1u) == 0) return 0;
    // The pages may hold another module's identity (a file's, the last one read): nothing is
    // written over the module's own unless that is meant. The serial number was read after the
    // login; the address takes one more exchange, only for a write that sends it.
    int r = ReadModuleNetAddress(session);
    if (r != 0) return r;
    if (!IdentityChangeAllowed(session))
        return IdentityNotTold(session) ? IdentityNotRead : Cancelled;
    const int serialLength = TextLength(cfg.serialNumber.data(), 16);
    const auto* serial = reinterpret_cast<const uint8_t*>(cfg.serialNumber.data());
    if (cfg.firmwareVersion >= kFirmwareGuardedIdentity) {
        // The guard comes from the serial number the module holds now.
        std::vector<uint8_t> held;
        if (session.knownModule) {
            held = session.knownModule->serial;
        } else {
            if ((r = ReadF3(link, 18, 0, 0, 0, 0, nullptr)) != 0) return r;
            held.assign(ReplyData(session), ReplyData(session) + ReplyCount(session));
        }
        const uint8_t guard = IdentityGuard(held.data(), int(held.size()));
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
    const uint8_t address = static_cast<uint8_t>(cfg.netAddress & 0xFF);
    if ((r = WriteF16(link, 21, 0, &address, 1)) != 0) return r;
    return WriteF16(link, 22, 0, reinterpret_cast<const uint8_t*>(cfg.userId.data()),
                    TextLength(cfg.userId.data(), 16));
}

int WriteProtocolBlocks(TModuleSession& session) {
    TLinkContext& link = session.link;
    TConfigImage& cfg = session.config;
    if ((cfg.protocolFlagsWrite & 1u) == 0) return 0;
    int r;
    if ((r = WriteF16(link, 69, 71, cfg.protocolFlags.data(), 16)) != 0) return r;
    if ((r = WriteF16(link, 69, 72, cfg.protocolTiming.data(), 32)) != 0) return r;
    if ((r = WriteCounted(link, 75, cfg.manufacturerCode)) != 0) return r;
    if ((r = WriteCounted(link, 76, cfg.deviceCode)) != 0) return r;
    if ((r = WriteCounted(link, 77, cfg.packetSerialNumber)) != 0) return r;
    if ((r = WriteCounted(link, 78, cfg.packetNetAddress)) != 0) return r;
    if (cfg.accessCode.count != 0 && (r = WriteCounted(link, 79, cfg.accessCode)) != 0) return r;
    if ((r = WriteCounted(link, 73, cfg.cipherType)) != 0) return r;
    if ((r = WriteCounted(link, 74, cfg.cipherKey)) != 0) return r;
    if ((r = WriteF16(link, 69, 81, cfg.operatorCode.data(),
                      TextLength(cfg.operatorCode.data(), kOperatorCodeSize - 1))) != 0)
        return r;
    if ((r = WriteF16(link, 69, 82, cfg.apn.data(), TextLength(cfg.apn.data(), kApnSize - 1))) != 0)
        return r;
    return WriteF16(link, 69, 80, cfg.serverBlock.data(), 8);
}

int WriteParamList(TModuleSession& session) {
    TConfigImage& cfg = session.config;
    if ((cfg.paramListFlags & 1u) == 0) return 0;
    const TParamAreaWalk walk = WalkParamArea(cfg.paramArea.data(), kParamAreaSize);
    if (walk.cut >= 0) cfg.paramArea[walk.cut] = 0;
    return WriteF16(session.link, 69, 70, cfg.paramArea.data(), walk.end);
}

int WriteTimeBlocks(TModuleSession& session) {
    TLinkContext& link = session.link;
    TConfigImage& cfg = session.config;
    const uint32_t flags = cfg.timeFlags;
    if (flags == 0) return 0;
    int r;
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
    if (cfg.firmwareVersion < kFirmwareGuardedIdentity)
        Show(session, 45);
    else if ((r = WriteF16(link, 69, 11, cfg.timeSync.data(), 6)) != 0)
        return r;

    if (flags & TimeAutoDs && !(flags & TimeDisableDs)) {
        cfg.daylightBegin.fill(0);
        cfg.daylightEnd.fill(0);
    } else if (!(flags & (TimeDisableDs | TimeSetDsDates))) {
        return 0;
    }
    if ((r = WriteF16(link, 27, 0, cfg.daylightBegin.data(), 6)) != 0) return r;
    return WriteF16(link, 28, 0, cfg.daylightEnd.data(), 6);
}

int WriteBatteryBlock(TModuleSession& session) {
    const TConfigImage& cfg = session.config;
    if (cfg.batteryFlags & BatteryNew)
        return WriteWords(
            session.link, 33, 0,
            {cfg.battery1Max, cfg.battery1Max, 0, cfg.battery2Max, cfg.battery2Max, 0});
    if (cfg.batteryFlags & BatterySet)
        return WriteWords(
            session.link, 33, 0,
            {cfg.battery1Max, cfg.battery1Current, 0, cfg.battery2Max, cfg.battery2Current, 0});
    return 0;
}

int WriteCounterBlocks(TModuleSession& session) {
    TLinkContext& link = session.link;
    const TConfigImage& cfg = session.config;
    if ((cfg.countersFlags & 1u) == 0) return 0;
    int r;
    if ((r = WriteWords(link, 1, 3, {cfg.counter1, cfg.counter2})) != 0) return r;
    if ((r = WriteWords(link, 24, 9, {cfg.counter1Max})) != 0) return r;
    if ((r = WriteWords(link, 24, 0, {cfg.weight1Multiplier, cfg.weight1Divider})) != 0) return r;
    if (cfg.firmwareVersion >= kFirmwareOwnCounter2) {
        if ((r = WriteWords(link, 24, 13, {cfg.counter2Max})) != 0) return r;
        return WriteWords(link, 24, 12, {cfg.weight2Multiplier, cfg.weight2Divider});
    }
    Show(session, 43);
    return 0;
}

int WriteSensorTiming(TModuleSession& session) {
    const TConfigImage& cfg = session.config;
    if ((cfg.sensorTimingFlags & 1u) == 0) return 0;
    for (size_t i = 0; i < kSensorTimingItems.size(); ++i) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(cfg.sensorTiming[i] & 0xFF),
                                  static_cast<uint8_t>(cfg.sensorTiming[i] >> 8)};
        if (const int r = WriteF16(session.link, 24, kSensorTimingItems[i], bytes, 2); r != 0)
            return r;
    }
    return 0;
}
