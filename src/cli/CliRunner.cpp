/*
 * Runs one command-line command through the main window without showing it. RunCli parses the
 * arguments, answers help and ports without a window, builds TMainForm from the settings and
 * checks the password against the module code page. TCliSession then sends the window's message
 * and password prompts to standard error and clicks the same buttons and actions a user would. A
 * command's result comes from the window's information line and last result. Saves and loads go
 * through the window's own actions with the file chooser fixed to one path. Status output hooks
 * the status dialog's Refreshed signal through an application-wide event filter.
 */
#include "CliRunner.h"

#include "ArchiveGrid.h"
#include "ArchiveTabs.h"
#include "BatteryPage.h"
#include "CliOptions.h"
#include "CliText.h"
#include "ConfigFileActions.h"
#include "CountersPage.h"
#include "DevicePage.h"
#include "MainForm.h"
#include "ModuleText.h"
#include "PageControl.h"
#include "ParamsPage.h"
#include "PortEnumeration.h"
#include "ProtocolPage.h"
#include "StateDialog.h"
#include "TimePage.h"
#include "TimeoutsPage.h"
#include "TrafficPanel.h"
#include "XmlFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

void Print(std::FILE* stream, const QString& line) {
    // Flushed after every line, so lines on standard output and standard error come out in the
    // order they were written.
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void Out(const QString& line) {
    Print(stdout, line);
}

void Err(const QString& line) {
    Print(stderr, line);
}

// One line of standard input, without its line end.
QString StandardInputLine() {
    std::string line;
    std::getline(std::cin, line);
    // getline removes only '\n', so a CR left by a CRLF line end is stripped here; at end of input
    // the line is empty and an empty string is returned.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// Prints each status snapshot as the dialog shows it and closes the dialog after the last one,
// which ends the poll.
class TStatusPrinter : public QObject {
public:
    explicit TStatusPrinter(int polls) : polls(polls) {}

    // Installed on the whole application, so it sees every Show event. Only the first TStateDialog
    // shown is hooked, and false lets every event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<TStateDialog*>(watched); dialog && !hooked) {
                hooked = true;
                connect(dialog, &TStateDialog::Refreshed, this, [this, dialog] {
                    if (printed > 0) Out(QString());
                    for (const QString& line : StatusLines(*dialog))
                        Out(line);
                    // With polls = 2, the first refresh prints and sets printed to 1; the second
                    // prints a blank line, the lines, then closes. With polls of 0 or less, the
                    // first refresh closes the dialog. Closing it ends the poll loop, so
                    // StateBtn's click returns.
                    if (++printed >= polls) dialog->close();
                });
            }
        }
        return false;
    }

private:
    int polls;
    int printed = 0;
    bool hooked = false;
};

class TCliSession {
public:
    TCliSession(TMainForm& form, const TCliOptions& options, std::optional<QString> password)
        : form(form), o(options), password(std::move(password)) {}

    void Prepare();
    int Run();

private:
    // The information line's words on standard error; 0 when the operation succeeded.
    int Result();
    // The window's Save or Load action on the page in front, with the file given.
    bool FileAction(const QString& path, bool save);

    int ReadConfig();
    int WriteConfig();
    int Status();
    int ReadArchive();
    int ClearArchive();
    int WriteEventMask();
    int ChangePassword();
    int Debug();

    TMainForm& form;
    const TCliOptions& o;
    std::optional<QString> password;
    bool passwordUsed = false;
    int messageCount = 0;
};

void TCliSession::Prepare() {
    TPortSettings& port = form.portSettings;
    // Only options given on the command line override the stored settings; the casts narrow the
    // values to the field widths. The caption is rebuilt afterwards from the result.
    if (o.port) port.portName = *o.port;
    if (o.baudIndex) port.baudIndex = *o.baudIndex;
    if (o.parityIndex) port.parityIndex = *o.parityIndex;
    if (o.stopBitsIndex) port.stopBitsIndex = *o.stopBitsIndex;
    if (o.readTimeout) port.readTimeout = uint16_t(*o.readTimeout);
    if (o.breakTimeout) port.breakTimeout = uint16_t(*o.breakTimeout);
    if (o.repeatCount) port.repeatCount = uint8_t(*o.repeatCount);
    if (o.frameEnd) port.frameEnd = *o.frameEnd;
    form.BuildPortCaption();

    // Questions take the answer of --yes; other boxes are only reported.
    form.messageAnswer = [this](const QString& caption, const QString& text, int kind) {
        // A yes/no question is echoed with the answer chosen. Every other box is counted in
        // messageCount, which FileAction compares to tell whether a save or load failed.
        if (kind == MessageYesNo) {
            Err(text + QLatin1Char(' ') + (o.yes ? QStringLiteral("Yes") : QStringLiteral("No")));
            return o.yes ? int(ResultYes) : int(ResultNo);
        }
        ++messageCount;
        Err(caption + QStringLiteral(": ") + text);
        return int(ResultOk);
    };
    // The password is offered to the first prompt only: a module that refuses it would
    // otherwise be asked again and again.
    form.passwordAnswer = [this](const QString&, QString* typed) {
        // Cancel is returned when no password was given or it was already handed out once.
        if (!password || passwordUsed) return int(ResultCancel);
        passwordUsed = true;
        *typed = *password;
        return int(ResultOk);
    };
    // With --trace, each line the traffic panel adds is copied to standard error.
    if (o.trace)
        QObject::connect(form.trafficPanel, &TTrafficPanel::LineAdded, form.trafficPanel,
                         [](const QString& line) { Err(line); });
}

