/*
 * Maps an operation number to the function that runs it, by its position in a fixed table of 18
 * bodies; a number outside the table gives null, so the caller can turn it away before running
 * anything.
 */
#include "core/session/OperationTable.h"

#include "core/session/ArchiveOperations.h"
#include "core/session/ConfigOperations.h"
#include "core/session/DebugOperations.h"
#include "core/session/PasswordOperation.h"
#include "core/session/StatusOperation.h"

#include <array>

TOperationBody OperationBodyOf(int operation) {
    // The position in this list is the operation number: 0 is ReadConfig, 2 is ChangePassword and
    // 17 is DebugBuf. Inserting or moving an entry renumbers every operation after it.
    static const std::array<TOperationBody, 18> bodies = {
        ReadConfig,        WriteConfig,     ChangePassword, DeviceStatus,     SetDeviceConfig,
        SetProtocolConfig, SetParamsConfig, SetTimeConfig,  SetBatteryConfig, SetCountersConfig,
        SetTimeoutsConfig, ReadAcc,         ClearAcc,       ReadEvents,       EventMaskOrClear,
        DebugRes,          DebugOff,        DebugBuf};
    // The range check has to come before the index, because the array is read without a bounds
    // check; for example, -1 and 18 both return null.
    if (operation < 0 || operation >= static_cast<int>(bodies.size())) return nullptr;
    return bodies[static_cast<size_t>(operation)];
}
