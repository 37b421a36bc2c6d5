#include "StatusOperation.h"

#include "PacketLink.h"

void StateBtnClick(TMainForm&) {}
int DeviceStatus(TMainForm&) {
    return FunctionNotAvailable;
}
void RefreshStateDialog(TMainForm&) {}
