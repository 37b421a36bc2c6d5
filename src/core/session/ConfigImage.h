#pragma once
// The main window's copy of the module's writable configuration. Operation 0 fills the group-69
// items and the parameter list; the page encoders fill everything; the block writers send it.

#include <array>
#include <cstdint>

// A module date-time: seconds, minutes, hours, day, month, year - 2000.
using TDateTimeBytes = std::array<uint8_t, 6>;

// A counted text item: 16-bit count, then a byte area of the item's maximum size.
template <int MaxCount> struct TCountedItem {
    static constexpr int kMax = MaxCount;
    uint16_t count = 0;
    std::array<uint8_t, MaxCount> data{};
};

// Write request flags of the time block writer.
enum TimeWriteFlags : uint32_t {
    TimeSetPcClock = 1u << 0,
    TimeSetPageClock = 1u << 1,
    TimeDisableDs = 1u << 3,
    TimeAutoDs = 1u << 4,
    TimeSetDsDates = 1u << 5,
    TimeAlways = 1u << 6,
};

// Write request flags of the battery block writer.
enum BatteryWriteFlags : uint32_t {
    BatterySet = 1u << 0,
    BatteryNew = 1u << 1,
};

// Encoder error flags.
enum EncoderErrorFlags : uint32_t {
    ParamListOverflow = 1u << 2,
    // A text of the page holds a character the module's code page cannot hold.
    DeviceTextUnheld = 1u << 3,
    ProtocolTextUnheld = 1u << 4,
};

constexpr int kParamAreaSize = 128;
constexpr int kOperatorCodeSize = 8;
constexpr int kApnSize = 100;
// Sensor timing items in the order the module and the image keep them.
constexpr std::array<uint8_t, 10> kSensorTimingItems = {1, 10, 2, 3, 4, 11, 5, 6, 7, 8};

struct TConfigImage {
    // Protocol blocks, byte for byte.
    std::array<uint8_t, 16> protocolFlags{};
    std::array<uint8_t, 32> protocolTiming{};

    // Counted items of group 69.
    TCountedItem<4> manufacturerCode;
    TCountedItem<2> deviceCode;
    TCountedItem<10> packetSerialNumber;
    TCountedItem<2> packetNetAddress;
    TCountedItem<16> accessCode;
    TCountedItem<2> cipherType;
    TCountedItem<32> cipherKey;
    // Zero-terminated texts of at most 7 and 99 characters.
    std::array<uint8_t, kOperatorCodeSize> operatorCode{};
    std::array<uint8_t, kApnSize> apn{};
    std::array<uint8_t, 8> serverBlock{};

    std::array<uint8_t, kParamAreaSize> paramArea{};

    // Device block.
    TDateTimeBytes manufactureDate{};
    std::array<char, 17> serialNumber{}; // zero-terminated, at most 16 characters
    std::array<char, 17> userId{};       // zero-terminated, at most 16 characters
    uint16_t netAddress = 0;             // only the low byte is sent

    // Clock.
    TDateTimeBytes currentTime{};
    TDateTimeBytes daylightBegin{};
    TDateTimeBytes daylightEnd{};
    std::array<uint8_t, 6> timeSync{};

    // Counters and pulse weights.
    uint32_t counter1 = 0;
    uint32_t counter2 = 0;
    uint32_t counter1Max = 0;
    uint32_t counter2Max = 0;
    uint32_t weight1Multiplier = 0;
    uint32_t weight1Divider = 0;
    uint32_t weight2Multiplier = 0;
    uint32_t weight2Divider = 0;

    // Sensor timing, in the order of kSensorTimingItems.
    std::array<uint16_t, 10> sensorTiming{};

    // Batteries: maximum and current charge, µAh.
    uint32_t battery1Max = 0;
    uint32_t battery1Current = 0;
    uint32_t battery2Max = 0;
    uint32_t battery2Current = 0;

    // Digits of the module's software version text; 0 until `OpReadConfig` or `OpWriteConfig` reads
    // it.
    uint16_t firmwareVersion = 0;

    // Write request flags, one word per block writer.
    uint32_t deviceFlags = 0;
    uint32_t protocolFlagsWrite = 0;
    uint32_t paramListFlags = 0;
    uint32_t timeFlags = 0;
    uint32_t batteryFlags = 0;
    uint32_t countersFlags = 0;
    uint32_t sensorTimingFlags = 0;

    uint32_t encoderErrors = 0;
};

// Firmware thresholds.
constexpr uint16_t kFirmwareOwnCounter2 = 103;
constexpr uint16_t kFirmwareGuardedIdentity = 104;
