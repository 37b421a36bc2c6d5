#include "core/commission/CommissionRound.h"

#include "core/commission/CommissionTexts.h"
#include "core/commission/RoundProbe.h"
#include "core/commission/RoundValues.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalSpool.h"
#include "core/journal/JournalWriter.h"
#include "core/journal/OperationRun.h"
#include "core/link/Access.h"
#include "core/link/ModuleText.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"
#include "core/session/ResultMessage.h"
#include "core/text/WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {

// The records still on their way to the journal are waited for this long before the journal is
// read for the rows done before.
constexpr int kJournalWaitMs = 10000;
// Rounds of hashing that stretch the template's digest: the journal keeps it, and the template's
// access code and cipher key are among what it covers.
constexpr int kTemplateStretch = 50000;

} // namespace

QString RowStateText(const TRowStatus& status) {
    switch (status.state) {
    case TRowState::Waiting:
        return Tr(kCommissionStateWaitingText);
    case TRowState::Reading:
        return Tr(kCommissionStateReadingText);
    case TRowState::Writing:
        return Tr(kCommissionStateWritingText);
    case TRowState::Verifying:
        return Tr(kCommissionStateVerifyingText);
    case TRowState::Written:
        return Tr(kCommissionStateWrittenText);
    case TRowState::Verified:
        return Tr(kCommissionStateVerifiedText);
    case TRowState::Failed:
        return Tr(kCommissionStateFailedText).arg(status.reason);
    case TRowState::DoneBefore:
        return Tr(kCommissionStateDoneBeforeText);
    }
    return QString();
}

TCommissionRound::TCommissionRound(TModuleSession& session) : session(session) {}

TCommissionRound::~TCommissionRound() = default;

bool TCommissionRound::Prepare(const TRoundSetup& roundSetup) {
    return Install(Check(roundSetup, journal, spoolFolder));
}

TPreparedRound TCommissionRound::Check(TRoundSetup setup, TJournalWriter* journal,
                                       QString spoolFolder) {
    TModuleSession own;
    TCommissionRound checker(own);
    checker.journal = journal;
    checker.spoolFolder = std::move(spoolFolder);
    TPreparedRound prepared;
    prepared.ok = checker.PrepareHere(setup);
    prepared.error = std::move(checker.error);
    prepared.refusedForJournal = checker.refusedForJournal;
    prepared.warning = std::move(checker.warning);
    prepared.setup = std::move(checker.setup);
    prepared.list = std::move(checker.list);
    prepared.templateText = std::move(checker.templateText);
    prepared.templateDigest = std::move(checker.templateDigest);
    prepared.journalDone = checker.journalDone;
    prepared.journalGap = checker.journalGap;
    prepared.journalGapReason = std::move(checker.journalGapReason);
    prepared.rows = std::move(checker.rows);
    prepared.doneSerials = std::move(checker.doneSerials);
    prepared.journalHeld = checker.journalHeld;
    prepared.journalHeldFailed = checker.journalHeldFailed;
    prepared.heldRows = std::move(checker.heldRows);
    return prepared;
}

bool TCommissionRound::Install(TPreparedRound prepared) {
    std::lock_guard lock(mutex);
    setup = std::move(prepared.setup);
    error = std::move(prepared.error);
    refusedForJournal = prepared.refusedForJournal;
    warning = std::move(prepared.warning);
    list = std::move(prepared.list);
    templateText = std::move(prepared.templateText);
    templateDigest = std::move(prepared.templateDigest);
    journalDone = prepared.journalDone;
    journalGap = prepared.journalGap;
    journalGapReason = std::move(prepared.journalGapReason);
    rows = std::move(prepared.rows);
    doneSerials = std::move(prepared.doneSerials);
    journalHeld = prepared.journalHeld;
    journalHeldFailed = prepared.journalHeldFailed;
    heldRows = std::move(prepared.heldRows);
    busySerials.clear();
    // A kept row's module takes its own row as one that failed in this round would.
    rowOfSerial = heldRows;
    rowsHeld.clear();
    for (const int row : std::as_const(heldRows))
        rowsHeld.insert(row);
    probesFailed = 0;
    stopRequested = false;
    timedOut = false;
    return prepared.ok;
}

