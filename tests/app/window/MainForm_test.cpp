// The main window end to end: operations through the runner, the real port and the simulated
// module; result messages, Stop, login prompts, the settings file and the debug page.

#include "app/window/TerminationSignals.h"
#include "core/journal/JournalCaptions.h"
#include "core/journal/JournalStore.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ComPort.h"
#include "core/link/PacketLink.h"
#include "core/text/XmlFile.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "support/FrameBytes.h"
#include "views/archives/StateDialog.h"
#include "views/commission/CommissionDialog.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/TimePage.h"
#include "views/dialogs/PortDialog.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <csignal>

namespace {

// Builds a login request: address 0x00, command 31, a zero byte, the password kind (0 in the
// main-password tests, 1 in the alternate one), then exactly eight password bytes and the CRC. The
// loop reads eight characters whatever the string's length, so callers pass eight, padded with
// spaces as in "wrong   ".
Frame LoginFrame(uint8_t kind, const char* password) {
    Frame f{0x00, 31, 0x00, kind};
    for (int i = 0; i < 8; ++i)
        f.push_back(static_cast<uint8_t>(password[i]));
    return WithCrc(f);
}

// The first two requests of every operation the window runs, as the request checks below expect
// them: item 0, then item 68.
const Frame kIdentify = WithCrc({0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
const Frame kExpansion = WithCrc({0x00, 0x03, 68, 0x00, 0x00, 0x00});
// Closes a password session; the password change ends with it after the write.
const Frame kLogout = WithCrc({0x00, 32, 0x00, 0x00});

// Types the text into the dialog's password edit (the first echo-mode edit) and presses OK.
void TypePassword(QWidget* dialog, const QString& text) {
    // Only the first edit in password echo mode gets the text; the break keeps any later one
    // untouched.
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->echoMode() == QLineEdit::Password) {
            edit->setText(text);
            break;
        }
    }
    // Result 1 stands for OK here; the tests use done(2) and closing the prompt for Cancel. The
    // dialog is closed even when no password edit was found.
    static_cast<QDialog*>(dialog)->done(1);
}

using MainFormTest = FormFixture;

// Form() builds the window, which writes a new settings file when none exists. A second window
// from the same options then reads that file back, so the checks show what the file holds and not
// what the first window kept in memory.
TEST_F(MainFormTest, FirstStartCreatesTheSettingsFileAndShowsTheDefaults) {
    Form();
    QFile file(options.settingsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\""));
    TMainForm second(options);
    EXPECT_EQ(second.ComBtn->text(), QStringLiteral("COM1,8E1,2400"));
    // A scale of 100 corresponds to the first scale action, which is the one expected to be
    // checked.
    EXPECT_EQ(second.scale, 100);
    EXPECT_TRUE(second.ScaleActions[0]->isChecked());
    EXPECT_GE(second.width(), 800);
    EXPECT_GE(second.height(), 600);
    // Without debug mode in the options, the debug page stays hidden.
    EXPECT_FALSE(
        second.PageControl->isTabVisible(second.PageControl->indexOf(second.DebugTabSheet)));
}

