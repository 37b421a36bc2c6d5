/*
 * A manual-reset event, initially unset: it stays signaled across waits until Clear resets it.
 */
#include "core/link/WakeEvent.h"

#include <windows.h>

TWakeEvent::TWakeEvent() : event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

TWakeEvent::~TWakeEvent() {
    if (event != nullptr) ::CloseHandle(event);
}

void TWakeEvent::Signal() {
    ::SetEvent(event);
}

void TWakeEvent::Clear() {
    ::ResetEvent(event);
}
