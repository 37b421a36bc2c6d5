#include "core/commission/CommissionRound.h"

#include "core/commission/CommissionTexts.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalWriter.h"
#include "core/journal/OperationRun.h"
#include "core/link/Access.h"
#include "core/link/ModuleText.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"
#include "core/session/ResultMessage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>

namespace {

const QString kSerialKey = QStringLiteral("Device/Setting/SerialNumber");
const QString kNetAdrKey = QStringLiteral("Device/Setting/NetAdr");
const QString kUserIdKey = QStringLiteral("Device/Setting/UserID");

// The module's own identity: never taken from the template, only from the module or its row.
const QStringList& IdentityKeys() {
    static const QStringList keys = {kSerialKey, kNetAdrKey, kUserIdKey};
    return keys;
}

constexpr int kSerialItem = 18;
constexpr int kSerialStep = 20;
// The records still on their way to the journal are waited for this long before the journal is
// read for the rows done before.
constexpr int kJournalWaitMs = 10000;
// Rounds of hashing that stretch the template's digest: the journal keeps it, and the template's
// access code and cipher key are among what it covers.
constexpr int kTemplateStretch = 50000;

// The look for a module: identification, then its serial number.
int ProbeBody(TModuleSession& session) {
    TLinkContext& link = session.link;
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = ReadF3(link, kSerialItem, 0, 0, 0, 0, nullptr)) != 0) return r;
    session.Request(UiShowConfigStep, kSerialStep);
    return 0;
}

QHash<QString, QString> ValueMap(const QList<TConfigValue>& values) {
    QHash<QString, QString> map;
    for (const TConfigValue& value : values)
        map.insert(value.key, value.value);
    return map;
}

// Texts that name the same number count as the same value ("007" and "7").
bool SameText(const QString& a, const QString& b) {
    if (a == b) return true;
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    return okA && okB && x == y;
}

} // namespace

// The round's host: applies the read steps as the command line's does; the run encodes the
// pages and answers the password prompt from the round's password.
class TRoundHost : public TRunHost {
public:
    explicit TRoundHost(TModuleSession& session) : session(session) {}

    void Started(int) override {}
    int Show(int code, int value, const TReplyCopy& reply) override {
        if (code == UiShowConfigStep)
            ApplyConfigStep(session.pages, session.config, value, ReplyDataOf(reply));
        return value;
    }
    // The round writes the module's own identity or its row's: never asked about.
    bool AskYesNo(TQuestion question) override { return question == TQuestion::ChangeIdentity; }
    bool PromptPassword(const QString&, std::string&) override { return false; }
    void Ended(TRunStep& step) override {
        if (ended) ended(step);
    }

    std::function<void(const TRunStep&)> ended;

private:
    TModuleSession& session;
};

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

TCommissionRound::TCommissionRound(TModuleSession& session)
    : session(session), host(std::make_unique<TRoundHost>(session)),
      run(std::make_unique<TOperationRun>(session, *host)) {}

TCommissionRound::~TCommissionRound() = default;