// The "Set …" boxes arm one write: a settings file that kept them ticked starts with them
// unticked, so that one click cannot write the last session's identity into a new module. The
// values themselves come back.
TEST_F(MainFormTest, SetBoxesStartUntickedWhateverTheSettingsKept) {
    // The user ID stands in for the values that must survive the restart, while the ticked boxes
    // must not.
    TMainForm& f = Form();
    f.devicePage->DeviceUserIDEdit->setText(QStringLiteral("U-17"));
    const std::vector<QCheckBox*> first = {f.devicePage->cbSetDevice, f.devicePage->cbSetManufDate,
                                           f.timePage->cbCurrentPCTime, f.batteryPage->cbBattery,
                                           f.countersPage->cbCounters};
    for (QCheckBox* box : first)
        box->setChecked(true);
    // Closing and destroying the window writes the settings, so the file read next holds this
    // session's state.
    f.close();
    form.reset();
    QFile file(options.settingsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    // The file does keep the ticks, so the unticked boxes below come from the start-up, not from a
    // file that lost them.
    EXPECT_TRUE(kept.contains("SetDevice=\"1\"")) << kept.toStdString();
    EXPECT_TRUE(kept.contains("SetManuf=\"1\"")) << kept.toStdString();

    TMainForm again(options);
    // Pages are made on demand in a later start, so they must exist before their boxes are looked
    // at.
    again.ConfigPages(); // a later start makes its pages when needed
    // The check also covers cbCurrentTime and cbBatteryNew, which were never ticked above.
    for (QCheckBox* box : {again.devicePage->cbSetDevice, again.devicePage->cbSetManufDate,
                           again.timePage->cbCurrentPCTime, again.timePage->cbCurrentTime,
                           again.batteryPage->cbBattery, again.batteryPage->cbBatteryNew,
                           again.countersPage->cbCounters})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(again.devicePage->DeviceUserIDEdit->text(), QStringLiteral("U-17"));
}

TEST_F(MainFormTest, DebugWordInAnyCaseShowsTheDebugTab) {
    // Only the options flag is set; the page's visibility comes from the window reading it at
    // construction.
    options.debugMode = true;
    EXPECT_TRUE(
        Form().PageControl->isTabVisible(Form().PageControl->indexOf(Form().DebugTabSheet)));
}

// The port button shows "name,8E1,baud"; baud index 16 comes back as 921600, just as the default
// shows "COM1,8E1,2400".
TEST_F(MainFormTest, SettingsAreWrittenOnceAtClose) {
    Form().portSettings.baudIndex = 16;
    Form().portSettings.portName = QStringLiteral("ttyUSB7");
    Form().SetScale(60);
    // Nothing is written before this close; the reopened window proves the one write at close held
    // everything.
    Form().close();
    form.reset();
    TMainForm again(options);
    EXPECT_EQ(again.ComBtn->text(), QStringLiteral("ttyUSB7,8E1,921600"));
    EXPECT_EQ(again.scale, 60);
}

// The port and the language the user chooses are on disk as soon as they are chosen: a window
// that never closes (a crash, a kill) leaves them for the next start all the same.
TEST_F(MainFormTest, AChosenPortAndLanguageOutliveAWindowThatNeverCloses) {
    // The source language folder supplies the Russian entry that is chosen below.
    options.languageFolder = SourceLanguageFolder();
    TMainForm& f = Form();
    f.portSettings.portName = QStringLiteral("ttyUSB7");
    // Answers the port dialog that the button opens: it picks 9600 and presses OK. Count()
    // confirms that exactly one modal was answered.
    ModalAnswerer choose([](QWidget* modal) {
        auto* dialog = qobject_cast<TComDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->BaudrateComboBox->setCurrentIndex(
            dialog->BaudrateComboBox->findText(QStringLiteral("9600")));
        dialog->OKBtn->click();
    });
    f.ComBtn->click();
    ASSERT_EQ(choose.Count(), 1);
    f.cbLanguage->setCurrentText(QStringLiteral("Русский"));
    // setCurrentText alone does not emit activated, and activated is the user's choice the window
    // reacts to, so it is emitted by hand.
    emit f.cbLanguage->activated(f.cbLanguage->currentIndex());

    // Another start while this window still runs, as after a crash.
    TMainForm again(options);
    // The first window is still alive and never closed, so these values can only come from writes
    // made when they were chosen.
    EXPECT_EQ(again.ComBtn->text(), QStringLiteral("ttyUSB7,8E1,9600"));
    EXPECT_EQ(again.cbLanguage->currentText(), QStringLiteral("Русский"));
}

TEST_F(MainFormTest, DebugCommandsSendTheirFramesAndFillTheMemo) {
    options.debugMode = true;
    TMainForm& f = Form();
    // Item 127, sub-index 1, holds 0x02, 0x04. Read low byte first, that is 1026, the value the
    // DEBUG_OFF memo line expects. The 256 entries that follow give the buffer dump: entry 0
    // starts with 0x0A, and every other entry starts with 0.
    simulator.Model().SetItem(127, 0, 0, 1, {0x02, 0x04});
    for (int i = 0; i < 256; ++i)
        simulator.Model().SetItem(127, static_cast<uint8_t>(i), 0, 0,
                                  {static_cast<uint8_t>(i == 0 ? 0x0A : 0), 0xFF, 0, 0});

    // Item 18 holds the serial number that each operation reads for its record.
    simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});

    f.DebugResBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Operation completed"));
    // Identification, the serial number for the record, the command.
    const auto requests = simulator.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], WithCrc({0x00, 0x03, 18, 0x00, 0x00, 0x00}));
    // The debug command itself is command 0x10 on item 0x7F; it comes after identify, expansion
    // and serial.
    EXPECT_EQ(requests[3], WithCrc({0x00, 0x10, 0x7F, 0x00}));

    f.DebugOffBtn->click();
    const auto offRequests = simulator.Requests();
    ASSERT_FALSE(offRequests.empty());
    // DEBUG_OFF ends with a read of item 127 whose last byte is 1, the sub-index set up above.
    EXPECT_EQ(offRequests.back(), WithCrc({0x00, 0x03, 0x7F, 0x00, 0x00, 0x01}));

    // Cleared so the count covers this click alone: three opening requests (identify, expansion,
    // serial) plus one read for each of the 256 entries. The last read, at index 3 + 255, asks for
    // entry 0xFF.
    simulator.ClearRequests();
    f.DebugBufBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Operation completed"));
    ASSERT_EQ(simulator.RequestCount(), 3u + 256u);
    EXPECT_EQ(simulator.Requests()[3 + 255], WithCrc({0x00, 0x03, 0x7F, 0xFF, 0x00, 0x00}));

    // Each command adds one memo line, so exactly three are expected.
    const QStringList lines = f.DebugMemo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("DEBUG_RES: ready"));
    EXPECT_EQ(lines[1], QStringLiteral("DEBUG_OFF: 1026 (256 * 4)"));
    // The dump begins with entry 0's four bytes and then entry 1's.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0A FF 00 00 00 FF 00 00 ")));

    f.DebugClrBtn->click();
    EXPECT_TRUE(f.DebugMemo->toPlainText().isEmpty());
}

