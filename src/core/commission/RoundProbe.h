#pragma once
// One probe of a commissioning round: looks for a module on its port, takes a row for it from
// the round, reads, writes and verifies it on its own session, and waits for it to be taken off.
// It runs on the thread that made it; what it shares with the other probes it takes from the
// round under the round's lock.

#include "core/commission/CommissionRound.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TModuleSession;
class TOperationRun;
class TRoundHost;

class TRoundProbe {
public:
    // `several`: other probes run beside this one, and its lines name its port.
    TRoundProbe(TCommissionRound& round, TModuleSession& session, bool several);
    ~TRoundProbe();
    TRoundProbe(const TRoundProbe&) = delete;
    TRoundProbe& operator=(const TRoundProbe&) = delete;

    // Until no row waits, the round is stopped, a wait passes its deadline or the port fails.
    void Run();

private:
    // Identifies about once a second until `found` takes what a look gave (a serial number, or
    // none when nothing answered): true, or false when the round is stopped (a look that ends
    // after Stop is not taken), no row waits any more, the port cannot be used or `limitMs` has
    // passed.
    bool LookUntil(const std::function<bool(const std::optional<QString>&)>& found, int limitMs);
    bool AwaitModule(QString& serial);
    bool AwaitRemoval(const QString& serial);
    void TimedOut(const QString& line);
    // One identification; the module's serial number when one answered.
    std::optional<QString> Probe();
    void Pause(int ms);

    void Commission(int row, const QString& serial, qint64 startMs);
    bool ApplyRow(const TListRow& row, const QList<TConfigValue>& before);
    void SetRowValues(const TListRow& row);
    int RunOperation(int operation);
    void Finish(int row, int result, const QString& reason, qint64 startMs);
    void Say(const QString& line);

    TCommissionRound& round;
    TModuleSession& session;
    const QString port;
    const bool several;
    std::unique_ptr<TRoundHost> host;
    std::unique_ptr<TOperationRun> run;
    // The serial number the module on the probe was given (it may answer with it until taken
    // off).
    QString writtenSerial;
    // The port could not be opened: the probe ends, the others go on.
    int portFailure = 0;
    // The serial number of the next module, when the look for the last one's removal found it:
    // that look is the one that finds it.
    std::optional<QString> nextModule;
};
