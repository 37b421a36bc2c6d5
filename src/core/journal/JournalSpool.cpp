#include "core/journal/JournalSpool.h"

#include "core/text/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {

// A writer that died holding the lock leaves it behind; it counts as stale after this long.
constexpr int kLockWaitMs = 10000;

} // namespace

QByteArray RecordJsonLine(const TJournalRecord& r) {
    QJsonObject o;
    o[QStringLiteral("uid")] = r.uid;
    o[QStringLiteral("started")] = QString::number(r.startedMs);
    o[QStringLiteral("ended")] = QString::number(r.endedMs);
    o[QStringLiteral("operation")] = r.operation;
    o[QStringLiteral("operationName")] = r.operationName;
    o[QStringLiteral("origin")] = OriginName(r.origin);
    o[QStringLiteral("port")] = r.port;
    o[QStringLiteral("lineSettings")] = r.lineSettings;
    o[QStringLiteral("deviceId")] = r.deviceId;
    o[QStringLiteral("firmwareVersion")] = r.firmwareVersion;
    o[QStringLiteral("serialNumber")] = r.serialNumber;
    o[QStringLiteral("netAddress")] = r.netAddress;
    o[QStringLiteral("userId")] = r.userId;
    o[QStringLiteral("resultCode")] = r.resultCode;
    o[QStringLiteral("resultText")] = r.resultText;
    o[QStringLiteral("framesSent")] = r.framesSent;
    o[QStringLiteral("repeatedAttempts")] = r.repeatedAttempts;
    o[QStringLiteral("configuration")] = QString::fromUtf8(r.configuration);
    o[QStringLiteral("archive")] = QString::fromUtf8(r.archive);
    if (!r.roundDigest.isEmpty()) o[QStringLiteral("roundDigest")] = r.roundDigest;
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

TJournalRecord RecordOfJsonLine(const QByteArray& line) {
    TJournalRecord r;
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    r.uid = o.value(QStringLiteral("uid")).toString();
    r.startedMs = o.value(QStringLiteral("started")).toString().toLongLong();
    r.endedMs = o.value(QStringLiteral("ended")).toString().toLongLong();
    r.operation = o.value(QStringLiteral("operation")).toInt(-1);
    r.operationName = o.value(QStringLiteral("operationName")).toString();
    r.origin = OriginOfName(o.value(QStringLiteral("origin")).toString());
    r.port = o.value(QStringLiteral("port")).toString();
    r.lineSettings = o.value(QStringLiteral("lineSettings")).toString();
    r.deviceId = o.value(QStringLiteral("deviceId")).toString();
    r.firmwareVersion = o.value(QStringLiteral("firmwareVersion")).toString();
    r.serialNumber = o.value(QStringLiteral("serialNumber")).toString();
    r.netAddress = o.value(QStringLiteral("netAddress")).toString();
    r.userId = o.value(QStringLiteral("userId")).toString();
    r.resultCode = o.value(QStringLiteral("resultCode")).toInt();
    r.resultText = o.value(QStringLiteral("resultText")).toString();
    r.framesSent = o.value(QStringLiteral("framesSent")).toInt();
    r.repeatedAttempts = o.value(QStringLiteral("repeatedAttempts")).toInt();
    r.configuration = o.value(QStringLiteral("configuration")).toString().toUtf8();
    r.archive = o.value(QStringLiteral("archive")).toString().toUtf8();
    r.roundDigest = o.value(QStringLiteral("roundDigest")).toString();
    return r;
}

bool AppendLines(const QString& path, const QByteArray& lines, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = file.errorString();
        return false;
    }
    const qint64 oldSize = file.size();
    // The last append may have been cut short: its line ends here, not in the next record.
    QByteArray bytes = lines;
    if (oldSize > 0) {
        char last = '\n';
        if (!file.seek(oldSize - 1) || !file.getChar(&last)) {
            *error = file.errorString();
            return false;
        }
        if (last != '\n') bytes.prepend('\n');
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        // A line cut short would hide the next ones: the file keeps only whole lines.
        file.resize(oldSize);
        return false;
    }
    return true;
}

TJournalSpool::TJournalSpool(QString folder, QString key)
    : folder(std::move(folder)), key(std::move(key)) {}

