// Faults on the line, end to end: each kind of operation (a read, a write with login, an archive
// read, status polling) through the runner, the real port and the simulated module while the
// module stays silent, falls silent, answers with noise, bad checksums, split replies or an
// error status, or the probe is pulled out. Every run ends with its message within the read
// timeout times the repeat count, the controls come back, the next run works once the module is
// back, and Stop ends a running operation without a further frame.

#include "sim/ArchiveItems.h"
#include "sim/ConfigItems.h"
#include "sim/StatusItems.h"
#include "support/FormFixture.h"
#include "views/archives/StateDialog.h"
#include "views/config/DevicePage.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kReadTimeout = 200;
constexpr int kRepeat = 3;
// What a loaded machine (or a sanitizer build) may add to an operation's own waiting.
constexpr qint64 kSlackMs = 3000;

// The items every kind of operation needs, on one simulated module.
struct TModuleItems {
    explicit TModuleItems(sim::TModuleSimulator& simulator) {
        sim::InstallConfigItems(simulator.Model());
        archives = std::make_unique<sim::TArchiveItems>(simulator.Model());
        status = std::make_unique<sim::TStatusItems>(simulator.Model());
        for (uint8_t p : {42, 43, 44}) {
            std::vector<sim::TAccRecord> records(3);
            for (int i = 0; i < 3; ++i) {
                records[i].counter1 = 10.5 + i;
                records[i].time = {0, 0, 0, uint8_t(1 + i), 3, 24};
                records[i].order = uint16_t(9 - i);
            }
            archives->SetAccArchive(p, records);
        }
    }
    std::unique_ptr<sim::TArchiveItems> archives;
    std::unique_ptr<sim::TStatusItems> status;
};

QString StatusMessage(int status) {
    static const char* const texts[] = {"Function not available",  "Parameter not available",
                                        "Argument not available",  "Illegal access",
                                        "Data block is corrupted", "EEPROM error",
                                        "Device is busy"};
    if (status == 8) return QStringLiteral("Exchange error");
    return QStringLiteral("Exchange error: '%1'").arg(QLatin1String(texts[status - 1]));
}

const char* OperationName(int op) {
    switch (op) {
    case OpReadConfig:
        return "ReadConfig";
    case OpChangePassword:
        return "WriteWithLogin";
    case OpStatus:
        return "StatusPolling";
    default:
        return "ArchiveRead";
    }
}

class FaultInjectionTest : public FormFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        items = std::make_unique<TModuleItems>(simulator);
        TMainForm& f = Form();
        f.portSettings.readTimeout = kReadTimeout;
        f.portSettings.repeatCount = kRepeat;
    }
    void TearDown() override { simulator.SetObserver(nullptr); }

    int Op() const { return GetParam(); }
    // Requests before the operation's own retried one: identification, for the password change
    // its login, which is never repeated, and the serial number read for the record (a read of
    // the configuration reads it among its own).
    size_t Before() const {
        if (Op() == OpReadConfig) return 2;
        return Op() == OpChangePassword ? 4 : 3;
    }

    // The success text, which an archive read follows with what it read (": 3 records read").
    void ExpectSuccess() {
        const QString info = Info();
        EXPECT_TRUE(info == SuccessText() || info.startsWith(SuccessText() + QStringLiteral(": ")))
            << info.toStdString();
    }

    QString SuccessText() const {
        switch (Op()) {
        case OpReadConfig:
            return QStringLiteral("Reading complete");
        case OpChangePassword:
            return QStringLiteral("Password change completed");
        default:
            return QStringLiteral("Operation completed");
        }
    }

    // Runs the operation to its end the way the user starts it; returns the milliseconds it
    // took. The status dialog is closed after its first refresh.
    qint64 Run() {
        TMainForm& f = Form();
        refreshes = 0;
        QElapsedTimer clock;
        clock.start();
        switch (Op()) {
        case OpStatus:
            QTimer::singleShot(0, &f, [this, &f] {
                TStateDialog* dialog = f.stateDialog.data();
                ASSERT_NE(dialog, nullptr);
                QObject::connect(dialog, &TStateDialog::Refreshed, dialog, [this, dialog] {
                    ++refreshes;
                    dialog->CancelBtn->click();
                });
            });
            f.StateBtn->click();
            break;
        case OpChangePassword:
            f.newPassword = "58326147"; // the module keeps accepting the default password
            f.passwordKind = 0;
            f.RunOperation(OpChangePassword);
            break;
        case OpReadAcc:
            f.archiveSelector = 1;
            f.RunOperation(OpReadAcc);
            break;
        default:
            f.RunOperation(Op());
            break;
        }
        return clock.elapsed();
    }

    void ExpectControlsBack() {
        TMainForm& f = Form();
        EXPECT_FALSE(f.StopAction->isEnabled());
        EXPECT_TRUE(f.ReadAction->isEnabled());
        EXPECT_TRUE(f.WriteAction->isEnabled());
        EXPECT_TRUE(f.ComBtn->isEnabled());
        EXPECT_TRUE(f.StateBtn->isEnabled());
        EXPECT_TRUE(f.PasswordBtn->isEnabled());
        EXPECT_TRUE(f.devicePage->isEnabled());
        EXPECT_TRUE(f.RxTxPanel->text().isEmpty());
    }

    // The module is well again: the same operation succeeds.
    void ExpectRecovery() {
        simulator.SetObserver(nullptr);
        simulator.ClearFaults();
        Run();
        ExpectSuccess();
        EXPECT_EQ(InfoColour(), Form().palette().color(QPalette::Button));
        if (Op() == OpStatus) {
            EXPECT_EQ(refreshes, 1);
        }
        ExpectControlsBack();
    }

    QString PortError(const char* text) const {
        return QLatin1String(text) + QLatin1Char(' ') + form->portSettings.portName;
    }

    // Adds `fault` once `after` requests have been answered.
    void FaultAfter(size_t after, sim::TFault fault) {
        auto pending = std::make_shared<std::atomic<bool>>(true);
        auto seen = std::make_shared<std::atomic<size_t>>(0);
        simulator.SetObserver([this, after, fault, pending, seen](const auto&, const auto&) {
            if (++*seen == after && pending->exchange(false)) simulator.AddFault(fault);
        });
        if (after == 0) {
            pending->store(false);
            simulator.AddFault(fault);
        }
    }

    // Bound of an operation whose last `attempts` exchanges each waited the read timeout.
    static qint64 TimeoutBound(int attempts) { return attempts * (kReadTimeout + 20) + kSlackMs; }

    std::unique_ptr<TModuleItems> items;
    int refreshes = 0;
};

