#include "core/session/ModuleSerial.h"

#include "core/link/PacketLink.h"
#include "core/session/ModuleSession.h"
#include "core/session/RunnerTexts.h"
#include "core/session/SessionRequests.h"
#include "core/session/TextFields.h"

#include <algorithm>

namespace {
constexpr uint8_t kSerialItem = 18;
}

int ReadModuleSerial(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    if (session.knownModule) {
        const std::vector<uint8_t>& serial = session.knownModule->serial;
        session.identity.serialNumber = BytesText(serial.data(), int(serial.size()));
        return 0;
    }
    const int r = ReadF3(link, kSerialItem, 0, 0, 0, 0, nullptr);
    if (r != 0) return link.Aborted() ? r : 0;
    const int count = std::max(0, link.port->rxCount.load(std::memory_order_acquire) - 6);
    session.identity.serialNumber = BytesText(link.port->rxBuffer + 4, count);
    return 0;
}

QString SerialNumberToWrite(const TModuleSession& session) {
    const auto& area = session.config.serialNumber;
    return BytesText(reinterpret_cast<const uint8_t*>(area.data()), int(area.size()));
}

bool IdentityChangeAllowed(TModuleSession& session) {
    const QString own = session.identity.serialNumber;
    if (own.isEmpty() || SerialNumberToWrite(session) == own) return true;
    return session.Request(UiAskChangeIdentity) == 1;
}

QString ChangeIdentityQuestionText(const TModuleSession& session) {
    return Tr(kMainFormChangeIdentityQuestionText)
        .arg(session.identity.serialNumber, SerialNumberToWrite(session));
}
