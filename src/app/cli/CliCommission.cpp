#include "app/cli/CliCommission.h"

#include "app/cli/CliJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRunner.h"
#include "app/cli/CliSignals.h"
#include "core/commission/CommissionRound.h"
#include "core/files/ConfigVerify.h"
#include "core/session/ModuleSession.h"

#include <QDir>
#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void PrintLine(std::FILE* stream, const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

std::atomic<int> stopSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free descriptor");

extern "C" void OnStopSignal(int number) {
    TCliSignals::Note(number); // the exit status tells the signal
    const int savedErrno = errno;
    const int fd = stopSocket.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Ctrl+C and SIGTERM during the round: the handler only writes a byte, which the round's thread
// reads between its exchanges and turns into Stop. The previous handlers come back afterwards.
class TStopSignals {
public:
    explicit TStopSignals(TCommissionRound& round) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()) != 0) return;
        for (const int fd : sockets)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        stopSocket.store(sockets[0], std::memory_order_relaxed);
        notifier = std::make_unique<QSocketNotifier>(sockets[1], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, &round] {
            unsigned char bytes[16];
            while (::read(sockets[1], bytes, sizeof bytes) > 0) {
            }
            round.Stop();
        });
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // Restarted calls keep the serial threads free of EINTR.
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &previous[i]);
    }
    ~TStopSignals() {
        if (!notifier) return;
        for (size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &previous[i], nullptr);
        stopSocket.store(-1, std::memory_order_relaxed);
        notifier.reset();
        ::close(sockets[0]);
        ::close(sockets[1]);
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    static constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
    std::array<int, 2> sockets{-1, -1};
    std::array<struct sigaction, 2> previous{};
    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace

int RunCommission(TModuleSession& session, const TCliOptions& o,
                  const std::optional<QString>& password, TJournalWriter* journal) {
    ApplyPortOptions(o, session.portSettings);
    TCommissionRound round(session);
    round.journal = journal;
    round.origin = TJournalOrigin::CommandLine;
    round.password = password;
    // With --json standard output holds one JSON line per module; the progress goes to standard
    // error.
    round.onLine = [&o](const QString& line) { PrintLine(o.json ? stderr : stdout, line); };
    round.onModuleDone = [&round, &o](int row) {
        if (o.json) WriteStandardOutput(CommissionModuleJson(round.List(), row, round.Row(row)));
        for (const TConfigDifference& d : round.Row(row).differences)
            PrintLine(stderr, QStringLiteral("  ") + DifferenceLine(d, QStringLiteral("written"),
                                                                    QStringLiteral("read")));
    };
    TRoundSetup setup;
    setup.templatePath = QDir::current().absoluteFilePath(o.in);
    setup.listPath = QDir::current().absoluteFilePath(o.list);
    setup.matchKey = o.matchKey;
    setup.verify = o.verify;
    if (!round.Prepare(setup)) {
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Error());
        return CliUsageError;
    }
    if (!round.Warning().isEmpty())
        PrintLine(stderr, QStringLiteral("kvt-nbiot-config: ") + round.Warning());
    TStopSignals stopSignals(round);
    return round.Run() == 0 ? CliSuccess : CliFailed;
}
