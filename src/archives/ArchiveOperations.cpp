#include "ArchiveOperations.h"

#include "PacketLink.h"

int ReadAcc(TMainForm&) {
    return FunctionNotAvailable;
}
int ClearAcc(TMainForm&) {
    return FunctionNotAvailable;
}
int ReadEvents(TMainForm&) {
    return FunctionNotAvailable;
}
int EventMaskOrClear(TMainForm&) {
    return FunctionNotAvailable;
}
void DispatchArchiveRequest(TMainForm&, int, int&) {}