int TCliSession::Run() {
    const QString& c = o.command;
    if (c == QLatin1String("read-config")) return ReadConfig();
    if (c == QLatin1String("write-config")) return WriteConfig();
    if (c == QLatin1String("status")) return Status();
    if (c == QLatin1String("read-archive")) return ReadArchive();
    if (c == QLatin1String("clear-archive")) return ClearArchive();
    if (c == QLatin1String("write-event-mask")) return WriteEventMask();
    if (c == QLatin1String("change-password")) return ChangePassword();
    if (c == QLatin1String("debug")) return Debug();
    // An unknown command name gives the usage status.
    return CliUsageError;
}

int TCliSession::Result() {
    // The information line is printed for every command, successful or not.
    Err(form.InfoPanel->text());
    // A text the module's code page cannot hold is the command line's input at fault.
    if (form.LastResult() == TextNotInCodePage) return CliUsageError;
    return form.LastResult() == 0 ? CliSuccess : CliFailed;
}

bool TCliSession::FileAction(const QString& path, bool save) {
    const QString absolute = QDir::current().absoluteFilePath(path);
    // The chooser returns the same absolute path for any request and is reset afterwards. The
    // action counts as successful only if no message box came up during it.
    SetFileChooser([absolute](QWidget*, const TFileDialogRequest&) { return absolute; });
    const int before = messageCount;
    if (save)
        SaveActionExecute(form);
    else
        LoadActionExecute(form);
    SetFileChooser({});
    return messageCount == before;
}

int TCliSession::ReadConfig() {
    // The configuration tab must be in front, because Save acts on the page in front. The
    // configuration is read, then saved to --out.
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    form.RunOperation(OpReadConfig);
    if (Result() != CliSuccess) return CliFailed;
    return FileAction(o.out, true) ? CliSuccess : CliFailed;
}

int TCliSession::WriteConfig() {
    form.PageControl->setCurrentWidget(form.ConfigTabSheet);
    // The file is loaded first. Without --page the whole configuration is written; with it, the
    // page's own button is clicked. A name not in the table clicks nothing.
    if (!FileAction(o.in, false)) return CliFailed;
    if (o.page.isEmpty()) {
        form.RunOperation(OpWriteConfig);
        return Result();
    }
    const std::pair<const char*, QPushButton*> buttons[] = {
        {"device", form.devicePage->DeviceBtn},       {"protocol", form.protocolPage->ProtocolBtn},
        {"params", form.paramsPage->ParamsBtn},       {"time", form.timePage->TimeBtn},
        {"battery", form.batteryPage->BatteryBtn},    {"counters", form.countersPage->CountersBtn},
        {"timeouts", form.timeoutsPage->TimeoutsBtn},
    };
    for (const auto& [name, button] : buttons)
        if (o.page == QLatin1String(name)) button->click();
    return Result();
}

int TCliSession::Status() {
    // The filter is removed once the click returns, and the click returns only after the printer
    // has closed the dialog.
    TStatusPrinter printer(o.polls);
    qApp->installEventFilter(&printer);
    form.StateBtn->click();
    qApp->removeEventFilter(&printer);
    return Result();
}

int TCliSession::ReadArchive() {
    const QString& kind = o.argument;
    const QStringList accumulations = {QStringLiteral("daily"), QStringLiteral("monthly"),
                                       QStringLiteral("yearly")};
    // Index 0 to 2 selects the daily, monthly or yearly sheet and weight box 1 to 3; --no-weight
    // unchecks that box.
    if (const qsizetype index = accumulations.indexOf(kind); index >= 0) {
        TAccumulationsTab* tab = form.accTab;
        form.PageControl->setCurrentWidget(form.AccTabSheet);
        QWidget* sheets[] = {tab->AccDayTabSheet, tab->AccMonthTabSheet, tab->AccYearTabSheet};
        tab->AccPageControl->setCurrentWidget(sheets[index]);
        tab->WeightBox(int(index) + 1)->setChecked(!o.noWeight);
    } else {
        TEventsTab* tab = form.eventsTab;
        form.PageControl->setCurrentWidget(form.EventsTabSheet);
        // Any other kind, an unknown one included, selects the masks sheet.
        QWidget* sheet = kind == QLatin1String("event-status")    ? tab->EventStateTabSheet
                         : kind == QLatin1String("event-archive") ? tab->EventArcTabSheet
                                                                  : tab->EventMaskTabSheet;
        tab->EventPageControl->setCurrentWidget(sheet);
    }
    form.ReadAction->trigger();
    if (Result() != CliSuccess) return CliFailed;
    // With --out the grid is saved to that file; otherwise its lines are printed.
    if (!o.out.isEmpty()) return FileAction(o.out, true) ? CliSuccess : CliFailed;
    for (const QString& line : ArchiveLines(form))
        Out(line);
    return CliSuccess;
}

