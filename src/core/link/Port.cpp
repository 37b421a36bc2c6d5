/*
 * The base port's break only waits the given time on this thread.
 */
#include "core/link/Port.h"

#include <chrono>
#include <thread>

TPortResult TPort::SendBreak(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return TPortResult::PortOk;
}