bool TCommissionRound::Prepare(const TRoundSetup& roundSetup) {
    setup = roundSetup;
    error.clear();
    rows.clear();
    doneSerials.clear();
    rowOfSerial.clear();
    stopRequested = false;

    warning.clear();
    journalDone = 0;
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
    return true;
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
            if (!SameText(value.shown, text)) {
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
            if (IdentityKeys().contains(value.key)) continue;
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
// row that has it. A journal that cannot be read marks none, and says so.
void TCommissionRound::MarkJournalDone() {
    if (journal == nullptr || journal->Location().IsOff()) return;
    const bool idle = journal->WaitIdle(kJournalWaitMs);
    QString missing;
    const std::unique_ptr<TJournalDatabase> store = NewJournalDatabase(&missing);
    std::optional<QHash<QString, QStringList>> digests;
    if (store && store->Open(journal->Location())) digests = store->RoundDigests();
    if (!digests) {
        warning = Tr(kCommissionJournalUnreadText).arg(store ? store->Error() : missing);
        return;
    }
    store->Close();
    if (!idle) warning = Tr(kCommissionJournalPendingText);
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const TListRow& row = list.rows.at(r);
        const bool any = std::any_of(row.values.cbegin(), row.values.cend(),
                                     [](const QString& value) { return !value.isEmpty(); });
        if (!any) continue;
        for (const bool verified : {true, false}) {
            if (!verified && setup.verify) break;
            const auto found = digests->find(RowDigest(row, verified));
            if (found == digests->end() || found->isEmpty()) continue;
            const QString serial = found->takeFirst();
            rows[r].state = TRowState::DoneBefore;
            rows[r].serial = serial;
            if (!serial.isEmpty()) doneSerials.insert(serial);
            ++journalDone;
            break;
        }
    }
}

void TCommissionRound::Stop() {
    stopRequested = true;
    if (pause != nullptr) pause->quit();
}

TRoundSummary TCommissionRound::Summary() const {
    TRoundSummary summary;
    summary.rows = int(rows.size());
    summary.stopped = stopRequested;
    summary.timedOut = timedOut;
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

void TCommissionRound::Say(const QString& line) {
    if (onLine) onLine(line);
}

void TCommissionRound::SetState(int row, TRowState state) {
    rows[row].state = state;
    if (onRow) onRow(row);
}

void TCommissionRound::Pause(int ms) {
    if (ms <= 0 || stopRequested) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    pause = &loop;
    loop.exec();
    pause = nullptr;
}

std::optional<QString> TCommissionRound::Probe() {
    // One short attempt: a silent line is the answer looked for as often as a module.
    const TPortSettings kept = session.portSettings;
    session.portSettings.repeatCount = 1;
    session.portSettings.readTimeout =
        uint16_t(std::clamp<int>(probeTimeoutMs, 1, std::min<int>(kept.readTimeout, 65535)));
    const int result = session.RunBody(OpReadConfig, ProbeBody, *host);
    session.portSettings = kept;
    if (result != 0) return std::nullopt;
    return session.identity.serialNumber;
}

int TCommissionRound::NextWaitingRow() const {
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (rows[r].state == TRowState::Waiting) return int(r);
    return -1;
}

int TCommissionRound::RowMatching(const QString& value) const {
    for (qsizetype r = 0; r < list.rows.size(); ++r)
        if (SameText(list.rows[r].values.at(list.matchColumn), value)) return int(r);
    return -1;
}

bool TCommissionRound::LookUntil(const std::function<bool(const std::optional<QString>&)>& found,
                                 int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!stopRequested) {
        QElapsedTimer look;
        look.start();
        if (found(Probe())) return true;
        const qint64 left = limitMs - waited.elapsed();
        if (left <= 0) return false;
        Pause(int(std::min<qint64>(left, probeIntervalMs - look.elapsed())));
    }
    return false;
}

void TCommissionRound::TimedOut(const QString& line) {
    timedOut = true;
    Say(line);
}

bool TCommissionRound::AwaitModule(QString& serial) {
    const int total = int(rows.size());
    // The number of the module looked for: the rows done so far, then this one.
    const TRoundSummary summary = Summary();
    const int number = summary.done + summary.failed + 1;
    Say(Tr(kCommissionWaitingText).arg(QString::number(number), QString::number(total)));
    const bool answered = LookUntil(
        [&serial](const std::optional<QString>& answer) {
            if (answer) serial = *answer;
            return answer.has_value();
        },
        moduleWaitMs);
    if (!answered && !stopRequested)
        TimedOut(Tr(kCommissionNoModuleText).arg(QString::number(moduleWaitMs / 1000)));
    return answered;
}

bool TCommissionRound::AwaitRemoval(const QString& serial) {
    bool told = false;
    int silent = 0;
    const bool gone = LookUntil(
        [&](const std::optional<QString>& answered) {
            // Two silent looks in a row: one answer lost or late is not a module taken off.
            if (!answered) return ++silent >= 2;
            silent = 0;
            // Another module answering: this one was taken off and the next put on between two
            // looks.
            if (*answered != serial && *answered != writtenSerial) return true;
            if (!told) Say(Tr(kCommissionTakeOffText).arg(serial));
            told = true;
            return false;
        },
        removalWaitMs);
    if (!gone && !stopRequested)
        TimedOut(Tr(kCommissionNotTakenOffText).arg(serial, QString::number(removalWaitMs / 1000)));
    return gone;
}

int TCommissionRound::Run() {
    stopRequested = false;
    timedOut = false;
    if (journalDone > 0)
        Say(Tr(kCommissionJournalDoneText)
                .arg(QString::number(journalDone), QString::number(list.rows.size())));
    while (!stopRequested && !timedOut) {
        const int next = NextWaitingRow();
        if (next < 0) break;
        QString serial;
        if (!AwaitModule(serial)) break;
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
        // A module done in this round, put on again: never written twice.
        if (doneSerials.contains(serial)) {
            Say(Tr(kCommissionDoneBeforeText).arg(serial));
            if (!AwaitRemoval(serial)) break;
            continue;
        }
        writtenSerial.clear();
        int row = -1;
        if (list.matchColumn < 0) {
            // A module that failed in this round takes its own row again.
            const auto own = rowOfSerial.constFind(serial);
            row = own != rowOfSerial.constEnd() ? *own : next;
        }
        Commission(row, serial, startMs);
        // The last module may stay where it is: no other is looked for.
        if (NextWaitingRow() >= 0 && !AwaitRemoval(serial)) break;
    }
    const TRoundSummary summary = Summary();
    if (stopRequested) Say(Tr(kCommissionStoppedText));
    Say(SummaryText());
    return summary.done == summary.rows ? 0 : 1;
}

int TCommissionRound::RunOperation(int operation) {
    run->journal = journal;
    run->origin = origin;
    run->password = password;
    run->verify = setup.verify && operation == OpWriteConfig;
    run->writeCarriesReadBack = true;
    return run->Run(operation);
}

// Reads the module (its record is the state before), finds its row, writes the template with
// the row, verifies when asked, and records the outcome.
void TCommissionRound::Commission(int row, const QString& serial, qint64 startMs) {
    if (row >= 0) {
        rows[row].serial = serial;
        SetState(row, TRowState::Reading);
    }
    run->amendRecord = nullptr;
    int result = RunOperation(OpReadConfig);
    if (result != 0) {
        // A row's reason leaves out the port, which every row shares.
        if (row >= 0)
            Finish(row, result, ResultMessage(OpReadConfig, result, QString()).text, startMs);
        else
            Say(run->Text());
        return;
    }
    const QList<TConfigValue> before = ConfigValues(session.pages, session.config);
    if (row < 0) {
        const QString key = list.keys.at(list.matchColumn);
        const QString value = ValueMap(before).value(key);
        row = RowMatching(value);
        if (row < 0) {
            Say(Tr(kCommissionNoRowText).arg(key, value));
            return;
        }
        const TRowState state = rows[row].state;
        if (state != TRowState::Waiting && state != TRowState::Failed) {
            Say(Tr(kCommissionDoneBeforeText).arg(serial));
            return;
        }
        rows[row].serial = serial;
        SetState(row, TRowState::Reading);
    }
    rowOfSerial.insert(serial, row);
    if (!ApplyRow(list.rows.at(row), before)) {
        Finish(row, -1, Tr(kCommissionTemplateNotLoadedText).arg(setup.templatePath), startMs);
        return;
    }

    SetState(row, TRowState::Writing);
    run->amendRecord = [this, row, &serial](TJournalRecord& record) {
        record.roundDigest = RowDigest(list.rows.at(row), setup.verify);
        // A module that did not answer the write's read of its serial number: the look's.
        if (record.serialNumber.isEmpty()) record.serialNumber = serial;
    };
    // The read-back is told as the row's state while it runs.
    host->ended = [this, row](const TRunStep& step) {
        if (setup.verify && !step.readBack && step.result == 0) SetState(row, TRowState::Verifying);
    };
    result = RunOperation(OpWriteConfig);
    run->amendRecord = nullptr;
    host->ended = nullptr;
    rows[row].differences = run->Differences();
    const QString text = run->Text();
    const QString newSerial = session.pages.device.serialNumber;
    writtenSerial = newSerial;
    if (result == 0) {
        doneSerials.insert(serial);
        if (!newSerial.isEmpty()) {
            doneSerials.insert(newSerial);
            rowOfSerial.insert(newSerial, row);
        }
    }
    Finish(row, result, text, startMs);
}

bool TCommissionRound::LoadTemplate() {
    return LoadConfigText(session, templateText, TConfigSecrets::Load);
}

// The template, then the module's own identity when it is known (never the template's, whose
// box is cleared), then the row, each of whose keys arms the block that writes it.
bool TCommissionRound::ApplyRow(const TListRow& row, const QList<TConfigValue>& before) {
    if (!LoadTemplate()) return false;
    const QHash<QString, QString> own = ValueMap(before);
    for (const QString& key : IdentityKeys())
        SetConfigValue(session, key, own.value(key));
    SetRowValues(row);
    return true;
}

TCommissionRound::TRowArming TCommissionRound::ArmingOf(const TListRow& row) const {
    TRowArming arming;
    for (qsizetype c = 0; c < list.keys.size(); ++c) {
        const QString& key = list.keys.at(c);
        if (row.values.at(c).isEmpty() || int(c) == list.matchColumn) continue;
        arming.identity = arming.identity || IdentityKeys().contains(key);
        arming.counters = arming.counters || key.startsWith(QLatin1String("Counters/"));
    }
    return arming;
}

void TCommissionRound::Arm(TPageData& pages, TRowArming arming) {
    pages.device.setDevice = arming.identity;
    if (arming.counters) pages.counters.set = true;
}

void TCommissionRound::SetRowValues(const TListRow& row) {
    for (qsizetype c = 0; c < list.keys.size(); ++c)
        if (!row.values.at(c).isEmpty() && int(c) != list.matchColumn)
            SetConfigValue(session, list.keys.at(c), row.values.at(c));
    Arm(session.pages, ArmingOf(row));
}

void TCommissionRound::Finish(int row, int result, const QString& reason, qint64 startMs) {
    TRowStatus& status = rows[row];
    status.seconds = double(QDateTime::currentMSecsSinceEpoch() - startMs) / 1000.0;
    if (result == 0) {
        status.reason.clear();
        status.state = setup.verify ? TRowState::Verified : TRowState::Written;
    } else {
        status.reason = reason;
        status.state = TRowState::Failed;
    }
    if (onRow) onRow(row);
    Say(Tr(kCommissionLineText)
            .arg(QString::number(row + 1), QString::number(rows.size()),
                 status.serial.isEmpty() ? QStringLiteral("-") : status.serial,
                 RowStateText(status), QString::number(status.seconds, 'f', 1)));
    if (onModuleDone) onModuleDone(row);
}