int TCliSession::ClearArchive() {
    // Any argument other than "accumulations" clears the events.
    if (o.argument == QLatin1String("accumulations")) {
        form.PageControl->setCurrentWidget(form.AccTabSheet);
    } else {
        // Any sub-page but the masks: there the Write action writes the mask instead.
        form.PageControl->setCurrentWidget(form.EventsTabSheet);
        form.eventsTab->EventPageControl->setCurrentWidget(form.eventsTab->EventStateTabSheet);
    }
    form.WriteAction->trigger();
    return Result();
}

int TCliSession::WriteEventMask() {
    TEventsTab* tab = form.eventsTab;
    // The check list carries the kinds it names; the other bits keep the given value.
    tab->eventMask = o.mask;
    tab->ShowMaskChecks();
    form.PageControl->setCurrentWidget(form.EventsTabSheet);
    tab->EventPageControl->setCurrentWidget(tab->EventMaskTabSheet);
    form.WriteAction->trigger();
    return Result();
}

int TCliSession::ChangePassword() {
    QString text = *o.newPassword;
    // "-" reads the new password from standard input. It must fit kPasswordLength characters and
    // encode in the module's code page; it is then padded to that length. A kind other than "main"
    // selects the alternate password.
    if (text == QLatin1String("-")) text = StandardInputLine();
    const auto bytes = EncodeModuleText(text);
    if (text.size() > kPasswordLength || !bytes) {
        Err(QStringLiteral("kvt-nbiot-config: the new password is at most 8 characters of the "
                           "code page %1")
                .arg(CodePageName(ModuleCodePage())));
        return CliUsageError;
    }
    form.newPassword = PadPassword(*bytes, kPasswordLength);
    form.passwordKind = o.argument == QLatin1String("main") ? 0 : 1;
    form.RunOperation(OpChangePassword);
    return Result();
}

int TCliSession::Debug() {
    // "res" and "off" pick their buttons; any other argument picks the buffer button. The memo is
    // cleared first, so only this command's output is printed.
    QPushButton* button = o.argument == QLatin1String("res")   ? form.DebugResBtn
                          : o.argument == QLatin1String("off") ? form.DebugOffBtn
                                                               : form.DebugBufBtn;
    form.DebugMemo->clear();
    button->click();
    const QString memo = form.DebugMemo->toPlainText();
    if (!memo.isEmpty()) Out(memo);
    return Result();
}

} // namespace

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Only critical and fatal messages reach standard error; all others are dropped.
        if (type == QtCriticalMsg || type == QtFatalMsg) Err(text);
    });
}

int RunCli(const QStringList& arguments, const QString& defaultSettingsPath) {
    // The program name is skipped. Help is answered only when the whole command line parsed.
    const TCliParse parse = ParseCliArguments(arguments.mid(1));
    if (parse.ok && parse.options.help) {
        std::fputs(CliUsage().toLocal8Bit().constData(), stdout);
        return CliSuccess;
    }
    if (!parse.ok) {
        Err(QStringLiteral("kvt-nbiot-config: ") + parse.error);
        Err(QStringLiteral("Try 'kvt-nbiot-config --cli --help'."));
        return CliUsageError;
    }
    const TCliOptions& o = parse.options;
    // Listing ports needs no window, so the settings are not read.
    if (o.command == QLatin1String("ports")) {
        for (const TPortEntry& port : AvailablePorts())
            Out(port.name);
        return CliSuccess;
    }
    std::optional<QString> password = o.password;
    // A password of "-" is read from standard input once, before the window exists.
    if (password && *password == QLatin1String("-")) password = StandardInputLine();

    TMainFormOptions formOptions;
    formOptions.settingsPath = o.settingsPath.isEmpty() ? defaultSettingsPath : o.settingsPath;
    formOptions.languageFolder = QDir::currentPath();
    std::unique_ptr<TMainForm> form;
    try {
        // A settings file the XML store rejects ends the command with a failure and its message.
        form = std::make_unique<TMainForm>(formOptions);
    } catch (const XmlStoreError& error) {
        Err(error.Message());
        return CliFailed;
    }
    // The code page is a setting, known once the settings are read.
    if (password && !ModuleCanHold(*password)) {
        Err(QStringLiteral("kvt-nbiot-config: the password holds a character that the code page "
                           "%1 cannot hold")
                .arg(CodePageName(ModuleCodePage())));
        return CliUsageError;
    }
    // The window is never shown nor closed, so its settings are never written back.
    TCliSession session(*form, o, password);
    session.Prepare();
    return session.Run();
}
