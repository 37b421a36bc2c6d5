/*
 * Maps an operation number to its body. The array's order is the numbering 0 to 17, so moving an
 * entry changes which body a number runs.
 */
#include "OperationTable.h"

#include "ArchiveOperations.h"
#include "ConfigOperations.h"
#include "DebugOperations.h"
#include "PasswordOperation.h"
#include "StatusOperation.h"

#include <array>

TOperationBody OperationBodyOf(int operation) {
    static const std::array<TOperationBody, 18> bodies = {
        ReadConfig,        WriteConfig,     ChangePassword, DeviceStatus,     SetDeviceConfig,
        SetProtocolConfig, SetParamsConfig, SetTimeConfig,  SetBatteryConfig, SetCountersConfig,
        SetTimeoutsConfig, ReadAcc,         ClearAcc,       ReadEvents,       EventMaskOrClear,
        DebugRes,          DebugOff,        DebugBuf};
    // Out-of-range numbers give null, which RunOperation reports as aborted.
    if (operation < 0 || operation >= static_cast<int>(bodies.size())) return nullptr;
    return bodies[static_cast<size_t>(operation)];
}
