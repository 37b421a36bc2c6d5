/*
 * An eventfd backs the wake event: Signal adds 1 to its counter so poll() sees it readable, and
 * Clear reads the counter back to zero without blocking.
 */
#include "core/link/WakeEvent.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

TWakeEvent::TWakeEvent() : fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TWakeEvent::~TWakeEvent() {
    if (fd >= 0) ::close(fd);
}

void TWakeEvent::Signal() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(fd, &one, sizeof one);
}

void TWakeEvent::Clear() {
    uint64_t value = 0;
    [[maybe_unused]] ssize_t r = ::read(fd, &value, sizeof value);
}
