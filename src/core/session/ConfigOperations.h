#pragma once
// Whole-configuration read and write (operations 0 and 1), the single-page writes (operations
// 4 to 10) and the seven block writers they share. All run on the worker thread and touch the
// pages only through UI requests.

#include "core/session/ConfigImage.h"

#include <cstdint>

class TModuleSession;

// Digits of the software version text, characters 1 to 4 only ("1.04" gives 104).
uint16_t FirmwareVersionNumber(const uint8_t* data, int count);

// Copies a counted item's answer (count, then bytes) into the image item: the item is zeroed,
// the bytes copied over count and area, the count cut to the item's maximum. False when the
// answer length lies outside minimum..maximum.
template <int Max>
bool StoreCountedItem(TCountedItem<Max>& item, const uint8_t* data, int count, int minimum,
                      int maximum);

// The groups of items a read-back after a configuration write reads: each what one of the
// write's blocks sends and a read gives back (the access code and cipher key it never gives).
enum TReadBackItems : uint32_t {
    ReadBackDevice = 1u << 0,       // manufacture date, serial number, address, user ID
    ReadBackProtocol = 1u << 1,     // the NB-IoT channel's items
    ReadBackParams = 1u << 2,       // the transmitted parameter list
    ReadBackTimeSync = 1u << 3,     // time synchronisation
    ReadBackDaylight = 1u << 4,     // daylight saving dates
    ReadBackCounters = 1u << 5,     // counter maxima and pulse weights
    ReadBackSensorTiming = 1u << 6, // sensor timing
    ReadBackWhole = 1u << 31,       // the whole configuration, as OpReadConfig reads it
};

// Operation bodies.
int ReadConfig(TModuleSession& session);
// The items of session.readBackItems, each shown by the display steps a whole read shows it by;
// the pages keep what they held for the rest.
int ReadBackConfig(TModuleSession& session);
int WriteConfig(TModuleSession& session);
int SetDeviceConfig(TModuleSession& session);
int SetProtocolConfig(TModuleSession& session);
int SetParamsConfig(TModuleSession& session);
int SetTimeConfig(TModuleSession& session);
int SetBatteryConfig(TModuleSession& session);
int SetCountersConfig(TModuleSession& session);
int SetTimeoutsConfig(TModuleSession& session);

// Block writers: nothing is sent (result 0) while their write request flag is clear.
int WriteDeviceBlocks(TModuleSession& session);
int WriteProtocolBlocks(TModuleSession& session);
int WriteParamList(TModuleSession& session);
int WriteTimeBlocks(TModuleSession& session);
int WriteBatteryBlock(TModuleSession& session);
int WriteCounterBlocks(TModuleSession& session);
int WriteSensorTiming(TModuleSession& session);

// ---

template <int Max>
bool StoreCountedItem(TCountedItem<Max>& item, const uint8_t* data, int count, int minimum,
                      int maximum) {
    if (count < minimum || count > maximum) return false;
    uint8_t raw[2 + Max] = {};
    for (int i = 0; i < count && i < 2 + Max; ++i)
        raw[i] = data[i];
    item.count = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
    for (int i = 0; i < Max; ++i)
        item.data[i] = raw[2 + i];
    if (item.count > Max) item.count = Max;
    return true;
}