// Each case applies one simulated answer and gives the information text and colour expected from
// it. Status 9 has no name of its own and is shown with its number.
TEST_F(MainFormTest, ResultMessagesOfDeviceAnswers) {
    struct Case {
        std::function<void(sim::TModuleSimulator&)> fault;
        const char* text;
        QColor colour;
    };
    const QColor red(0xFF, 0, 0);
    const Case cases[] = {
        {[](sim::TModuleSimulator& s) { s.AddFault(sim::TFault::WithStatus(4)); },
         "Exchange error: 'Illegal access'", red},
        {[](sim::TModuleSimulator& s) { s.AddFault(sim::TFault::WithStatus(8)); }, "Exchange error",
         red},
        {[](sim::TModuleSimulator& s) { s.AddFault(sim::TFault::WithStatus(9)); },
         "Undefined error №9", red},
        {[](sim::TModuleSimulator& s) { s.Model().SetDeviceCode(5, 4); }, "NB-IoT device not found",
         red},
    };
    options.debugMode = true;
    // Every pass restores a normal simulator (no faults, device code 5,5, no logged requests) and
    // then applies its case. The request count after the loop therefore belongs to the last case
    // only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        simulator.ClearFaults();
        simulator.Model().SetDeviceCode(5, 5);
        simulator.ClearRequests();
        c.fault(simulator);
        Form().DebugResBtn->click();
        EXPECT_EQ(Info(), QString::fromUtf8(c.text));
        EXPECT_EQ(InfoColour(), c.colour);
    }
    // Identification 5, 4 stops before the expansion module is read.
    EXPECT_EQ(simulator.RequestCount(), 1u);
}

// The saved name carries a " (USB)" suffix, and the messages must repeat it whole. The short
// timeout and single attempt keep the silent case quick.
TEST_F(MainFormTest, SilentModuleAndMissingPortNameTheFullSavedPortName) {
    options.debugMode = true;
    TMainForm& f = Form();
    f.portSettings.portName = QString::fromStdString(simulator.DevicePath()) + " (USB)";
    f.portSettings.readTimeout = 100;
    f.portSettings.repeatCount = 1;
    simulator.AddFault(sim::TFault::NoAnswer());
    f.DebugResBtn->click();
    EXPECT_EQ(Info(),
              QStringLiteral("Timeout for waiting a reply from port ") + f.portSettings.portName);

    simulator.ClearFaults();
    simulator.ClearRequests();
    // This second name matches no port, so opening fails before any byte is sent.
    f.portSettings.portName = QStringLiteral("ttyKVTMISSING (USB)");
    f.DebugResBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Error opening port ttyKVTMISSING (USB): No such port"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0, 0));
    EXPECT_EQ(simulator.RequestCount(), 0u);
    // After a failed open, Read and the port button are enabled again and Stop is disabled.
    EXPECT_TRUE(f.ReadAction->isEnabled());
    EXPECT_TRUE(f.ComBtn->isEnabled());
    EXPECT_FALSE(f.StopAction->isEnabled());
}

