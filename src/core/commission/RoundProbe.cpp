#include "core/commission/RoundProbe.h"

#include "core/commission/CommissionTexts.h"
#include "core/commission/RoundValues.h"
#include "core/files/ConfigFile.h"
#include "core/journal/OperationRun.h"
#include "core/link/Access.h"
#include "core/link/PacketLink.h"
#include "core/link/Port.h"
#include "core/session/ModuleSession.h"
#include "core/session/ReadSteps.h"
#include "core/session/ReplyData.h"
#include "core/session/ResultMessage.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kSerialItem = 18;
constexpr int kSerialStep = 20;

// The look for a module: identification, then its serial number, both kept for the operations
// on the module that answered, which then need not ask again.
int ProbeBody(TModuleSession& session) {
    TLinkContext& link = session.link;
    session.knownModule.reset();
    if (link.port == nullptr) return ErrorOpenPort;
    int r = IdentifyDevice(link);
    if (r != 0) return r;
    if ((r = ReadF3(link, kSerialItem, 0, 0, 0, 0, nullptr)) != 0) return r;
    TKnownModule known;
    known.identification = link.identification;
    const int count = std::max(0, link.port->rxCount.load(std::memory_order_acquire) - 6);
    known.serial.assign(link.port->rxBuffer + 4, link.port->rxBuffer + 4 + count);
    session.Request(UiShowConfigStep, kSerialStep);
    session.knownModule = std::move(known);
    return 0;
}

// A port that cannot be opened or set up: the probe is unplugged or taken by another program.
bool PortFails(int result) {
    return result == ErrorOpenPort || result == PortSetupFailed;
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

TRoundProbe::TRoundProbe(TCommissionRound& round, TModuleSession& session, bool several)
    : round(round), session(session), port(session.portSettings.portName), several(several),
      host(std::make_unique<TRoundHost>(session)),
      run(std::make_unique<TOperationRun>(session, *host)) {}

// What the looks learnt belongs to the round: the session's later operations ask the module.
TRoundProbe::~TRoundProbe() {
    session.knownModule.reset();
}

void TRoundProbe::Say(const QString& line) {
    round.Say(several ? Tr(kCommissionProbeLineText).arg(port, line) : line);
}

void TRoundProbe::Pause(int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    {
        // Registered under the lock that Stop takes: a Stop before this sees the flag, one
        // after it wakes the loop.
        std::lock_guard lock(round.mutex);
        if (round.stopRequested) return;
        round.pauses.append(&loop);
    }
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    std::lock_guard lock(round.mutex);
    round.pauses.removeOne(&loop);
}

std::optional<QString> TRoundProbe::Probe() {
    // One short attempt: a silent line is the answer looked for as often as a module.
    const TPortSettings kept = session.portSettings;
    session.portSettings.repeatCount = 1;
    session.portSettings.readTimeout =
        uint16_t(std::clamp<int>(round.probeTimeoutMs, 1, std::min<int>(kept.readTimeout, 65535)));
    const int result = session.RunBody(OpReadConfig, ProbeBody, *host);
    session.portSettings = kept;
    if (PortFails(result)) portFailure = result;
    if (result != 0) return std::nullopt;
    return session.identity.serialNumber;
}

bool TRoundProbe::LookUntil(const std::function<bool(const std::optional<QString>&)>& found,
                            int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!round.stopRequested) {
        {
            std::lock_guard lock(round.mutex);
            if (round.NextWaitingRow() < 0) return false;
        }
        QElapsedTimer look;
        look.start();
        const std::optional<QString> answer = Probe();
        // A Stop that came while the look ran: what it found is left alone.
        if (round.stopRequested) return false;
        if (found(answer)) return true;
        if (portFailure != 0) {
            const TOpenFailure failure = session.OpenFailure();
            Say(Tr(kCommissionProbeFailedText)
                    .arg(ResultMessage(OpReadConfig, portFailure, port, &failure).text));
            std::lock_guard lock(round.mutex);
            ++round.probesFailed;
            return false;
        }
        const qint64 left = limitMs - waited.elapsed();
        if (left <= 0) return false;
        Pause(int(std::min<qint64>(left, round.probeIntervalMs - look.elapsed())));
    }
    return false;
}

void TRoundProbe::TimedOut(const QString& line) {
    round.timedOut = true;
    Say(line);
}