QString TJournalSpool::FilePath() const {
    return QDir(folder).filePath(key + QStringLiteral(".jsonl"));
}

QString TJournalSpool::SideFilePath() const {
    return QDir(folder).filePath(key + QStringLiteral(".unreadable.jsonl"));
}

QString TJournalSpool::LockPath() const {
    return QDir(folder).filePath(key + QStringLiteral(".lock"));
}

bool TJournalSpool::Lock(QLockFile& lock) {
    lock.setStaleLockTime(kLockWaitMs * 3);
    // Waited in short steps, so that a caller that gives up is heard.
    constexpr int kStepMs = 100;
    for (int waited = 0; waited < kLockWaitMs; waited += kStepMs) {
        if (lock.tryLock(kStepMs)) return true;
        if (giveUp && giveUp()) break;
    }
    error = QStringLiteral("the spool %1 stays locked").arg(QDir::toNativeSeparators(LockPath()));
    return false;
}

bool TJournalSpool::Append(const QList<TJournalRecord>& records) {
    error.clear();
    if (records.isEmpty()) return true;
    if (!QDir().mkpath(folder)) {
        error =
            QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QLockFile lock(LockPath());
    if (!Lock(lock)) return false;
    return WriteLines(records);
}

bool TJournalSpool::WriteLines(const QList<TJournalRecord>& records) {
    QByteArray lines;
    for (const TJournalRecord& record : records)
        lines += RecordJsonLine(record);
    if (AppendLines(FilePath(), lines, &error)) return true;
    error = QStringLiteral("the spool %1 cannot be written: %2")
                .arg(QDir::toNativeSeparators(FilePath()), error);
    return false;
}

bool TJournalSpool::Drain(const std::function<bool(const QList<TJournalRecord>&)>& store,
                          const QSet<QString>& own) {
    error.clear();
    setAside = 0;
    // Read without the lock: the file is only ever appended to or replaced whole, so a line
    // being appended is at worst cut short here, and skipped; it stays for the next drain.
    QList<TJournalRecord> records;
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) return true;
        error = file.errorString();
        return false;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        TJournalRecord record = RecordOfJsonLine(line);
        if (!record.uid.isEmpty() && !own.contains(record.uid)) records << std::move(record);
    }
    file.close();
    // The journal may keep this waiting for long: the lock is not held meanwhile.
    if (!store(records)) return false;
    QSet<QString> taken = own;
    for (const TJournalRecord& record : std::as_const(records))
        taken.insert(record.uid);
    return Forget(taken);
}

bool TJournalSpool::Forget(const QSet<QString>& taken) {
    QLockFile lock(LockPath());
    if (!Lock(lock)) {
        // Stored already: a second store of them is skipped by their uid.
        return true;
    }
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly)) return true;
    QByteArray kept;
    QByteArray unreadable;
    int unread = 0;
    bool changed = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        const QString uid = RecordOfJsonLine(line).uid;
        if (uid.isEmpty()) {
            unreadable += line + '\n';
            ++unread;
            changed = true;
        } else if (taken.contains(uid)) {
            changed = true;
        } else {
            kept += line + '\n';
        }
    }
    file.close();
    if (!changed) return true;
    // Kept for whoever can mend them, before they leave the spool; when they cannot be, the
    // spool stays as it is, and its records, stored already, are skipped by their uid next
    // time.
    if (!unreadable.isEmpty() && !AppendLines(SideFilePath(), unreadable, &error)) {
        error = QStringLiteral("the spool's unreadable lines cannot be moved to %1: %2")
                    .arg(QDir::toNativeSeparators(SideFilePath()), error);
        return false;
    }
    setAside = unread;
    if (kept.isEmpty() ? !QFile::remove(FilePath())
                       : !WriteWholeFile(FilePath(), kept, TFileAccess::OwnerOnly).Ok()) {
        // Stored already: a second store of them is skipped by their uid.
        error = QStringLiteral("the spool %1 cannot be rewritten")
                    .arg(QDir::toNativeSeparators(FilePath()));
    }
    return true;
}

int TJournalSpool::Count() const {
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    while (!file.atEnd())
        if (!file.readLine().trimmed().isEmpty()) ++count;
    return count;
}