bool TCommissionRound::PrepareHere(const TRoundSetup& roundSetup) {
    setup = roundSetup;
    error.clear();
    rows.clear();
    doneSerials.clear();
    busySerials.clear();
    rowOfSerial.clear();
    heldRows.clear();
    rowsHeld.clear();
    probesFailed = 0;
    stopRequested = false;

    warning.clear();
    journalGap = false;
    journalGapReason.clear();
    refusedForJournal = false;
    journalDone = 0;
    journalHeld = 0;
    journalHeldFailed = 0;
    timedOut = false;
    // The template is kept as read now: a file changed during the round changes nothing.
    QFile templateFile(setup.templatePath);
    templateText = templateFile.open(QIODevice::ReadOnly) ? templateFile.readAll() : QByteArray();
    if (!LoadTemplate()) {
        error = Tr(kCommissionTemplateNotLoadedText).arg(setup.templatePath);
        return false;
    }

    QFile listFile(setup.listPath);
    if (!listFile.open(QIODevice::ReadOnly)) {
        error = Tr(kCommissionListNotReadText).arg(setup.listPath);
        return false;
    }
    const TListParse parse = ParseModuleList(listFile.readAll(), ConfigListRules(setup.matchKey));
    if (!parse.ok) {
        error = ListErrorText(parse.error);
        return false;
    }
    list = parse.list;
    rows = QList<TRowStatus>(list.rows.size());
    if (!CheckRows()) return false;
    DigestTemplate();
    MarkJournalDone();
    if (journalGap && !setup.ignoreJournal && GivesIdentity()) {
        error = Tr(kCommissionJournalRefusedText).arg(journalGapReason);
        refusedForJournal = true;
        return false;
    }
    return true;
}

QString TCommissionRound::NotesFolder() const {
    return QDir(spoolFolder.isEmpty() ? DefaultJournalSpoolFolder() : spoolFolder)
        .filePath(journal->Location().Key() + QStringLiteral(".round"));
}

void TCommissionRound::KeepNote(const QString& roundDigest, const QString& serialBefore) const {
    if (journal == nullptr || journal->Location().IsOff() || !GivesIdentity()) return;
    const QString folder = NotesFolder();
    if (!QDir().mkpath(folder)) return;
    WriteWholeFile(QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                         QStringLiteral(".note")),
                   (roundDigest + QLatin1Char('\n') + serialBefore + QLatin1Char('\n')).toUtf8(),
                   TFileAccess::OwnerOnly);
}

bool TCommissionRound::RowGivesIdentity(const TListRow& row) const {
    for (qsizetype c = 0; c < list.keys.size(); ++c) {
        const QString& key = list.keys.at(c);
        if (int(c) != list.matchColumn && !row.values.at(c).isEmpty() &&
            (key == QLatin1String("Device/Setting/SerialNumber") ||
             key == QLatin1String("Device/Setting/NetAdr")))
            return true;
    }
    return false;
}

bool TCommissionRound::GivesIdentity() const {
    for (qsizetype c = 0; c < list.keys.size(); ++c) {
        const QString& key = list.keys.at(c);
        if (int(c) == list.matchColumn || (key != QLatin1String("Device/Setting/SerialNumber") &&
                                           key != QLatin1String("Device/Setting/NetAdr")))
            continue;
        for (const TListRow& row : list.rows)
            if (!row.values.at(c).isEmpty()) return true;
    }
    return false;
}