bool TRoundProbe::AwaitModule(QString& serial) {
    int total = 0;
    int number = 0;
    {
        // The number of the module looked for: the rows taken so far, then this one.
        std::lock_guard lock(round.mutex);
        total = int(round.rows.size());
        number = 1 + int(std::count_if(
                         round.rows.cbegin(), round.rows.cend(),
                         [](const TRowStatus& row) { return row.state != TRowState::Waiting; }));
    }
    Say(Tr(kCommissionWaitingText).arg(QString::number(number), QString::number(total)));
    if (nextModule) {
        serial = *nextModule;
        nextModule.reset();
        return true;
    }
    bool rowsLeft = true;
    const bool answered = LookUntil(
        [&serial](const std::optional<QString>& answer) {
            if (answer) serial = *answer;
            return answer.has_value();
        },
        round.moduleWaitMs);
    if (!answered) {
        std::lock_guard lock(round.mutex);
        rowsLeft = round.NextWaitingRow() >= 0;
    }
    if (!answered && rowsLeft && !round.stopRequested && portFailure == 0)
        TimedOut(Tr(several ? kCommissionProbeNoModuleText : kCommissionNoModuleText)
                     .arg(QString::number(round.moduleWaitMs / 1000)));
    return answered;
}

bool TRoundProbe::AwaitRemoval(const QString& serial) {
    bool told = false;
    int silent = 0;
    const bool gone = LookUntil(
        [&](const std::optional<QString>& answered) {
            // Two silent looks in a row: one answer lost or late is not a module taken off.
            if (!answered) return ++silent >= 2;
            silent = 0;
            // Another module answering: this one was taken off and the next put on between two
            // looks. The look found the next one, and what it learnt of it stands.
            if (*answered != serial && *answered != writtenSerial) {
                nextModule = *answered;
                return true;
            }
            if (!told) Say(Tr(kCommissionTakeOffText).arg(serial));
            told = true;
            return false;
        },
        round.removalWaitMs);
    // No row waits any more (another probe took the last): the module may stay where it is.
    bool rowsLeft = true;
    if (!gone) {
        std::lock_guard lock(round.mutex);
        rowsLeft = round.NextWaitingRow() >= 0;
    }
    if (!gone && rowsLeft && !round.stopRequested && portFailure == 0)
        TimedOut(Tr(several ? kCommissionProbeNotTakenOffText : kCommissionNotTakenOffText)
                     .arg(serial, QString::number(round.removalWaitMs / 1000)));
    return gone;
}

void TRoundProbe::Run() {
    while (!round.stopRequested && portFailure == 0) {
        {
            std::lock_guard lock(round.mutex);
            if (round.NextWaitingRow() < 0) break;
        }
        QString serial;
        if (!AwaitModule(serial)) break;
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
        enum class TTake { Row, Done, NoRow } take = TTake::Row;
        int row = -1;
        {
            std::lock_guard lock(round.mutex);
            // A module done in this round, or on another probe now: never written twice.
            if (round.doneSerials.contains(serial) || round.busySerials.contains(serial)) {
                take = TTake::Done;
            } else if (round.list.matchColumn < 0) {
                // A module that failed in this round takes its own row again.
                const auto own = round.rowOfSerial.constFind(serial);
                row = own != round.rowOfSerial.constEnd() ? *own : round.NextFreeRow();
                if (row < 0) take = TTake::NoRow;
            }
            if (take == TTake::Row) {
                round.busySerials.insert(serial);
                if (row >= 0) {
                    round.rows[row].serial = serial;
                    round.rows[row].probe = port;
                    round.rows[row].state = TRowState::Reading;
                }
            }
        }
        if (take == TTake::Done) {
            Say(Tr(kCommissionDoneBeforeText).arg(serial));
            if (!AwaitRemoval(serial)) break;
            continue;
        }
        if (take == TTake::NoRow) {
            Say(Tr(kCommissionNoRowLeftText).arg(serial));
            break;
        }
        if (row >= 0) round.SetState(row, TRowState::Reading);
        writtenSerial.clear();
        Commission(row, serial, startMs);
        bool rowsWait = false;
        {
            std::lock_guard lock(round.mutex);
            round.busySerials.remove(serial);
            rowsWait = round.NextWaitingRow() >= 0;
        }
        // The last module may stay where it is: no other is looked for.
        if (rowsWait && !AwaitRemoval(serial)) break;
    }
}

int TRoundProbe::RunOperation(int operation) {
    run->journal = round.journal;
    run->origin = round.origin;
    run->password = round.password;
    run->verify = round.setup.verify && operation == OpWriteConfig;
    return run->Run(operation);
}

