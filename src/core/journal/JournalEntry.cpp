/*
 * Builds one journal record from a finished module session and converts archive tables to and from
 * compact JSON. OperationRecord copies the session's timing, identity, port and link counters. It
 * stores the caption, line settings and result as JournalCaptions codes, so they show in any
 * language. It attaches configuration text or an archive table only for operations and outcomes
 * that warrant it.
 */
#include "core/journal/JournalEntry.h"

#include "core/files/ArchiveReport.h"
#include "core/files/ConfigFile.h"
#include "core/journal/JournalCaptions.h"
#include "core/link/PacketLink.h"
#include "core/session/ModuleSession.h"
#include "core/session/ResultMessage.h"
#include "core/session/SessionRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {

// Configuration reads and writes, and every operation from OpSetDevice through OpSetTimeouts
// inclusive.
bool KeepsConfiguration(int operation) {
    return operation == OpReadConfig || operation == OpWriteConfig ||
           (operation >= OpSetDevice && operation <= OpSetTimeouts);
}

// The same set without the read.
bool IsWrite(int operation) {
    return operation == OpWriteConfig || (operation >= OpSetDevice && operation <= OpSetTimeouts);
}

QString FirmwareText(const TModuleIdentity& identity) {
    // A software version text, when present, wins. Otherwise the number is split into hundreds and
    // a two-digit remainder: 305 gives "3.05", 1210 gives "12.10". Zero gives an empty text.
    if (!identity.softwareVersion.isEmpty()) return identity.softwareVersion;
    if (identity.firmwareVersion == 0) return QString();
    return QStringLiteral("%1.%2")
        .arg(identity.firmwareVersion / 100)
        .arg(identity.firmwareVersion % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QByteArray ArchiveJson(const TReportTable& table) {
    QJsonArray rows;
    for (const QStringList& row : table.rows)
        rows.append(QJsonArray::fromStringList(row));
    QJsonObject o;
    o[QStringLiteral("title")] = table.title;
    o[QStringLiteral("headers")] = QJsonArray::fromStringList(table.headers);
    o[QStringLiteral("rows")] = rows;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

TReportTable ArchiveOfJson(const QByteArray& json) {
    TReportTable table;
    // A text that is not a JSON object, or that lacks these keys, gives an empty table. Values
    // that are not strings read as empty texts, and a row that is not an array reads as an empty
    // row.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    table.title = o.value(QStringLiteral("title")).toString();
    for (const QJsonValue& header : o.value(QStringLiteral("headers")).toArray())
        table.headers << header.toString();
    for (const QJsonValue& row : o.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        table.rows << cells;
    }
    return table;
}

TJournalRecord OperationRecord(const TModuleSession& session, int operation, int result,
                               const QString& resultText, TJournalOrigin origin) {
    TJournalRecord r;
    // A fresh random identifier for each record, written without braces.
    r.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.startedMs = session.startedMs;
    r.endedMs = session.endedMs;
    r.operation = operation;
    r.operationName = OperationNameCode(operation, session.archiveSelector);
    r.origin = origin;
    r.port = session.portSettings.portName;
    r.lineSettings = LineSettingsCode(session.portSettings);
    const TModuleIdentity& identity = session.identity;
    r.deviceId = identity.deviceId;
    r.firmwareVersion = FirmwareText(identity);
    r.serialNumber = identity.serialNumber;
    r.netAddress = identity.netAddress;
    r.userId = identity.userId;
    // A device block written is what the module holds now.
    if (IsWrite(operation) && result == 0 && session.config.deviceFlags != 0) {
        const TDeviceData& device = session.pages.device;
        if (r.serialNumber.isEmpty()) r.serialNumber = device.serialNumber;
        if (r.netAddress.isEmpty()) r.netAddress = device.netAddress;
        if (r.userId.isEmpty()) r.userId = device.userId;
    }
    r.resultCode = result;
    // A status view ended by its closing says how often it polled.
    r.resultText = ResultTextCode(operation, result, r.port, resultText,
                                  operation == OpStatus && result == 0 ? session.statusPolls : 0);
    r.framesSent = int(session.link.framesSent.load(std::memory_order_relaxed));
    r.repeatedAttempts = int(session.link.repeatedAttempts.load(std::memory_order_relaxed));
    // A read that failed half-way holds a mix of old and new values: only a whole one is kept
    // (a read-back whose values differ from the write's is whole).
    if (KeepsConfiguration(operation) &&
        (IsWrite(operation) || result == 0 || result == VerificationFailed))
        r.configuration = ConfigTextWithoutSecrets(session.pages, session.config);
    // Only accumulation selectors 1 to 3 and event selectors 1 and 2 store an archive table; any
    // other selector stores none.
    if (operation == OpReadAcc && session.archiveSelector >= 1 && session.archiveSelector <= 3)
        r.archive = ArchiveJson(AccumulationReport(session.archive, session.archiveSelector));
    if (operation == OpReadEvents && (session.archiveSelector == 1 || session.archiveSelector == 2))
        r.archive = ArchiveJson(EventReport(session.archive, session.archiveSelector));
    return r;
}