// Each row applied to the template as the round will apply it: a value the module's code page
// cannot hold, one its key cannot take, or one its page cannot write, refuses the list. The texts
// are kept as the configuration writes them, which is how the module and the journal give them
// back.
//
// A field's rule looks at its own value and at whether its block is written, so each value is
// checked once on the template with the blocks its row arms, and a list repeating values is
// checked at the pace of its distinct values.
bool TCommissionRound::CheckRows() {
    if (!LoadTemplate()) {
        error = Tr(kCommissionTemplateNotLoadedText).arg(setup.templatePath);
        return false;
    }
    const TPageData templatePages = session.pages;
    const TConfigImage templateConfig = session.config;
    struct TValueCheck {
        QString shown;
        std::optional<TFieldRefusal> refusal;
    };
    QHash<QString, TValueCheck> checked;
    TModuleSession scratch;
    // One value (none: the template alone) with the row's blocks armed.
    const auto check = [&](const TRowArming arming, const QString& key,
                           const QString& text) -> TValueCheck {
        const QString memo = QString::number(int(arming.identity) * 2 + int(arming.counters)) +
                             key + QChar(0) + text;
        auto found = checked.constFind(memo);
        if (found != checked.constEnd()) return *found;
        scratch.pages = templatePages;
        scratch.config = templateConfig;
        TValueCheck result;
        if (!key.isEmpty()) {
            SetConfigValue(scratch, key, text);
            result.shown = ConfigValue(scratch.pages, scratch.config, key);
        }
        Arm(scratch.pages, arming);
        result.refusal = CheckAllPages(scratch.pages);
        checked.insert(memo, result);
        return result;
    };
    for (TListRow& row : list.rows) {
        const TRowArming arming = ArmingOf(row);
        const auto refused = [&](const std::optional<TFieldRefusal>& refusal) {
            if (refusal) error = ListErrorText({row.line, 0, RefusalText(*refusal)});
            return refusal.has_value();
        };
        if (refused(check(arming, QString(), QString()).refusal)) return false;
        for (qsizetype c = 0; c < list.keys.size(); ++c) {
            const QString& key = list.keys.at(c);
            QString& text = row.values[c];
            if (text.isEmpty() || int(c) == list.matchColumn) continue;
            const QString shownText = IsSecretConfigKey(key) ? QStringLiteral("**") : text;
            const qsizetype unheld = FirstUnheldCharacter(text);
            if (unheld >= 0) {
                const qsizetype width = text.at(unheld).isHighSurrogate() ? 2 : 1;
                error = ListErrorText(
                    {row.line, int(c) + 1,
                     Tr(kCommissionListCodePageText).arg(key, shownText, text.mid(unheld, width))});
                return false;
            }
            const TValueCheck value = check(arming, key, text);
            if (!SameRoundText(value.shown, text)) {
                error = ListErrorText(
                    {row.line, int(c) + 1, Tr(kCommissionListBadValueText).arg(key, shownText)});
                return false;
            }
            if (refused(value.refusal)) return false;
            text = value.shown;
        }
    }
    return true;
}

// The template's values as one digest, the module's identity (never taken from it) aside.
void TCommissionRound::DigestTemplate() {
    QByteArray text;
    if (LoadTemplate())
        for (const TConfigValue& value : ConfigValues(session.pages, session.config)) {
            if (RoundIdentityKeys().contains(value.key)) continue;
            text += value.key.toUtf8() + '\0' + value.value.toUtf8() + '\0';
        }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(text);
    QByteArray digest = hash.result();
    for (int i = 0; i < kTemplateStretch; ++i) {
        hash.reset();
        hash.addData(digest);
        digest = hash.result();
    }
    templateDigest = digest;
}

