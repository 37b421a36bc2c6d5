#pragma once
// The Debug page's three raw requests to the module's debug block and the memo lines of their
// answers.

#include <QString>
#include <array>
#include <cstdint>

class TMainForm;

int DebugRes(TMainForm& form); // operation 15
int DebugOff(TMainForm& form); // operation 16
int DebugBuf(TMainForm& form); // operation 17

QString DebugOffLine(uint16_t value);
QString DebugBufLine(const std::array<uint8_t, 1024>& buffer);
// The memo line for UI request 11, 12 or 13.
QString DebugMemoLine(const TMainForm& form, int code);
