#pragma once
// The Debug page's memo lines for the answers of the three debug operations.

#include <QString>
#include <array>
#include <cstdint>

class TModuleSession;

QString DebugOffLine(uint16_t value);
QString DebugBufLine(const std::array<uint8_t, 1024>& buffer);
// The memo line for `UiDebugRes`, `UiDebugOff` or `UiDebugBuf`.
QString DebugMemoLine(const TModuleSession& session, int code);