TEST_P(FaultInjectionTest, SilentModuleEndsWithTheWaitingTimeoutAfterEveryAttempt) {
    simulator.AddFault(sim::TFault::NoAnswer());
    const qint64 ms = Run();
    EXPECT_EQ(Info(), PortError("Timeout for waiting a reply from port"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0, 0));
    EXPECT_EQ(simulator.RequestCount(), size_t(kRepeat));
    EXPECT_GE(ms, kRepeat * kReadTimeout);
    EXPECT_LT(ms, TimeoutBound(kRepeat));
    ExpectControlsBack();
    ExpectRecovery();
}

TEST_P(FaultInjectionTest, ModuleAnsweringOnceThenSilentEndsWithTheWaitingTimeout) {
    FaultAfter(1, sim::TFault::NoAnswer());
    const qint64 ms = Run();
    EXPECT_EQ(Info(), PortError("Timeout for waiting a reply from port"));
    EXPECT_EQ(simulator.RequestCount(), size_t(1 + kRepeat));
    EXPECT_LT(ms, TimeoutBound(kRepeat));
    ExpectControlsBack();
    ExpectRecovery();
}

TEST_P(FaultInjectionTest, NoiseBeforeOrInsideEveryReplyEndsWithTheChecksumError) {
    const std::vector<sim::TFault> faults = {
        sim::TFault::Noise({0xFF, 0x13, 0x37}),
        sim::TFault::Insert(5, {0xA5}),
    };
    for (const sim::TFault& fault : faults) {
        SCOPED_TRACE(fault.kind == sim::TFault::Kind::Noise ? "before" : "inside");
        simulator.ClearRequests();
        FaultAfter(Before(), fault); // the operation's own requests
        const qint64 ms = Run();
        EXPECT_EQ(Info(), PortError("Packet checksum error from port"));
        EXPECT_EQ(simulator.RequestCount(), Before() + kRepeat);
        EXPECT_LT(ms, TimeoutBound(0));
        ExpectControlsBack();
        ExpectRecovery();
    }
}

TEST_P(FaultInjectionTest, FaultsOnAllButTheLastAttemptAreRiddenOut) {
    const std::vector<sim::TFault> faults = {
        sim::TFault::Noise({0xFF, 0x13, 0x37}, kRepeat - 1),
        sim::TFault::Insert(5, {0xA5}, kRepeat - 1),
        sim::TFault::CorruptCrc(kRepeat - 1),
        sim::TFault::NoAnswer(kRepeat - 1),
    };
    for (const sim::TFault& fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault.kind));
        simulator.ClearFaults();
        simulator.ClearRequests();
        FaultAfter(Before(), fault);
        const qint64 ms = Run();
        ExpectSuccess();
        EXPECT_LT(ms, TimeoutBound(kRepeat - 1) + 2000);
        ExpectControlsBack();
        // The faulty request was repeated, then the operation went on.
        const auto requests = simulator.Requests();
        ASSERT_GT(requests.size(), Before() + kRepeat);
        for (size_t i = 1; i < size_t(kRepeat); ++i)
            EXPECT_EQ(requests[Before() + i], requests[Before()]);
    }
}

