#pragma once
// A session with no window on the simulated module's line, with short timeouts.

#include "core/session/ModuleSession.h"
#include "sim/ModuleSimulator.h"

#include <memory>

inline std::unique_ptr<TModuleSession> SimSession(const sim::TModuleSimulator& simulator) {
    auto session = std::make_unique<TModuleSession>();
    TPortSettings& port = session->portSettings;
    port.portName = QString::fromStdString(simulator.DevicePath());
    port.readTimeout = 300;
    port.breakTimeout = 10;
    port.baudIndex = 6;
    port.repeatCount = 2;
    return session;
}
