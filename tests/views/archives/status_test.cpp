// The status dialog end to end: operation 3 polling the simulated module through the real port
// while the dialog is shown, its fields, the weight box and the two commands.

#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalStore.h"
#include "core/link/PacketLink.h"
#include "core/session/StatusDecode.h"
#include "sim/StatusItems.h"
#include "support/FormFixture.h"
#include "support/FrameBytes.h"
#include "views/archives/StateDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const Frame kWorkingTime = WithCrc({0x00, 0x03, 32, 0, 0, 255});
const Frame kStatus = WithCrc({0x00, 0x03, 69, 90, 0, 0});
const Frame kCountersF4 = WithCrc({0x00, 0x04, 1, 0, 0, 135});
const Frame kCountersF3 = WithCrc({0x00, 0x03, 1, 0, 0, 135});
const Frame kProgress = WithCrc({0x00, 0x03, 33, 0, 0, 1});
const Frame kBattery = WithCrc({0x00, 0x03, 33, 0, 0, 0});
const Frame kRestart = WithCrc({0x00, 0x10, 69, 240});
const Frame kTransmit = WithCrc({0x00, 0x10, 69, 255});
const Frame kSerial = WithCrc({0x00, 0x03, 18, 0, 0, 0});

QColor Base(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

const QColor kLime(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

class StatusTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        status = std::make_unique<sim::TStatusItems>(simulator.Model());
        simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
    }

    // Clicks StateBtn; onRefresh(dialog, n) runs after the n-th refresh (from 1), inside the
    // display step, and closes the dialog when it returns false. Returns the refresh count.
    int RunStatus(std::function<bool(TStateDialog&, int)> onRefresh) {
        int refreshes = 0;
        QTimer::singleShot(0, [&] {
            TStateDialog* dialog = Form().stateDialog.data();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            QObject::connect(dialog, &TStateDialog::Refreshed, dialog, [&, dialog] {
                if (!onRefresh(*dialog, ++refreshes)) dialog->CancelBtn->click();
            });
        });
        Form().StateBtn->click();
        EXPECT_TRUE(Form().stateDialog.isNull());
        return refreshes;
    }

    // The requests after identification and the serial number's one read for the record,
    // split into polls and commands.
    std::vector<Frame> AfterIdentification() const {
        const auto all = simulator.Requests();
        EXPECT_GE(all.size(), 3u);
        if (all.size() >= 3) {
            EXPECT_EQ(all[2], kSerial);
        }
        return std::vector<Frame>(all.begin() + std::min<size_t>(3, all.size()), all.end());
    }

    std::unique_ptr<sim::TStatusItems> status;
};

TEST_F(StatusTest, ShortStatusShowsWhatItReachesAndEachPollIsWhole) {
    sim::TStatusBlock block;
    block.now = {9, 7, 14, 5, 3, 24};
    block.alarm = {0, 30, 15, 5, 3, 24};
    block.flags = 1;
    Frame bytes = sim::StatusBlockBytes(block);
    bytes.resize(14);
    status->SetStatusBytes(bytes);
    status->SetWorkingTime(86400);
    status->SetBatteries({0, 500, -3, 100000, 12, 7});

    const int refreshes = RunStatus([](TStateDialog& d, int n) {
        // Closing ends the polling and undoes nothing.
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("Close"));
        if (n < 2) return true;
        EXPECT_EQ(d.CurTimeEdit->text(), "05-03-2024 14:07:09");
        EXPECT_EQ(d.AlarmEdit->text(), "05-03-2024 15:30:00");
        EXPECT_EQ(d.ActivatedEdit->text(), "true");
        EXPECT_EQ(Base(d.ActivatedEdit), kLime);
        EXPECT_EQ(d.TotalTimeEdit->text(), "86400");
        for (QLineEdit* edit :
             {d.CurStateEdit, d.CurStateDescrEdit, d.FailStateEdit, d.FailStateDescrEdit, d.CSQEdit,
              d.CGATTEdit, d.SuccessCountEdit, d.FailCountEdit})
            EXPECT_EQ(edit->text(), "???") << edit->objectName().toStdString();
        EXPECT_EQ(d.CurStateDescrEdit->toolTip(), "");
        EXPECT_EQ(d.SuccessCountEdit->toolTip(), "");
        // Battery 1 without a maximum, battery 2 with a little charge left.
        EXPECT_EQ(d.Battery1Edit->text(), "0");
        EXPECT_EQ(Base(d.Battery1Edit), kRed);
        EXPECT_EQ(d.Battery1HourEdit->text(), "-3");
        EXPECT_EQ(d.Battery2Edit->text(), "1");
        EXPECT_EQ(Base(d.Battery2Edit), kRed);
        EXPECT_EQ(d.Battery2MaxEdit->text(), "100000");
        EXPECT_EQ(d.Counter1Edit->text(), "0.000");
        EXPECT_FALSE(d.PointerEdit->isVisible());
        EXPECT_EQ(d.PointerEdit->text(), "000-000");
        return false;
    });
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(Info(), "Operation completed");
    // Closing during the second poll's display lets that poll end; no further poll starts.
    const std::vector<Frame> poll = {kWorkingTime, kStatus, kCountersF4, kProgress, kBattery};
    const auto requests = AfterIdentification();
    ASSERT_EQ(requests.size(), 10u);
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i], poll[i % 5]) << i;
}