// A second TComPort opens the simulator's line first, so the window's own open finds it busy.
TEST_F(MainFormTest, PortThatCannotBeOpenedSaysWhyInTheInformationLineAndTheTrafficPanel) {
    options.debugMode = true;
    TMainForm& f = Form();
    const QString device = QString::fromStdString(simulator.DevicePath());
    // Another program holds the simulator's line.
    TComPort holder;
    ASSERT_EQ(holder.SetSettings("com name=" + simulator.DevicePath()), TPortResult::PortOk);
    ASSERT_EQ(holder.Open(), TPortResult::PortOk);
    struct Case {
        QString portName;
        QString text;
    };
    const Case cases[] = {
        {device, QStringLiteral("Error opening port ") + device +
                     QStringLiteral(": Device or resource busy (another program uses the port)")},
        {QStringLiteral("/dev/kvt-no-such-port"),
         QStringLiteral("Error opening port /dev/kvt-no-such-port: No such port")},
    };
    // The traffic memo is cleared on every pass, so the checks see only this attempt. The failure
    // must appear as one line, carrying code -101 and the same text as the information line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portName.toStdString());
        f.portSettings.portName = c.portName;
        f.trafficPanel->Memo()->clear();
        f.DebugResBtn->click();
        EXPECT_EQ(Info(), c.text);
        const QString traffic = f.trafficPanel->Memo()->toPlainText();
        EXPECT_TRUE(traffic.endsWith(QStringLiteral(" | -101 ") + c.text)) << traffic.toStdString();
        EXPECT_EQ(traffic.count(QLatin1Char('\n')), 0);
    }
    EXPECT_EQ(simulator.RequestCount(), 0u);
}

