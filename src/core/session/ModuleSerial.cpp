/*
 * Learns the module's serial number and network address, from the commissioning round's known
 * module or by one item read each, and derives the values the encoded pages would write instead. A
 * read that fails without a stop only marks the identity as not told, and the operation goes on.
 * IdentityChangeAllowed compares the two pairs and asks the host only when a value differs or was
 * not told, so the reads must come before it.
 */
#include "core/session/ModuleSerial.h"

#include "core/link/PacketLink.h"
#include "core/session/ModuleSession.h"
#include "core/session/RunnerTexts.h"
#include "core/session/SessionRequests.h"
#include "core/session/TextFields.h"

#include <algorithm>

namespace {
constexpr uint8_t kSerialItem = 18;
constexpr uint8_t kNetAddressItem = 21;

// An empty own serial, never read or known, counts as no change; an unanswered read is caught by
// IdentityNotTold instead.
bool SerialChanges(const TModuleSession& session) {
    const QString& own = session.identity.serialNumber;
    return !own.isEmpty() && SerialNumberToWrite(session) != own;
}

bool NetAddressChanges(const TModuleSession& session) {
    const QString& own = session.identity.netAddress;
    return !own.isEmpty() && NetAddressToWrite(session) != own;
}
} // namespace

int ReadModuleSerial(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    if (session.knownModule) {
        const std::vector<uint8_t>& serial = session.knownModule->serial;
        session.identity.serialNumber = BytesText(serial.data(), int(serial.size()));
        return 0;
    }
    const int r = ReadF3(link, kSerialItem, 0, 0, 0, 0, nullptr);
    if (r != 0) {
        if (link.Aborted()) return r;
        session.identity.serialNotTold = true;
        return 0;
    }
    // The data lies between the reply's 4-byte header and 2-byte CRC, so a 14-byte reply gives 8
    // bytes of serial; a shorter reply gives an empty text.
    const int count = std::max(0, link.port->rxCount.load(std::memory_order_acquire) - 6);
    session.identity.serialNumber = BytesText(link.port->rxBuffer + 4, count);
    return 0;
}

int ReadModuleNetAddress(TModuleSession& session) {
    // A commissioning round writes the module's own identity or its row's and asks nothing:
    // its write spends no frame on the question.
    if (session.knownModule) return 0;
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    const int r = ReadF3(link, kNetAddressItem, 0, 0, 0, 1, nullptr);
    if (r != 0) {
        if (link.Aborted()) return r;
        session.identity.netAddressNotTold = true;
        return 0;
    }
    // The address is the first data byte after the header.
    session.identity.netAddress = QString::number(link.port->rxBuffer[4]);
    return 0;
}

QString SerialNumberToWrite(const TModuleSession& session) {
    const auto& area = session.config.serialNumber;
    return BytesText(reinterpret_cast<const uint8_t*>(area.data()), int(area.size()));
}

QString NetAddressToWrite(const TModuleSession& session) {
    // Only the low byte goes out, so a page number of 260 shows and compares as "4".
    return QString::number(session.config.netAddress & 0xFFu);
}

bool IdentityNotTold(const TModuleSession& session) {
    return session.identity.serialNotTold || session.identity.netAddressNotTold;
}

bool IdentityChangeAllowed(TModuleSession& session) {
    if (!IdentityNotTold(session) && !SerialChanges(session) && !NetAddressChanges(session))
        return true;
    // Serve answers 1 for yes, and 0 for no or once a stop is requested.
    return session.Request(UiAskChangeIdentity) == 1;
}

QString ChangeIdentityQuestionText(const TModuleSession& session) {
    const TModuleIdentity& own = session.identity;
    if (IdentityNotTold(session))
        return Tr(kMainFormIdentityUnknownQuestionText)
            .arg(SerialNumberToWrite(session), NetAddressToWrite(session));
    // With the address unchanged the serial-only question is chosen; it is also chosen when
    // neither value changes.
    if (!NetAddressChanges(session))
        return Tr(kMainFormChangeIdentityQuestionText)
            .arg(own.serialNumber, SerialNumberToWrite(session));
    if (!SerialChanges(session))
        return Tr(kMainFormChangeNetAddressQuestionText)
            .arg(own.netAddress, NetAddressToWrite(session));
    return Tr(kMainFormChangeSerialAndAddressQuestionText)
        .arg(own.serialNumber, own.netAddress, SerialNumberToWrite(session),
             NetAddressToWrite(session));
}