TEST_F(StatusTest, FullStatusWithStateWithoutTextAndHints) {
    sim::TStatusBlock block;
    block.flags = 0;
    block.state = 0x1E;
    block.failState = 0x08;
    block.csq = 23;
    block.cgatt = 1;
    block.successCount = 12;
    block.failCount = -1;
    block.successTime = {1, 2, 3, 4, 5, 24};
    block.failTime = {6, 7, 8, 9, 10, 24};
    status->SetStatus(block);
    status->SetBatteries({100, 150, 0, 100, 10, 0});

    RunStatus([](TStateDialog& d, int) {
        EXPECT_EQ(d.ActivatedEdit->text(), "false");
        EXPECT_EQ(Base(d.ActivatedEdit), kRed);
        EXPECT_EQ(d.CurStateEdit->text(), "1E");
        EXPECT_EQ(d.CurStateDescrEdit->text(), "???");
        EXPECT_EQ(d.FailStateEdit->text(), "08");
        EXPECT_EQ(d.FailStateDescrEdit->toolTip(), d.FailStateDescrEdit->text());
        EXPECT_TRUE(d.FailStateDescrEdit->text().endsWith("hecking connection with the modem"));
        EXPECT_EQ(d.CSQEdit->text(), "23");
        EXPECT_EQ(d.CGATTEdit->text(), "1");
        EXPECT_EQ(d.SuccessCountEdit->text(), "12");
        EXPECT_EQ(d.SuccessCountEdit->toolTip(), "04-05-2024 03:02:01");
        EXPECT_EQ(d.FailCountEdit->text(), "-1");
        EXPECT_EQ(d.FailCountEdit->toolTip(), "09-10-2024 08:07:06");
        EXPECT_EQ(d.Battery1Edit->text(), "100");
        EXPECT_EQ(Base(d.Battery1Edit), kLime);
        EXPECT_EQ(d.Battery2Edit->text(), "10");
        EXPECT_EQ(Base(d.Battery2Edit), QColor(0xFF, 0xFF, 0x00));
        return false;
    });
    EXPECT_EQ(Info(), "Operation completed");
}

TEST_F(StatusTest, UntickingWeightSwitchesTheNextPollToWholePulses) {
    sim::TCounterValues counters;
    counters.counter1 = 12.5;
    counters.pulses1 = 125;
    counters.pulses2 = 7;
    counters.pulseDifference = 118;
    status->SetCounters(counters);

    RunStatus([](TStateDialog& d, int n) {
        if (n == 1) {
            EXPECT_EQ(d.Counter1Edit->text(), "12.500");
            d.cbWithWeight->setChecked(false);
            return true;
        }
        EXPECT_EQ(d.Counter1Edit->text(), "125");
        EXPECT_EQ(d.Counter2Edit->text(), "7");
        EXPECT_EQ(d.DifferenceEdit->text(), "118");
        return false;
    });
    const auto requests = AfterIdentification();
    ASSERT_EQ(requests.size(), 10u);
    EXPECT_EQ(requests[2], kCountersF4);
    EXPECT_EQ(requests[7], kCountersF3);
}

TEST_F(StatusTest, TwoRestartClicksBeforeTheNextTurnSendOneRestart) {
    RunStatus([](TStateDialog& d, int n) {
        if (n == 1) {
            d.ResetBtn->click();
            d.ResetBtn->click();
            return true;
        }
        return false;
    });
    EXPECT_EQ(status->RestartCount(), 1);
    EXPECT_EQ(Info(), "Operation completed");
    const auto requests = AfterIdentification();
    // Poll, login, restart, logout, poll.
    ASSERT_EQ(requests.size(), 5u + 3u + 5u);
    EXPECT_EQ(requests[5][1], 31);
    EXPECT_EQ(requests[5][3], 0); // main password
    EXPECT_EQ(requests[6], kRestart);
    EXPECT_EQ(requests[7], WithCrc({0x00, 32, 0x00, 0x00}));
    EXPECT_EQ(requests[8], kWorkingTime);
}