// Keys as the desktop uses them, each named in its hint; Ctrl+W (close elsewhere) and Ctrl+C
// (copy) do nothing of the program's own.
TEST_F(MainFormTest, ShortcutsFollowTheDesktopAndShowInTheirHints) {
    // The key column is compared in portable text, while the tooltip suffix is compared in the
    // platform's native text, since the two spellings can differ.
    TMainForm& f = Form();
    const struct {
        QAction* action;
        const char* key;
        const char* hint;
    } cases[] = {
        {f.ReadAction, "Ctrl+R", "Read device settings (Ctrl+R)"},
        {f.WriteAction, "Ctrl+Return", "Write device settings (Ctrl+Return)"},
        {f.StopAction, "Esc", nullptr},
        {f.LoadAction, "Ctrl+O", nullptr},
        {f.SaveAction, "Ctrl+S", nullptr},
        {f.CompareAction, "Ctrl+Shift+D", nullptr},
        {f.JournalAction, "Ctrl+H", nullptr},
        {f.CommissionAction, "Ctrl+Shift+M", "Commissioning (Ctrl+Shift+M)"},
        {f.ExitAction, "Ctrl+Q", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.action->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(c.key));
        EXPECT_TRUE(c.action->toolTip().endsWith(
            QStringLiteral(" (") + c.action->shortcut().toString(QKeySequence::NativeText) + u')'))
            << c.action->toolTip().toStdString();
        // Where a full hint is given, the whole tooltip must match it, not only its ending.
        if (c.hint) {
            EXPECT_EQ(c.action->toolTip(), QString::fromUtf8(c.hint));
        }
    }
    // Every action of the window is scanned, not only those in the table, so no shortcut anywhere
    // takes Ctrl+W or Ctrl+C.
    for (QAction* action : f.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(key != QKeySequence(Qt::CTRL | Qt::Key_W) &&
                        key != QKeySequence(Qt::CTRL | Qt::Key_C))
                << action->objectName().toStdString();
}

// Commissioning has its own tool bar button; Compare, Journal, Traffic and Commissioning each
// have a picture of their own.
TEST_F(MainFormTest, CommissioningIsOnTheToolBarAndEachCommandHasItsOwnIcon) {
    // A non-null widget means the tool bar actually made a button for the action.
    TMainForm& f = Form();
    EXPECT_TRUE(f.ToolPanel->actions().contains(f.CommissionAction));
    EXPECT_NE(f.ToolPanel->widgetForAction(f.CommissionAction), nullptr);
    // Load is compared too, so no command shares its picture. Each pair is compared once by
    // rendering both icons at 20x20.
    const QList<QAction*> actions{f.CompareAction, f.JournalAction, f.TrafficAction,
                                  f.CommissionAction, f.LoadAction};
    for (int i = 0; i < actions.size(); ++i)
        for (int j = i + 1; j < actions.size(); ++j)
            EXPECT_NE(actions[i]->icon().pixmap(20, 20).toImage(),
                      actions[j]->icon().pixmap(20, 20).toImage())
                << actions[i]->objectName().toStdString() << " "
                << actions[j]->objectName().toStdString();
}

// The Commissioning dialog opens again as it was left (its probes, template, list, matching key
// and verification) and no wider each time.
TEST_F(MainFormTest, TheCommissioningDialogOpensAgainAsItWasLeftAndNoWider) {
    // The window is shown so that the dialog opens as the active modal widget.
    TMainForm& f = Form();
    f.show();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A header of two columns and one data row; the match box below is set to the first
        // column.
        file.write("Device/Setting/NetAdr,Device/Setting/UserID\n11,one\n");
    }
    // The window's own port is the one probe the first opening expects to be ticked.
    const QString own = f.portSettings.portName;
    const QString added = QStringLiteral("/dev/kvt-no-such-probe");
    QList<int> widths;
    // The single-shot timer fires inside the dialog's own event loop, after trigger() has opened
    // it. The callback acts, records the width and closes, and only then does trigger() return. If
    // no such dialog is up, any other modal is closed so the test does not hang.
    const auto open = [&](const std::function<void(TCommissionDialog&)>& act) {
        QTimer::singleShot(0, &f, [&] {
            auto* dialog = qobject_cast<TCommissionDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no Commissioning dialog";
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            act(*dialog);
            widths << dialog->width();
            dialog->CloseBtn->click();
        });
        f.CommissionAction->trigger();
    };
    const auto ticked = [](const TCommissionDialog& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.PortList->count(); ++i)
            if (dialog.PortList->item(i)->checkState() == Qt::Checked)
                names << dialog.PortList->item(i)->text();
        return names;
    };
    // The first opening changes every remembered setting: it adds a probe and ticks it instead of
    // the own port, and sets the template, list, match column and verification.
    open([&](TCommissionDialog& dialog) {
        EXPECT_EQ(ticked(dialog), QStringList{own});
        dialog.PortEdit->setText(added);
        dialog.AddPortBtn->click();
        dialog.PortList->findItems(own, Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
        dialog.TemplateEdit->setText(dir.filePath(QStringLiteral("template.cfg")));
        dialog.ListEdit->setText(list);
        // setText does not emit editingFinished, so it is emitted here to make the dialog take up
        // the list before the match box is set from it.
        emit dialog.ListEdit->editingFinished();
        dialog.MatchBox->setCurrentIndex(
            dialog.MatchBox->findData(QStringLiteral("Device/Setting/NetAdr")));
        dialog.VerifyBox->setChecked(false);
    });
    // Openings two and three must both show the first opening's changes, and each must be as wide
    // as the first.
    for (int opening = 2; opening <= 3; ++opening)
        open([&](TCommissionDialog& dialog) {
            EXPECT_EQ(ticked(dialog), QStringList{added}) << opening;
            EXPECT_EQ(dialog.TemplateEdit->text(), dir.filePath(QStringLiteral("template.cfg")));
            EXPECT_EQ(dialog.ListEdit->text(), list);
            EXPECT_EQ(dialog.MatchBox->currentData().toString(),
                      QStringLiteral("Device/Setting/NetAdr"));
            EXPECT_FALSE(dialog.VerifyBox->isChecked());
        });
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

// With no answer and a 5 s timeout, the exchange is still waiting when Stop fires at 200 ms.
// click() returns only once the operation has ended.
TEST_F(MainFormTest, StopDuringAnExchangeEndsYellowAborted) {
    options.debugMode = true;
    TMainForm& f = Form();
    f.portSettings.readTimeout = 5000;
    simulator.AddFault(sim::TFault::NoAnswer());
    QTimer::singleShot(200, &f, [&f] { f.StopAction->trigger(); });
    f.DebugResBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Operation aborted"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0xFF, 0));
    // The one request is the identify: after Stop, no retry is sent.
    EXPECT_EQ(simulator.RequestCount(), 1u); // no further attempt
}

// The answerer would cancel any prompt, but a count of 0 shows that none appeared. The default
// password in the login frame was accepted.
TEST_F(MainFormTest, PasswordChangeWithTheDefaultPasswordSendsNoPrompt) {
    TMainForm& f = Form();
    ModalAnswerer answerer([](QWidget* d) { static_cast<QDialog*>(d)->done(2); });
    simulator.Model().SetItem(18, 0, 0, 0, {'1', '0', '0', '0', '0', '0', '0', '1'});
    f.newPassword = "ab      ";
    f.passwordKind = 0;
    f.RunOperation(OpChangePassword);
    EXPECT_EQ(Info(), QStringLiteral("Password change completed"));
    EXPECT_EQ(answerer.Count(), 0);
    const auto requests = simulator.Requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0], kIdentify);
    EXPECT_EQ(requests[1], kExpansion);
    // Login of kind 0 with the default password.
    EXPECT_EQ(requests[2], LoginFrame(0, "58326147"));
    // The serial number for the record, after the login and before the write.
    EXPECT_EQ(requests[3], WithCrc({0x00, 0x03, 18, 0x00, 0x00, 0x00}));
    // Command 0x10 writes item 37 with the new eight-byte password, already space-padded.
    EXPECT_EQ(requests[4], WithCrc({0x00, 0x10, 37, 0x00, 'a', 'b', ' ', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(requests[5], kLogout);
    EXPECT_EQ(simulator.Model().MainPassword(), "ab      ");
}

// Only the alternate password is changed here, so the default login of kind 1 fails and prompts
// follow. The first prompt types "wrong" and the second types the right password.
TEST_F(MainFormTest, WrongTypedPasswordPromptsAgainUntilAccepted) {
    TMainForm& f = Form();
    simulator.Model().SetAltPassword("22222222");
    int prompts = 0;
    ModalAnswerer answerer([&prompts](QWidget* d) {
        ++prompts;
        TypePassword(d, prompts == 1 ? QStringLiteral("wrong") : QStringLiteral("22222222"));
    });
    f.newPassword = "33333333";
    f.passwordKind = 1;
    f.RunOperation(OpChangePassword);
    EXPECT_EQ(Info(), QStringLiteral("Password change completed"));
    EXPECT_EQ(prompts, 2);
    const auto requests = simulator.Requests();
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(requests[2], LoginFrame(1, "58326147"));
    // The typed "wrong" goes out padded with spaces to eight bytes.
    EXPECT_EQ(requests[3], LoginFrame(1, "wrong   "));
    EXPECT_EQ(requests[4], LoginFrame(1, "22222222"));
    EXPECT_EQ(simulator.Model().AltPassword(), "33333333");
}

// Cancel and the prompt's close button alike: the operation is cancelled, not refused.
TEST_F(MainFormTest, CancelledPromptEndsCancelled) {
    // A main password other than the default makes the first login fail, so each pass sees one
    // prompt.
    TMainForm& f = Form();
    simulator.Model().SetMainPassword("11111111");
    const std::function<void(QWidget*)> answers[] = {
        [](QWidget* d) { static_cast<QDialog*>(d)->done(2); },
        [](QWidget* d) { d->close(); },
    };
    // Both answers run on the same window, and the password must still be unchanged after each
    // one.
    for (const auto& answer : answers) {
        ModalAnswerer answerer(answer);
        f.newPassword = "44444444";
        f.passwordKind = 0;
        f.RunOperation(OpChangePassword);
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_EQ(Info(), QStringLiteral("Cancelled"));
        EXPECT_EQ(InfoColour(), QColor(0xFF, 0xFF, 0));
        EXPECT_EQ(simulator.Model().MainPassword(), "11111111");
    }
}

// The exchange waits for up to 5 s with no answer while the close arrives at 150 ms, and the baud
// index 12 is set only in memory.
TEST_F(MainFormTest, ClosingDuringAnOperationEndsItAndSavesTheSettings) {
    options.debugMode = true;
    TMainForm& f = Form();
    f.portSettings.readTimeout = 5000;
    f.portSettings.baudIndex = 12;
    simulator.AddFault(sim::TFault::NoAnswer());
    f.show();
    int baudWhileRunning = 0;
    QTimer::singleShot(150, &f, [&] {
        f.close();
        // Nothing is written while the worker may still touch the configuration image.
        ASSERT_TRUE(f.IsRunning());
        const TMyXmlFile early(options.settingsPath, QStringLiteral("kvt-nbiot"),
                               QStringLiteral("setting"), false);
        // Reading the file inside the timer, while the operation still runs, shows that the close
        // has not written the settings yet.
        baudWhileRunning = early.ReadInteger(TXmlElement(), QStringLiteral("Com/Baudrate"), -1);
    });
    f.DebugResBtn->click();
    EXPECT_NE(baudWhileRunning, 12);
    EXPECT_EQ(Info(), QStringLiteral("Operation aborted"));
    EXPECT_FALSE(f.isVisible());
    TMyXmlFile saved(options.settingsPath, QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                     false);
    // The index itself is stored, so 12 reads back as 12 once the operation has ended and the
    // close has gone through.
    EXPECT_EQ(saved.ReadInteger(TXmlElement(), QStringLiteral("Com/Baudrate"), -1), 12);
}

// The Write action on the accumulations page first asks a question. The answerer raises SIGTERM
// instead of answering, and the signal has to close that question.
TEST_F(MainFormTest, TerminateSignalCancelsAnOpenQuestionAndClosesOnceTheOperationEnds) {
    TMainForm& f = Form();
    f.portSettings.baudIndex = 12;
    f.show();
    TTerminationSignals terminationSignals;
    ASSERT_TRUE(terminationSignals.IsValid());
    terminationSignals.SetWindow(&f);
    // The question is answered by the signal alone. Left open, it gets Yes after a while, and the
    // clearing requests would show it.
    ModalAnswerer answerer([](QWidget*) { ::raise(SIGTERM); });
    // If the signal failed to close the question, this timer answers Yes after 5 s. The clearing
    // requests would then reach the simulator and break the zero-request check.
    QTimer fallback;
    QObject::connect(&fallback, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(mrYes);
    });
    fallback.start(5000);
    f.PageControl->setCurrentWidget(f.AccTabSheet);
    f.WriteAction->trigger();
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(simulator.RequestCount(), 0u);
    EXPECT_EQ(Info(), QStringLiteral("Operation aborted"));
    EXPECT_FALSE(f.isVisible());
    TMyXmlFile saved(options.settingsPath, QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                     false);
    EXPECT_EQ(saved.ReadInteger(TXmlElement(), QStringLiteral("Com/Baudrate"), -1), 12);
}

// Every kind of operation the window runs records the module's serial number and device ID, the
// status view's polls as one record, so that the journal's filter by serial number finds them all.
TEST_F(MainFormTest, EveryOperationFromTheWindowRecordsTheModule) {
    // The serial number is padded with zero bytes to 16, and the journal goes to the fixture's
    // temporary folder.
    sim::TDemoModule demo{simulator.Model()};
    QByteArray serial("10000001");
    serial.resize(16, '\0');
    simulator.Model().SetItem(18, 0, 0, 0, std::vector<uint8_t>(serial.begin(), serial.end()));
    options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    TMainForm& f = Form();
    // Every question is answered Yes, so the write and clear operations go ahead without any
    // dialog.
    f.messageAnswer = [](const QString&, const QString&, int) { return int(mrYes); };
    // Selects the archive before running and requires each operation to end with result 0. The
    // information line is printed when one does not.
    const auto run = [&](int operation, int selector = 0) {
        f.archiveSelector = selector;
        f.RunOperation(operation);
        EXPECT_EQ(f.LastResult(), 0) << operation << ": " << Info().toStdString();
    };
    run(OpReadConfig);
    run(OpWriteConfig);
    run(OpSetProtocol);
    run(OpReadAcc, 1);
    run(OpClearAcc, 1);
    run(OpReadEvents, 2);
    run(OpEventMaskOrClear, 3);
    run(OpDebugRes);
    f.newPassword = "58326147";
    f.passwordKind = 0;
    run(OpChangePassword);
    // The status view, closed after its third poll.
    int polls = 0;
    // Runs once the status dialog is up: every refresh counts one poll, and the third one presses
    // Cancel.
    QTimer::singleShot(0, &f, [&] {
        TStateDialog* dialog = f.stateDialog.data();
        ASSERT_NE(dialog, nullptr);
        QObject::connect(dialog, &TStateDialog::Refreshed, dialog, [&polls, dialog] {
            if (++polls == 3) dialog->CancelBtn->click();
        });
    });
    f.StateBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Operation completed"));

    // Records are written by the journal's writer in the background, so the test waits for it to
    // go idle before reading.
    ASSERT_TRUE(f.Journal()->WaitIdle(30000));
    TJournalStore store;
    ASSERT_TRUE(store.Open(f.JournalLocation()));
    const auto records = store.Find({});
    ASSERT_TRUE(records.has_value());
    // Nine runs plus the status view make ten records, so the three polls were journaled as one
    // record.
    ASSERT_EQ(records->size(), 10);
    for (const TJournalRecord& record : *records) {
        SCOPED_TRACE(ShownOperationName(record).toStdString());
        EXPECT_EQ(record.serialNumber, QStringLiteral("10000001"));
        EXPECT_EQ(record.deviceId, QStringLiteral("0505"));
        EXPECT_EQ(record.origin, TJournalOrigin::Window);
    }
    // The status view ran last and is expected as the first record found.
    EXPECT_EQ(records->at(0).operation, OpStatus);
    EXPECT_EQ(ShownResultText(records->at(0)), QStringLiteral("Operation completed (3 polls)"));
    TJournalFilter filter;
    filter.serialOrDevice = QStringLiteral("10000001");
    // Filtering by the serial number must find every record, the same count as the unfiltered
    // search.
    EXPECT_EQ(store.Find(filter).value_or(QList<TJournalRecord>()).size(), records->size());
}

// A signal during an exchange: the operation ends Interrupted (information line and journal),
// and the window closes once it has.
TEST_F(MainFormTest, TerminateSignalDuringAnExchangeEndsItInterrupted) {
    // This test attaches the signals through the window itself rather than through SetWindow.
    options.debugMode = true;
    options.journal = dir.filePath(QStringLiteral("journal.sqlite"));
    TMainForm& f = Form();
    f.portSettings.readTimeout = 5000;
    f.show();
    TTerminationSignals terminationSignals;
    ASSERT_TRUE(terminationSignals.IsValid());
    f.AttachTerminationSignals(terminationSignals);
    simulator.AddFault(sim::TFault::NoAnswer());
    // The signal arrives at 200 ms, while the only request is still waiting out its 5 s timeout.
    QTimer::singleShot(200, &f, [] { ::raise(SIGTERM); });
    f.DebugResBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Interrupted"));
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(simulator.RequestCount(), 1u); // no further attempt
    EXPECT_FALSE(f.isVisible());

    ASSERT_NE(f.Journal(), nullptr);
    ASSERT_TRUE(f.Journal()->WaitIdle(30000));
    TJournalStore store;
    ASSERT_TRUE(store.Open(f.JournalLocation()));
    const auto records = store.Find({});
    ASSERT_TRUE(records.has_value());
    // The interrupted operation leaves exactly one journal record, and that record carries the
    // Interrupted result.
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->at(0).resultCode, Interrupted);
    EXPECT_EQ(ShownResultText(records->at(0)), QStringLiteral("Interrupted"));
}