TEST_P(FaultInjectionTest, ChecksumErrorOnEveryAttemptEndsWithItsMessage) {
    for (const sim::TFault& fault : {sim::TFault::CorruptCrc(), sim::TFault::SwapCrc()}) {
        simulator.ClearRequests();
        FaultAfter(Before(), fault);
        Run();
        EXPECT_EQ(Info(), PortError("Packet checksum error from port"));
        EXPECT_EQ(simulator.RequestCount(), Before() + kRepeat);
        ExpectControlsBack();
        ExpectRecovery();
    }
}

TEST_P(FaultInjectionTest, RepliesInBurstsAroundTheBreakTimeout) {
    // Break timeout 60 ms: bursts 5 ms apart are one reply, bursts 150 ms apart are several.
    Form().portSettings.breakTimeout = 60;
    Form().portSettings.readTimeout = 400;
    simulator.AddFault(sim::TFault::Bursts(3, 5));
    Run();
    ExpectSuccess();
    ExpectControlsBack();

    // Split from the first reply on (the identification's 8 bytes: 3 + 3 + 2), each burst alone
    // is too short; the retries meet the tails of the earlier replies.
    simulator.ClearFaults();
    simulator.ClearRequests();
    simulator.AddFault(sim::TFault::Bursts(3, 150));
    const qint64 ms = Run();
    EXPECT_EQ(Info(), PortError("Packet length error from port"));
    EXPECT_LT(ms, TimeoutBound(kRepeat));
    ExpectControlsBack();
    // The tail of the last split reply may still be on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(kRepeat * 300 + 300));
    ExpectRecovery();
}

TEST_P(FaultInjectionTest, StatusBytesOneToEightEndWithTheirMessages) {
    for (int status = 1; status <= 8; ++status) {
        SCOPED_TRACE(status);
        simulator.ClearRequests();
        FaultAfter(Before(), sim::TFault::WithStatus(uint8_t(status)));
        const qint64 ms = Run();
        const QString expected = StatusMessage(status);
        // These two statuses mark the end of the archive.
        const bool archiveEnd =
            Op() == OpReadAcc && (status == ArgumentNotAvailable || status == DataBlockCorrupted);
        if (archiveEnd)
            ExpectSuccess();
        else
            EXPECT_EQ(Info(), expected);
        EXPECT_LT(ms, TimeoutBound(0));
        // Illegal access is never repeated; every other status is.
        if (!archiveEnd) {
            EXPECT_EQ(simulator.RequestCount(), Before() + (status == 4 ? 1 : kRepeat));
        }
        ExpectControlsBack();
        ExpectRecovery();
    }
}

TEST_P(FaultInjectionTest, ProbePulledOutMidExchangeEndsWithAPortErrorAndThePortIsFreed) {
    FaultAfter(2, sim::TFault::HangUp());
    const qint64 ms = Run();
    ASSERT_TRUE(simulator.HungUp());
    const QString info = Info();
    EXPECT_TRUE(info == PortError("Timeout for waiting a reply from port") ||
                info == PortError("Error flushing port") ||
                info == PortError("Error writing to port"))
        << info.toStdString();
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0, 0));
    EXPECT_LT(ms, TimeoutBound(kRepeat));
    ExpectControlsBack();

    // The probe plugged in again: the module answers on its new line.
    sim::TModuleSimulator back;
    ASSERT_TRUE(back.IsValid());
    TModuleItems backItems(back);
    Form().portSettings.portName = QString::fromStdString(back.DevicePath());
    Run();
    ExpectSuccess();
    ExpectControlsBack();
}

TEST_P(FaultInjectionTest, StopEndsARunningOperationWithoutAFurtherFrame) {
    TMainForm& f = Form();
    f.portSettings.readTimeout = 10000;
    FaultAfter(2, sim::TFault::NoAnswer());
    size_t framesAtStop = 0;
    QElapsedTimer sinceStop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &f, [&] {
        if (simulator.RequestCount() >= 3 && !sinceStop.isValid()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // well into the wait
            framesAtStop = simulator.RequestCount();
            sinceStop.start();
            f.StopAction->trigger();
        }
    });
    poll.start(5);
    Run();
    const qint64 stopMs = sinceStop.elapsed();
    poll.stop();
    std::printf("[ stop ] %s ended %lld ms after Stop\n", OperationName(Op()),
                static_cast<long long>(stopMs));
    EXPECT_EQ(Info(), QStringLiteral("Operation aborted"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0xFF, 0));
    EXPECT_LT(stopMs, 1000); // the link polls every millisecond; this only catches a hang
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(simulator.RequestCount(), framesAtStop);
    ExpectControlsBack();
    f.portSettings.readTimeout = kReadTimeout;
    ExpectRecovery();
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultInjectionTest,
                         ::testing::Values(int(OpReadConfig), int(OpChangePassword), int(OpReadAcc),
                                           int(OpStatus)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(OperationName(info.param));
                         });

} // namespace