// A restart or transmission changes what the module does: each one the module took is a record
// of its own, named for the command, beside the status view's record; one it did not take is not.
TEST_F(StatusTest, EachCommandTheModuleTookIsRecorded) {
    const QString journalPath = dir.filePath(QStringLiteral("journal.sqlite"));
    options.journal = journalPath;
    simulator.Model().SetMainPassword("11111111");
    ModalAnswerer cancel([](QWidget* d) { static_cast<QDialog*>(d)->done(2); });
    RunStatus([](TStateDialog& d, int n) {
        if (n == 1) d.SendBtn->click();  // the default alternative password: taken
        if (n == 2) d.ResetBtn->click(); // the main one's prompt cancelled: not taken
        return n < 3;
    });
    EXPECT_EQ(status->TransmitCount(), 1);
    EXPECT_EQ(status->RestartCount(), 0);
    form.reset(); // the journal's writer finishes

    TJournalStore store;
    const TJournalLocationParse parse = ParseJournalLocation(journalPath);
    ASSERT_TRUE(parse.ok) << parse.error.toStdString();
    ASSERT_TRUE(store.OpenForReading(parse.location)) << store.Error().toStdString();
    const auto records = store.Find(TJournalFilter());
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2);
    // Newest first by their start: the transmission taken while the status view ran, then the
    // view's own record.
    const TJournalRecord& transmit = records->at(0);
    const TJournalRecord& view = records->at(1);
    EXPECT_EQ(ShownOperationName(view), QStringLiteral("Device status"));
    EXPECT_EQ(ShownOperationName(transmit), QStringLiteral("Transmit"));
    EXPECT_EQ(transmit.resultCode, 0);
    EXPECT_EQ(transmit.serialNumber, QStringLiteral("10000001"));
    EXPECT_GE(transmit.startedMs, view.startedMs);
    EXPECT_LE(transmit.endedMs, view.endedMs);
}

TEST_F(StatusTest, TransmitTriesTheAlternativePasswordAndACancelledPromptKeepsPolling) {
    simulator.Model().SetMainPassword("11111111");
    ModalAnswerer cancel([](QWidget* d) { static_cast<QDialog*>(d)->done(2); });
    QStringList taken;
    RunStatus([&taken](TStateDialog& d, int n) {
        taken << d.CommandTakenLabel->text();
        if (n == 1) d.SendBtn->click();  // default alternative password works
        if (n == 2) d.ResetBtn->click(); // needs the main one: prompt, cancelled
        return n < 3;
    });
    // The dialog says when the module took the transmission; the restart it never got.
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(taken[0], QString());
    EXPECT_TRUE(taken[1].startsWith(QStringLiteral("The module took the transmission at ")))
        << taken[1].toStdString();
    EXPECT_EQ(taken[2], taken[1]);
    EXPECT_EQ(Info(), "Operation completed");
    EXPECT_EQ(status->TransmitCount(), 1);
    EXPECT_EQ(status->RestartCount(), 0);
    EXPECT_EQ(cancel.Count(), 1);
    const auto requests = AfterIdentification();
    int transmits = 0, restarts = 0;
    for (const Frame& f : requests) {
        transmits += f == kTransmit;
        restarts += f == kRestart;
    }
    EXPECT_EQ(transmits, 1);
    EXPECT_EQ(restarts, 0);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), kBattery);
}

TEST_F(StatusTest, FailedPollEndsTheOperationAndTheDialogGoes) {
    simulator.Model().RemoveItem(33, 0, 0, 0);
    EXPECT_EQ(RunStatus([](TStateDialog&, int) { return true; }), 0);
    EXPECT_EQ(Info(), "Exchange error: 'Parameter not available'");
    // A battery reply one byte short of its block ends the poll with a length error.
    simulator.Model().SetItem(33, 0, 0, 0, Frame(kBatteryBlockSize - 1, 0));
    // Taken as whole, the reply would let the polls go on: the dialog ends them after a few.
    EXPECT_EQ(RunStatus([](TStateDialog&, int n) { return n < 3; }), 0);
    EXPECT_TRUE(Info().startsWith("Packet length error from port")) << Info().toStdString();
}

} // namespace