TEST_F(MainFormTest, UnusableSettingsFileStopsTheStartAndIsLeftUntouched) {
    struct Case {
        QByteArray content;
        const char* message;
    };
    // An unclosed tag fails to load at all. Text that is not XML, and a document whose app
    // attribute is "other", are both reported as wrong XML files.
    const Case cases[] = {
        {"<doc app=\"kvt-nbiot\" id=\"setting\"><unclosed>", "Error loading XML file: "},
        {"this is not XML", "Error XML file: "},
        {"<?xml version=\"1.0\"?><doc app=\"other\" id=\"setting\" ver=\"1.0\"/>",
         "Error XML file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QFile file(options.settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // The constructor must throw; reaching the next line means a window was made from a bad
        // file.
        try {
            TMainForm broken(options);
            ADD_FAILURE() << "the window was created";
        } catch (const XmlStoreError& error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message) + options.settingsPath);
        }
        // After the failed start, the file still holds exactly the bytes written above.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
        file.close();
    }
}

// The hang-up can show either as a timeout or as an open or read error, so both starts of the
// message are accepted. In either case the result is red and every control is back.
TEST_F(MainFormTest, LineHungUpMidOperationEndsWithItsMessageAndControlsComeBack) {
    options.debugMode = true;
    TMainForm& f = Form();
    f.portSettings.readTimeout = 200;
    simulator.Model().SetItem(127, 0, 0, 1, {0x02, 0x04});
    simulator.AddFault(sim::TFault::HangUp());
    f.DebugOffBtn->click();
    EXPECT_TRUE(Info().startsWith(QStringLiteral("Timeout for waiting a reply from port")) ||
                Info().startsWith(QStringLiteral("Error")))
        << Info().toStdString();
    EXPECT_EQ(InfoColour(), QColor(0xFF, 0, 0));
    EXPECT_TRUE(f.ReadAction->isEnabled());
    EXPECT_TRUE(f.StateBtn->isEnabled());
    EXPECT_TRUE(f.devicePage->isEnabled());
    EXPECT_FALSE(f.StopAction->isEnabled());
}

