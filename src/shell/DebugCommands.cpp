/*
 * Operation bodies for the Debug page, run on the worker thread. Each one checks the port,
 * identifies the module, exchanges with debug block 127, stores any answer in the form, and asks
 * the user-interface thread to append a memo line. The line builders format those stored values.
 */
#include "DebugCommands.h"

#include "MainForm.h"

namespace {
constexpr uint8_t kDebugBlock = 127;
}

int DebugRes(TMainForm& form) {
    // With no open port nothing is sent.
    if (!form.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    r = WriteF16(form.link, kDebugBlock, 0, nullptr, 0);
    if (r != 0) return r;
    form.UiRequest(UiDebugRes, 0);
    return 0;
}

int DebugOff(TMainForm& form) {
    if (!form.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    uint8_t answer[2] = {};
    r = ReadF3(form.link, kDebugBlock, 0, 0, 1, 2, answer);
    if (r != 0) return r;
    // The two answer bytes are little-endian: 0x34 then 0x12 gives 0x1234.
    form.debugValue = static_cast<uint16_t>(answer[0] | (answer[1] << 8));
    form.UiRequest(UiDebugOff, 0);
    return 0;
}

int DebugBuf(TMainForm& form) {
    if (!form.link.port) return ErrorOpenPort;
    int r = IdentifyDevice(form.link);
    if (r != 0) return r;
    // 256 reads of 4 bytes, placed at 4 * i, fill the 1024-byte buffer in order. The first failure
    // ends the operation and leaves the buffer partly filled.
    for (int i = 0; i < 256; ++i) {
        r = ReadF3(form.link, kDebugBlock, static_cast<uint8_t>(i), 0, 0, 4,
                   form.debugBuffer.data() + 4 * i);
        if (r != 0) return r;
    }
    form.UiRequest(UiDebugBuf, 0);
    return 0;
}

QString DebugOffLine(uint16_t value) {
    // For example, 1000 shows as "DEBUG_OFF: 1000 (250 * 4)". Integer division drops any
    // remainder.
    return QStringLiteral("DEBUG_OFF: %1 (%2 * 4)").arg(value).arg(value / 4);
}

QString DebugBufLine(const std::array<uint8_t, 1024>& buffer) {
    QString line;
    line.reserve(3 * static_cast<int>(buffer.size()));
    for (uint8_t byte : buffer)
        line += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

QString DebugMemoLine(const TMainForm& form, int code) {
    // Any code other than 11 to 13 gives an empty line.
    switch (code) {
    case UiDebugRes:
        return QStringLiteral("DEBUG_RES: ready");
    case UiDebugOff:
        return DebugOffLine(form.debugValue);
    case UiDebugBuf:
        return DebugBufLine(form.debugBuffer);
    default:
        return QString();
    }
}