// Reads the module (its record is the state before), finds its row, writes the template with
// the row, verifies when asked, and records the outcome.
void TRoundProbe::Commission(int row, const QString& serial, qint64 startMs) {
    const TModuleList& list = round.list;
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
        const QString value = RoundValueMap(before).value(key);
        bool taken = false;
        {
            std::lock_guard lock(round.mutex);
            row = round.RowMatching(value);
            if (row >= 0) {
                const TRowState state = round.rows[row].state;
                taken = state != TRowState::Waiting && state != TRowState::Failed;
                if (!taken) {
                    round.rows[row].serial = serial;
                    round.rows[row].probe = port;
                    round.rows[row].state = TRowState::Reading;
                }
            }
        }
        if (row < 0) {
            Say(Tr(kCommissionNoRowText).arg(key, value));
            return;
        }
        if (taken) {
            Say(Tr(kCommissionDoneBeforeText).arg(serial));
            return;
        }
        round.SetState(row, TRowState::Reading);
    }
    {
        std::lock_guard lock(round.mutex);
        round.rowOfSerial.insert(serial, row);
    }
    if (!ApplyRow(list.rows.at(row), before)) {
        Finish(row, -1, Tr(kCommissionTemplateNotLoadedText).arg(round.setup.templatePath),
               startMs);
        return;
    }

    round.SetState(row, TRowState::Writing);
    const QString digest = round.RowDigest(list.rows.at(row), round.setup.verify);
    QString recorded;
    run->amendRecord = [this, &digest, &serial, &recorded](TJournalRecord& record) {
        // The identity the module holds since the write: the one a later run finds it by.
        const TDeviceData& device = session.pages.device;
        record.roundDigest = RoundWriteText(digest, device.serialNumber, device.netAddress);
        recorded = record.roundDigest;
        // A module that did not answer the write's read of its serial number: the look's.
        if (record.serialNumber.isEmpty()) record.serialNumber = serial;
    };
    // The read-back is told as the row's state while it runs.
    host->ended = [this, row](const TRunStep& step) {
        if (round.setup.verify && !step.readBack && step.result == 0)
            round.SetState(row, TRowState::Verifying);
    };
    result = RunOperation(OpWriteConfig);
    run->amendRecord = nullptr;
    // Before anything else: the record may yet wait for a busy journal.
    if (result == 0) round.KeepNote(recorded, serial);
    host->ended = nullptr;
    const QString text = run->Text();
    const QString newSerial = session.pages.device.serialNumber;
    writtenSerial = newSerial;
    {
        std::lock_guard lock(round.mutex);
        round.rows[row].differences = run->Differences();
        // A write that failed may have changed the serial number all the same: the module
        // coming back with it takes its own row again, never another.
        if (!newSerial.isEmpty()) round.rowOfSerial.insert(newSerial, row);
        if (result == 0) {
            round.doneSerials.insert(serial);
            if (!newSerial.isEmpty()) round.doneSerials.insert(newSerial);
        }
    }
    Finish(row, result, text, startMs);
}

// The template, then the module's own identity when it is known (never the template's, whose
// box is cleared), then the row, each of whose keys arms the block that writes it.
bool TRoundProbe::ApplyRow(const TListRow& row, const QList<TConfigValue>& before) {
    if (!LoadConfigText(session, round.templateText, TConfigSecrets::Load)) return false;
    const QHash<QString, QString> own = RoundValueMap(before);
    for (const QString& key : RoundIdentityKeys())
        SetConfigValue(session, key, own.value(key));
    SetRowValues(row);
    return true;
}

void TRoundProbe::SetRowValues(const TListRow& row) {
    const TModuleList& list = round.list;
    for (qsizetype c = 0; c < list.keys.size(); ++c)
        if (!row.values.at(c).isEmpty() && int(c) != list.matchColumn)
            SetConfigValue(session, list.keys.at(c), row.values.at(c));
    TCommissionRound::Arm(session.pages, round.ArmingOf(row));
}

void TRoundProbe::Finish(int row, int result, const QString& reason, qint64 startMs) {
    TRowStatus status;
    int total = 0;
    {
        std::lock_guard lock(round.mutex);
        TRowStatus& kept = round.rows[row];
        kept.seconds = double(QDateTime::currentMSecsSinceEpoch() - startMs) / 1000.0;
        if (result == 0) {
            kept.reason.clear();
            kept.state = round.setup.verify ? TRowState::Verified : TRowState::Written;
        } else {
            kept.reason = reason;
            kept.state = TRowState::Failed;
        }
        status = kept;
        total = int(round.rows.size());
    }
    round.Tell([r = &round, row] {
        if (r->onRow) r->onRow(row);
    });
    Say(Tr(kCommissionLineText)
            .arg(QString::number(row + 1), QString::number(total),
                 status.serial.isEmpty() ? QStringLiteral("-") : status.serial,
                 RowStateText(status), QString::number(status.seconds, 'f', 1)));
    round.Tell([r = &round, row] {
        if (r->onModuleDone) r->onModuleDone(row);
    });
}