// What a write of the row records: the template's digest, the row's values by key, and whether
// the write was read back (a round that verifies takes only a write read back as done).
QString TCommissionRound::RowDigest(const TListRow& row, bool verified) const {
    QList<std::pair<QString, QString>> values;
    for (qsizetype c = 0; c < list.keys.size(); ++c)
        if (!row.values.at(c).isEmpty()) values.append({list.keys.at(c), row.values.at(c)});
    std::sort(values.begin(), values.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(verified ? QByteArrayView("verified") : QByteArrayView("written"));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(templateDigest);
    for (const auto& [key, value] : values) {
        hash.addData(key.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(value.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Rows the journal shows as done: each successful write recorded with a row's digest marks one
// row that has it. A failed write that may have changed the module's identity keeps its row for
// that module. A journal that cannot be read marks none, and says so.
void TCommissionRound::MarkJournalDone() {
    if (journal == nullptr || journal->Location().IsOff()) return;
    const bool idle = journal->WaitIdle(kJournalWaitMs);
    QString missing;
    const std::unique_ptr<TJournalDatabase> store = NewJournalDatabase(&missing);
    std::optional<QList<TRoundWriteRecord>> records;
    if (store && store->Open(journal->Location())) records = store->RoundDigests();
    if (!records) {
        journalGap = true;
        journalGapReason = store ? store->Error() : missing;
        warning = Tr(kCommissionJournalUnreadText).arg(journalGapReason);
        return;
    }
    store->Close();
    QHash<QString, QStringList> digests;
    QList<TRoundWriteRecord> failed;
    for (const TRoundWriteRecord& record : std::as_const(*records)) {
        if (record.failed)
            failed.append(record);
        else
            digests[record.roundDigest] << record.serialNumber;
    }
    // What waits in the spool is the journal's too: a round stopped while the journal was busy
    // left its writes there. Looked at only, and left for the writer.
    TJournalSpool spool(spoolFolder.isEmpty() ? DefaultJournalSpoolFolder() : spoolFolder,
                        journal->Location().Key());
    bool spoolSeen = false;
    const bool spoolRead = spool.Drain([&](const QList<TJournalRecord>& records) {
        spoolSeen = true;
        for (const TJournalRecord& record : records) {
            if (record.roundDigest.isEmpty()) continue;
            if (record.resultCode == 0)
                digests[record.roundDigest] << record.serialNumber;
            else
                failed.append({record.roundDigest, record.serialNumber, record.netAddress, true});
        }
        return false;
    });
    // The notes of identities given whose write neither shows: the process ended before its
    // record was kept. Each counts as that write; a note the journal or the spool shows is
    // done with.
    const QDir notes(NotesFolder());
    for (const QString& name : notes.entryList({QStringLiteral("*.note")}, QDir::Files)) {
        QFile file(notes.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        if (lines.size() < 2 || lines.at(0).isEmpty()) continue;
        QStringList& serials = digests[lines.at(0)];
        if (serials.contains(lines.at(1)))
            QFile::remove(notes.filePath(name));
        else
            serials << lines.at(1);
    }
    if (!spoolRead && !spoolSeen) {
        journalGap = true;
        journalGapReason = spool.Error();
        warning = Tr(kCommissionJournalPendingText);
    }
    if (!idle) {
        journalGap = true;
        journalGapReason = Tr(kCommissionJournalPendingReasonText);
        warning = Tr(kCommissionJournalPendingText);
    }
    // Each write by its digest: the serial number before it and the one the module holds since.
    QHash<QString, QList<std::pair<QString, QString>>> writes;
    for (auto it = digests.cbegin(); it != digests.cend(); ++it) {
        const TRoundWrite write = RoundWriteOf(it.key());
        for (const QString& before : it.value())
            writes[write.digest].append(
                {before, write.identityKnown ? write.serialNumber : QString()});
    }
    QHash<QString, QList<TRoundWriteRecord>> failedWrites;
    for (const TRoundWriteRecord& record : std::as_const(failed))
        failedWrites[RoundWriteOf(record.roundDigest).digest].append(record);
    // The row's module holds its identity now: no other module is given the row.
    const auto hold = [this](qsizetype r, const QString& before, const QString& after, int& count) {
        for (const QString& serial : {before, after})
            if (!serial.isEmpty()) heldRows.insert(serial, int(r));
        rows[r].serial = before;
        ++count;
    };
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const TListRow& row = list.rows.at(r);
        const bool any = std::any_of(row.values.cbegin(), row.values.cend(),
                                     [](const QString& value) { return !value.isEmpty(); });
        if (!any) continue;
        bool marked = false;
        for (const bool verified : {true, false}) {
            const auto found = writes.find(RowDigest(row, verified));
            if (found == writes.end() || found->isEmpty()) continue;
            const auto [before, after] = found->takeFirst();
            marked = true;
            if (!verified && setup.verify) {
                // Written, not read back: not done for this round, but the row's identity is in
                // that module. Kept for it, so that it is read back there or nowhere.
                hold(r, before, after, journalHeld);
                break;
            }
            rows[r].state = TRowState::DoneBefore;
            rows[r].serial = before;
            // Known as a module done in this run would be: by either serial number.
            for (const QString& serial : {before, after})
                if (!serial.isEmpty()) doneSerials.insert(serial);
            ++journalDone;
            break;
        }
        if (marked) continue;
        // A write that failed once it was sent (its read-back differed or was cut off) may have
        // landed: kept for its module when the identity it recorded after differs from the one
        // before, or, where that is not known, when the row gives one.
        for (const bool verified : {true, false}) {
            const auto found = failedWrites.find(RowDigest(row, verified));
            if (found == failedWrites.end() || found->isEmpty()) continue;
            const TRoundWriteRecord record = found->takeFirst();
            const TRoundWrite write = RoundWriteOf(record.roundDigest);
            const bool changed = write.identityKnown && !write.serialNumber.isEmpty()
                                     ? write.serialNumber != record.serialNumber ||
                                           write.netAddress != record.netAddress
                                     : RowGivesIdentity(row);
            if (!changed) continue;
            hold(r, record.serialNumber, write.identityKnown ? write.serialNumber : QString(),
                 journalHeldFailed);
            break;
        }
    }
}

void TCommissionRound::SetPorts(const QStringList& names) {
    ports = names;
}

QStringList TCommissionRound::Ports() const {
    return ports.isEmpty() ? QStringList{session.portSettings.portName} : ports;
}

void TCommissionRound::Stop() {
    std::lock_guard lock(mutex);
    stopRequested = true;
    // Each wait is woken on its own thread.
    for (QEventLoop* pause : std::as_const(pauses))
        QMetaObject::invokeMethod(pause, &QEventLoop::quit, Qt::QueuedConnection);
}

TRowStatus TCommissionRound::Row(int row) const {
    std::lock_guard lock(mutex);
    return rows.at(row);
}

TRoundSummary TCommissionRound::Summary() const {
    std::lock_guard lock(mutex);
    return SummaryLocked();
}

TRoundSummary TCommissionRound::SummaryLocked() const {
    TRoundSummary summary;
    summary.rows = int(rows.size());
    summary.stopped = stopRequested;
    summary.timedOut = timedOut;
    summary.probesFailed = probesFailed;
    for (const TRowStatus& row : rows) {
        switch (row.state) {
        case TRowState::Written:
        case TRowState::Verified:
        case TRowState::DoneBefore:
            ++summary.done;
            break;
        case TRowState::Failed:
            ++summary.failed;
            break;
        default:
            ++summary.left;
            break;
        }
    }
    return summary;
}

QString TCommissionRound::SummaryText() const {
    const TRoundSummary s = Summary();
    return Tr(kCommissionSummaryText)
        .arg(QString::number(s.done), QString::number(s.rows), QString::number(s.failed),
             QString::number(s.left));
}

void TCommissionRound::Tell(std::function<void()> tell) {
    if (relay == nullptr || QThread::currentThread() == relay->thread())
        tell();
    else
        QMetaObject::invokeMethod(relay, std::move(tell), Qt::QueuedConnection);
}

void TCommissionRound::Say(const QString& line) {
    Tell([this, line] {
        if (onLine) onLine(line);
    });
}

void TCommissionRound::SetState(int row, TRowState state) {
    {
        std::lock_guard lock(mutex);
        rows[row].state = state;
    }
    Tell([this, row] {
        if (onRow) onRow(row);
    });
}

int TCommissionRound::NextWaitingRow() const {
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (rows[r].state == TRowState::Waiting) return int(r);
    return -1;
}

int TCommissionRound::NextFreeRow() const {
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (rows[r].state == TRowState::Waiting && !rowsHeld.contains(int(r))) return int(r);
    return -1;
}

int TCommissionRound::RowMatching(const QString& value) const {
    for (qsizetype r = 0; r < list.rows.size(); ++r)
        if (SameRoundText(list.rows[r].values.at(list.matchColumn), value)) return int(r);
    return -1;
}

int TCommissionRound::Run() {
    stopRequested = false;
    timedOut = false;
    {
        std::lock_guard lock(mutex);
        probesFailed = 0;
    }
    if (journalDone > 0)
        Say(Tr(kCommissionJournalDoneText)
                .arg(QString::number(journalDone), QString::number(list.rows.size())));
    if (journalHeld > 0)
        Say(Tr(kCommissionJournalHeldText)
                .arg(QString::number(journalHeld), QString::number(list.rows.size())));
    if (journalHeldFailed > 0)
        Say(Tr(kCommissionJournalHeldFailedText)
                .arg(QString::number(journalHeldFailed), QString::number(list.rows.size())));
    RunProbes();
    const TRoundSummary summary = Summary();
    if (stopRequested) Say(Tr(kCommissionStoppedText));
    Say(SummaryText());
    return summary.done == summary.rows ? 0 : 1;
}

// One probe runs on the calling thread with the round's session. Several each run on a thread
// of their own with a session made there (its requests are served on that thread); what they
// tell comes to the calling thread, whose events flow until the last one has ended.
void TCommissionRound::RunProbes() {
    if (ports.size() <= 1) {
        if (ports.size() == 1) session.portSettings.portName = ports.first();
        TRoundProbe probe(*this, session, false);
        probe.Run();
        return;
    }
    QObject target;
    relay = &target;
    QEventLoop loop;
    int running = int(ports.size());
    QList<QThread*> threads;
    for (const QString& port : std::as_const(ports)) {
        QThread* thread = QThread::create([this, port] {
            TModuleSession own;
            own.portSettings = session.portSettings;
            own.portSettings.portName = port;
            own.access.defaultPassword = session.access.defaultPassword;
            own.access.enterMainText = session.access.enterMainText;
            own.access.enterAlternativeText = session.access.enterAlternativeText;
            own.access.enterMainOrAlternativeText = session.access.enterMainOrAlternativeText;
            own.access.refusedText = session.access.refusedText;
            TRoundProbe probe(*this, own, true);
            probe.Run();
        });
        QObject::connect(thread, &QThread::finished, &loop, [&running, &loop] {
            if (--running == 0) loop.quit();
        });
        threads.append(thread);
    }
    for (QThread* thread : std::as_const(threads))
        thread->start();
    loop.exec();
    for (QThread* thread : std::as_const(threads)) {
        thread->wait();
        delete thread;
    }
    // What the probes told before they ended has been told: it was queued before their end.
    relay = nullptr;
}

bool TCommissionRound::LoadTemplate() {
    return LoadConfigText(session, templateText, TConfigSecrets::Load);
}

TCommissionRound::TRowArming TCommissionRound::ArmingOf(const TListRow& row) const {
    TRowArming arming;
    for (qsizetype c = 0; c < list.keys.size(); ++c) {
        const QString& key = list.keys.at(c);
        if (row.values.at(c).isEmpty() || int(c) == list.matchColumn) continue;
        arming.identity = arming.identity || RoundIdentityKeys().contains(key);
        arming.counters = arming.counters || key.startsWith(QLatin1String("Counters/"));
    }
    return arming;
}

void TCommissionRound::Arm(TPageData& pages, TRowArming arming) {
    pages.device.setDevice = arming.identity;
    if (arming.counters) pages.counters.set = true;
}
