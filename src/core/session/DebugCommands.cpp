/*
 * Builds the Debug page's memo lines from what the debug operations left in the session: a fixed
 * ready line, the debug value with its quarter, or the 1024-byte buffer in hex. DebugMemoLine
 * picks the line by the UI request code.
 */
#include "core/session/DebugCommands.h"

#include "core/session/ModuleSession.h"

QString DebugOffLine(uint16_t value) {
    // Integer division: a value of 10 gives "DEBUG_OFF: 10 (2 * 4)".
    return QStringLiteral("DEBUG_OFF: %1 (%2 * 4)").arg(value).arg(value / 4);
}

QString DebugBufLine(const std::array<uint8_t, 1024>& buffer) {
    QString line;
    // Each byte takes three characters, so 1024 bytes make 3072, all reserved up front.
    line.reserve(3 * static_cast<int>(buffer.size()));
    for (uint8_t byte : buffer)
        line += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

QString DebugMemoLine(const TModuleSession& session, int code) {
    switch (code) {
    case UiDebugRes:
        return QStringLiteral("DEBUG_RES: ready");
    case UiDebugOff:
        return DebugOffLine(session.debugValue);
    case UiDebugBuf:
        return DebugBufLine(session.debugBuffer);
    // Any other code gives an empty line.
    default:
        return QString();
    }
}