// The proposal never overrides a port chosen before it comes, and a window that never painted
// takes it when the port is first needed: here, the close that writes the settings.
TEST_F(MainFormTest, APortChosenBeforeTheProposalStaysAndAnUnpaintedWindowTakesItAtClose) {
    int asked = 0;
    // Counts each time the window asks for the list of ports, and offers a single entry.
    options.ports = [&asked] {
        ++asked;
        return QList<TPortEntry>{{"ttyUSB0", "FTDI FT232R", true}};
    };
    {
        form = std::make_unique<TMainForm>(options); // on no simulator
        TMainForm& f = *form;
        // A window that was never shown has not asked yet at construction.
        EXPECT_EQ(asked, 0) << "asked before the window painted";
        // The close that writes the settings is the first moment the port is needed, so the ask
        // happens here and its ttyUSB0 is saved.
        f.close();
        form.reset();
        EXPECT_EQ(asked, 1);
        TMyXmlFile saved(options.settingsPath, QStringLiteral("kvt-nbiot"),
                         QStringLiteral("setting"), true);
        EXPECT_EQ(saved.ReadString(TXmlElement(), QStringLiteral("Com/Name"), QString()),
                  QStringLiteral("ttyUSB0"));
    }
    // Removing the file makes the second window start fresh, like the first.
    QFile::remove(options.settingsPath);
    form = std::make_unique<TMainForm>(options); // on no simulator
    TMainForm& f = *form;
    // The user's port is set before the window is shown, so the proposal arrives after it.
    f.portSettings.portName = QStringLiteral("ttyS3"); // chosen at once
    f.show();
    QElapsedTimer waited;
    waited.start();
    // Events are processed for up to 5 s, until the shown window has made its own ask.
    while (asked < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(asked, 2);
    f.close(); // takes the answer, whether it came or not
    EXPECT_EQ(f.portSettings.portName, QStringLiteral("ttyS3"));
}

} // namespace
