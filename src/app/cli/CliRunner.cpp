#include "app/cli/CliRunner.h"

#include "app/cli/CliCommission.h"
#include "app/cli/CliHost.h"
#include "app/cli/CliJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliSignals.h"
#include "app/cli/CliText.h"
#include "app/cli/CliTexts.h"
#include "core/files/ArchiveReport.h"
#include "core/files/ConfigFile.h"
#include "core/files/ConfigVerify.h"
#include "core/files/CsvReport.h"
#include "core/files/FileTexts.h"
#include "core/files/LanguageFolder.h"
#include "core/files/ReportFile.h"
#include "core/files/SaveFailure.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextReport.h"
#include "core/journal/JournalDatabase.h"
#include "core/journal/JournalExport.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalSettings.h"
#include "core/journal/JournalTexts.h"
#include "core/journal/JournalWriter.h"
#include "core/link/ModuleText.h"
#include "core/link/PortList.h"
#include "core/session/FieldRules.h"
#include "core/session/ModuleSession.h"
#include "core/session/PageTexts.h"
#include "core/session/RunnerTexts.h"
#include "core/text/CommonTexts.h"
#include "core/text/Language.h"
#include "core/text/TextDef.h"
#include "core/text/XmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// A page write with nothing ticked to write says so, as the window's information line does.
QString NothingToWrite(const TextDef& box) {
    return Tr(kMainFormNothingToWriteText).arg(Tr(box));
}

void Print(std::FILE* stream, const QString& line) {
    // A line may hold a module's or the journal's texts: no control character goes out as it is.
    const QByteArray text = (TerminalText(line) + QLatin1Char('\n')).toLocal8Bit();
    const bool whole = std::fputs(text.constData(), stream) >= 0 && std::fflush(stream) == 0;
    if (!whole && stream == stdout) NoteStandardOutputFailure(errno);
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// A message the window would show in a box: its caption and text on standard error.
void ErrorBox(const QString& text) {
    Err(Tr(kCommonErrorText) + QStringLiteral(": ") + text);
}

QString AbsolutePath(const QString& path) {
    return QDir::current().absoluteFilePath(path);
}

// The document on standard output; the run's end says when it did not go out.
int PrintJson(const QByteArray& document) {
    return WriteStandardOutput(document) ? CliSuccess : CliFailed;
}

// Writes the file --out names (standard output for "-"); "File not saved" when it fails.
int WriteOutFile(const TCliOptions& o, const TFileWrite& write) {
    const TReportResult written = WriteOut(o.out, OutputKindName(o), write);
    if (written) return CliSuccess;
    const QString shown = o.out == QLatin1String("-") ? o.out : AbsolutePath(o.out);
    ErrorBox(FileNotSavedText(shown, written));
    return CliFailed;
}

// A report on standard output as the text report shows it, or written to --out in the format
// its extension (or --format with "-") names.
int PrintOrWriteReport(const TReportTable& table, const TCliOptions& o) {
    if (!o.out.isEmpty())
        return WriteOutFile(o,
                            [&table](const QString& path) { return WriteReportFile(table, path); });
    for (const QString& line : BuildTextReportLines(table))
        Out(line);
    return CliSuccess;
}

} // namespace

std::optional<QString> OnlyUsbPort(const QList<TPortEntry>& ports, QString& refusal) {
    QStringList usb;
    QStringList all;
    for (const TPortEntry& port : ports) {
        all << port.name;
        if (port.usb) usb << port.name;
    }
    if (usb.size() == 1) return usb.first();
    if (usb.size() > 1)
        refusal = Tr(kCliSeveralAdaptersText).arg(usb.join(QStringLiteral(", ")));
    else if (!all.isEmpty())
        refusal = Tr(kCliNoAdapterText).arg(all.join(QStringLiteral(", ")));
    else
        refusal = Tr(kCliNoPortText);
    return std::nullopt;
}

void ApplyPortOptions(const TCliOptions& o, TPortSettings& port) {
    if (o.port) port.portName = *o.port;
    if (o.baudIndex) port.baudIndex = *o.baudIndex;
    if (o.parityIndex) port.parityIndex = *o.parityIndex;
    if (o.stopBitsIndex) port.stopBitsIndex = *o.stopBitsIndex;
    if (o.readTimeout) port.readTimeout = uint16_t(*o.readTimeout);
    if (o.breakTimeout) port.breakTimeout = uint16_t(*o.breakTimeout);
    if (o.repeatCount) port.repeatCount = uint8_t(*o.repeatCount);
    if (o.frameEnd) port.frameEnd = *o.frameEnd;
}

namespace {

// One command against a session, with the command line as the operations' host.
class TCliCommand {
public:
    TCliCommand(TModuleSession& session, const TCliOptions& options, TChartFileWriter chartWriter)
        : session(session), o(options), host(session, Out, Err), chartWriter(chartWriter) {}

    void Prepare(std::optional<QString> password, TJournalWriter* journal);
    int Run();

private:
    // The information line's words on standard error; 0 when the operation succeeded.
    int Result();

    int ReadConfig();
    int StatusJsonPolls();
    int WriteConfig();
    int WritePage();
    int DiffConfig();
    int Status();
    int ReadArchive();
    int ClearArchive();
    int WriteEventMask();
    int ChangePassword();
    int Debug();

    TModuleSession& session;
    const TCliOptions& o;
    TCliHost host;
    TChartFileWriter chartWriter;
};

void TCliCommand::Prepare(std::optional<QString> password, TJournalWriter* journal) {
    host.journal = journal;
    ApplyPortOptions(o, session.portSettings);
    host.yes = o.yes;
    host.password = std::move(password);
    host.statusPolls = o.polls;
    session.statusRequests.pauseMs.store(o.interval * 1000, std::memory_order_release);
    host.verify = o.verify;
    host.changeIdentity = o.changeIdentity;
    if (o.trace) host.TraceTraffic();
}

int TCliCommand::Run() {
    const QString& c = o.command;
    if (c == QLatin1String("read-config")) return ReadConfig();
    if (c == QLatin1String("write-config")) return WriteConfig();
    if (c == QLatin1String("diff-config")) return DiffConfig();
    if (c == QLatin1String("status")) return Status();
    if (c == QLatin1String("read-archive")) return ReadArchive();
    if (c == QLatin1String("clear-archive")) return ClearArchive();
    if (c == QLatin1String("write-event-mask")) return WriteEventMask();
    if (c == QLatin1String("change-password")) return ChangePassword();
    if (c == QLatin1String("debug")) return Debug();
    return CliUsageError;
}

int TCliCommand::Result() {
    // A text refused for the code page: which field holds it.
    const auto unheld = host.LastResult() == TextNotInCodePage
                            ? FirstTextNotInCodePage(session.pages)
                            : std::nullopt;
    Err(unheld ? host.Info() + QStringLiteral(": ") + CodePageRefusalText(*unheld) : host.Info());
    for (const TConfigDifference& difference : host.Differences())
        Err(DifferenceLine(difference, QStringLiteral("written"), QStringLiteral("read")));
    // A text the module's code page cannot hold is the command line's input at fault.
    if (host.LastResult() == TextNotInCodePage) return CliUsageError;
    return host.LastResult() == 0 ? CliSuccess : CliFailed;
}

int TCliCommand::ReadConfig() {
    host.RunOperation(OpReadConfig);
    if (Result() != CliSuccess) return CliFailed;
    if (!o.out.isEmpty()) {
        const int saved =
            WriteOutFile(o, [this](const QString& path) { return SaveConfigFile(session, path); });
        if (saved != CliSuccess) return saved;
    }
    if (o.json) return PrintJson(ConfigJson(ConfigValues(session.pages, session.config)));
    return CliSuccess;
}

int TCliCommand::WriteConfig() {
    const QString path = AbsolutePath(o.in);
    if (QString reason; !LoadConfigFile(session, path, &reason)) {
        ErrorBox(FileNotLoadedText(path, reason));
        return CliFailed;
    }
    host.ShowInfo(Tr(kMainFormFileLoadedText));
    if (!o.page.isEmpty()) return WritePage();
    host.RunOperation(OpWriteConfig);
    return Result();
}

// One page's Write button: the page encoded, then its operation when it has something to write.
int TCliCommand::WritePage() {
    TPageData& pages = session.pages;
    TConfigImage& image = session.config;
    const QString& page = o.page;
    static const std::pair<const char*, TPage> kCheckedPages[] = {
        {"device", TPage::Device},   {"protocol", TPage::Protocol}, {"time", TPage::Time},
        {"battery", TPage::Battery}, {"counters", TPage::Counters}, {"timeouts", TPage::Timeouts}};
    for (const auto& [name, checked] : kCheckedPages) {
        if (page != QLatin1String(name)) continue;
        if (const auto refusal = CheckPage(pages, checked)) {
            host.RefuseValue(*refusal);
            return Result();
        }
    }
    if (page == QLatin1String("device")) {
        if (!EncodeDevice(pages.device, image))
            host.RefuseWrite(TextNotInCodePage);
        else if (image.deviceFlags != 0)
            host.RunOperation(OpSetDevice);
        else
            host.ShowInfo(NothingToWrite(kMainFormSetDeviceCaption));
    } else if (page == QLatin1String("protocol")) {
        if (!EncodeProtocol(pages.protocol, image))
            host.RefuseWrite(TextNotInCodePage);
        else
            host.RunOperation(OpSetProtocol);
    } else if (page == QLatin1String("params")) {
        if (!EncodeParams(pages.params, image))
            host.RefuseWrite(ManyParameters);
        else
            host.RunOperation(OpSetParams);
    } else if (page == QLatin1String("time")) {
        EncodeTime(pages.time, image);
        host.RunOperation(OpSetTime);
    } else if (page == QLatin1String("battery")) {
        if (EncodeBattery(pages.battery, image) != 0)
            host.RunOperation(OpSetBattery);
        else
            host.ShowInfo(NothingToWrite(kMainFormBatteryCheckCaption));
    } else if (page == QLatin1String("counters")) {
        if (EncodeCounters(pages.counters, image) != 0)
            host.RunOperation(OpSetCounters);
        else
            host.ShowInfo(NothingToWrite(kMainFormCountersCheckCaption));
    } else if (page == QLatin1String("timeouts")) {
        EncodeTimeouts(pages.timeouts, image);
        host.RunOperation(OpSetTimeouts);
    }
    return Result();
}

// A configuration file's values, loaded into a session of their own; none when it cannot be read.
// The values of a configuration file; nothing, with the reason said, when it does not load.
std::optional<QList<TConfigValue>> FileValues(const QString& path) {
    TModuleSession file;
    if (QString reason; !LoadConfigFile(file, AbsolutePath(path), &reason)) {
        ErrorBox(FileNotLoadedText(AbsolutePath(path), reason));
        return std::nullopt;
    }
    return ConfigValues(file.pages, file.config);
}

// The module's values (read first) or a second file's against the first file's: each value that
// differs on standard output, the count on standard error.
int TCliCommand::DiffConfig() {
    const auto expected = FileValues(o.in);
    if (!expected) return CliFailed;
    QList<TConfigDifference> differences;
    QString expectedWord = QStringLiteral("file");
    QString actualWord = QStringLiteral("module");
    if (!o.against.isEmpty()) {
        const auto actual = FileValues(o.against);
        if (!actual) return CliFailed;
        expectedWord = o.in;
        actualWord = o.against;
        differences = CompareConfigValues(*expected, *actual, KeysNotComparedBetweenFiles());
    } else {
        host.RunOperation(OpReadConfig);
        if (Result() != CliSuccess) return CliFailed;
        differences = CompareConfigValues(*expected, ConfigValues(session.pages, session.config),
                                          KeysNotCompared());
    }
    if (o.json) {
        if (PrintJson(DifferencesJson(differences, expectedWord, actualWord)) != CliSuccess)
            return CliFailed;
    } else {
        for (const TConfigDifference& difference : differences)
            Out(DifferenceLine(difference, expectedWord, actualWord));
    }
    Err(DifferenceCountText(int(differences.size())));
    return differences.isEmpty() ? CliSuccess : CliFailed;
}

int TCliCommand::Status() {
    // As a new status view: nothing asked of the module, counters with weight, polling while
    // the view is open.
    TStatusRequests& requests = session.statusRequests;
    requests.restartRequested.store(false, std::memory_order_release);
    requests.transmitRequested.store(false, std::memory_order_release);
    requests.withWeight.store(true, std::memory_order_release);
    requests.polling.store(true, std::memory_order_release);
    if (o.json) return StatusJsonPolls();
    host.RunOperation(OpStatus);
    requests.polling.store(false, std::memory_order_release);
    return Result();
}

// The polls as one document once they end; the polls made before a failure or an interruption
// are still printed.
int TCliCommand::StatusJsonPolls() {
    QList<TStatusSnapshot> polls;
    host.onStatusPoll = [&polls](const TStatusSnapshot& snapshot) { polls.append(snapshot); };
    host.RunOperation(OpStatus);
    session.statusRequests.polling.store(false, std::memory_order_release);
    const int result = Result();
    if (polls.isEmpty()) return result;
    const int printed = PrintJson(StatusJson(polls));
    return result != CliSuccess ? result : printed;
}

int TCliCommand::ReadArchive() {
    const QString& kind = o.argument;
    const QStringList accumulations = {QStringLiteral("daily"), QStringLiteral("monthly"),
                                       QStringLiteral("yearly")};
    const qsizetype index = accumulations.indexOf(kind);
    const bool withWeight = !o.noWeight;
    if (index >= 0) {
        session.archiveSelector = int(index) + 1;
        session.accWithWeight[size_t(index)].store(withWeight, std::memory_order_release);
        host.RunOperation(OpReadAcc);
    } else {
        session.archiveSelector = kind == QLatin1String("event-status")    ? 1
                                  : kind == QLatin1String("event-archive") ? 2
                                                                           : 3;
        host.RunOperation(OpReadEvents);
    }
    if (Result() != CliSuccess) return CliFailed;

    if (o.json && o.out.isEmpty()) return PrintJson(ArchiveRecordsJson(session.archive, kind));
    if (index < 0 && session.archiveSelector == 3) {
        for (const QString& line : EventMaskLines(session.archive))
            Out(line);
        return CliSuccess;
    }
    const TReportTable table = index >= 0 ? AccumulationReport(session.archive, int(index) + 1)
                                          : EventReport(session.archive, session.archiveSelector);
    int exit = CliSuccess;
    if (IsChartExport(o)) {
        exit = WriteOutFile(o, [&](const QString& path) {
            return chartWriter ? chartWriter(session.archive, int(index) + 1, path)
                               : TReportResult::Failure(TReportStatus::BuildFailed,
                                                        QStringLiteral("no charts"));
        });
    } else {
        exit = PrintOrWriteReport(table, o);
    }
    // With a file written, the records as JSON as well.
    if (exit == CliSuccess && o.json) exit = PrintJson(ArchiveRecordsJson(session.archive, kind));
    return exit;
}

int TCliCommand::ClearArchive() {
    if (o.argument == QLatin1String("accumulations")) {
        // The window clears from the sub-page it opens on, the monthly archive.
        session.archiveSelector = 2;
        host.RunOperation(OpClearAcc);
    } else {
        // Any sub-page but the masks: there the Write action writes the mask instead.
        session.archiveSelector = 1;
        host.RunOperation(OpEventMaskOrClear);
    }
    return Result();
}

int TCliCommand::WriteEventMask() {
    session.eventMask = o.mask;
    session.archiveSelector = 3;
    host.RunOperation(OpEventMaskOrClear);
    return Result();
}

int TCliCommand::ChangePassword() {
    QString text = *o.newPassword;
    if (text == QLatin1String("-")) text = StandardInputLine();
    const auto bytes = EncodeModuleText(text);
    if (text.size() > kPasswordLength || !bytes) {
        Err(QStringLiteral("kvt-nbiot-config: the new password is at most 8 characters of the "
                           "code page %1")
                .arg(CodePageName(ModuleCodePage())));
        return CliUsageError;
    }
    session.newPassword = PadPassword(*bytes, kPasswordLength);
    session.passwordKind = o.argument == QLatin1String("main") ? 0 : 1;
    host.RunOperation(OpChangePassword);
    return Result();
}

int TCliCommand::Debug() {
    const int operation = o.argument == QLatin1String("res")   ? OpDebugRes
                          : o.argument == QLatin1String("off") ? OpDebugOff
                                                               : OpDebugBuf;
    host.RunOperation(operation);
    for (const QString& line : host.DebugLines())
        Out(line);
    return Result();
}

// The journal's records as the text report shows them, on standard output, page by page: the
// columns' widths from a first reading, the lines from a second. Records stored meanwhile are
// left out of both.
bool PrintJournalLines(TJournalDatabase& store, TJournalFilter filter) {
    const std::optional<qint64> last = store.LastId();
    if (!last) return false;
    filter.lastId = *last;
    filter.limit = kJournalExportPage;
    const auto eachRow = [&store, &filter](const std::function<void(const QStringList&)>& take) {
        TJournalFilter page = filter;
        for (;;) {
            const std::optional<QList<TJournalRecord>> found = store.Find(page);
            if (!found) return false;
            for (const TJournalRecord& record : *found)
                take(JournalReportRow(record));
            if (found->size() < page.limit) return true;
            page.after = TJournalKey{found->last().startedMs, found->last().id};
        }
    };
    const TReportTable head = JournalReport({});
    std::vector<qsizetype> widths;
    const auto widen = [&widths](const QStringList& cells) {
        if (widths.size() < size_t(cells.size())) widths.resize(size_t(cells.size()), 3);
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], cells[c].trimmed().size() + 3);
    };
    widen(head.headers);
    if (!eachRow(widen)) return false;
    Out(head.title);
    Out(QString());
    Out(TextReportBorder(widths, '-'));
    Out(TextReportRow(widths, head.headers));
    Out(TextReportBorder(widths, '='));
    if (!eachRow([&widths](const QStringList& row) { Out(TextReportRow(widths, row)); }))
        return false;
    Out(TextReportBorder(widths, '-'));
    return true;
}

// The journal command: the records the filter takes, printed as the text report shows them or
// written to the report file named, every one of them, read page by page. The journal is only
// read: nothing is made or moved.
int PrintJournal(const TCliOptions& o, const TJournalLocation& location) {
    if (location.IsOff()) {
        Err(Tr(kJournalOffText));
        return CliFailed;
    }
    QString missing;
    const std::unique_ptr<TJournalDatabase> store = NewJournalDatabase(&missing);
    TJournalFilter filter;
    filter.serialOrDevice = o.serial;
    filter.sinceMs = o.sinceMs.value_or(0);
    filter.untilMs = o.untilMs.value_or(0);
    const auto notRead = [&] {
        Err(Tr(kJournalNotReadText).arg(location.Display(), store ? store->Error() : missing));
        return CliFailed;
    };
    if (!store || !store->OpenForReading(location)) return notRead();
    if (!o.json) {
        if (o.out.isEmpty()) return PrintJournalLines(*store, filter) ? CliSuccess : notRead();
        return WriteOutFile(
            o, [&](const QString& path) { return ExportJournal(*store, filter, path); });
    }
    // The document carries each record whole, its configuration and archive too.
    std::optional<QList<TJournalRecord>> records = store->Find(filter);
    if (records) {
        for (TJournalRecord& record : *records) {
            std::optional<TJournalRecord> whole = store->Record(record.id);
            if (!whole) {
                records.reset();
                break;
            }
            record = std::move(*whole);
        }
    }
    if (!records) return notRead();
    const TReportTable table = JournalReport(*records);
    if (o.out.isEmpty()) return PrintJson(JournalJson(*records));
    int exit = PrintOrWriteReport(table, o);
    if (exit == CliSuccess) exit = PrintJson(JournalJson(*records));
    return exit;
}

// The language of the settings, or until one is chosen the system's (LANG) as in the window;
// the texts go through it from now on.
void SelectStartLanguage(const TMyXmlFile& settings, TLanguage& language) {
    QString languageName =
        settings.ReadString(TXmlElement(), QStringLiteral("Language/"), QString());
    if (languageName.isEmpty())
        languageName = LanguageForLocale(language, QLocale::system().name());
    language.SelectLanguage(languageName);
    SetTextLookup(
        [&language](const QString& key, const QString& def) { return language.GetText(key, def); });
}

// Usage errors come before the settings are taken up: the language they speak is read from the
// settings file --settings names (else the default one), when it is there, never made here.
std::unique_ptr<TLanguage> UsageLanguage(const QStringList& arguments,
                                         const QString& defaultSettingsPath) {
    QString path = defaultSettingsPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--settings") && i + 1 < arguments.size())
            path = arguments.at(i + 1);
        else if (arguments.at(i).startsWith(QLatin1String("--settings=")))
            path = arguments.at(i).mid(11);
    }
    try {
        const QString appTag = QString::fromLatin1(kSettingsAppTag);
        const QString docId = QString::fromLatin1(kSettingsDocId);
        const auto settings = QFileInfo::exists(path)
                                  ? std::make_unique<TMyXmlFile>(path, appTag, docId, false)
                                  : std::make_unique<TMyXmlFile>(TMyXmlFile::TInMemory{},
                                                                 QByteArray(), appTag, docId);
        auto language = std::make_unique<TLanguage>(
            QString::fromLatin1(kXmlAppTag),
            LanguageFolder(*settings, QCoreApplication::applicationDirPath()));
        SelectStartLanguage(*settings, *language);
        return language;
    } catch (const XmlStoreError&) {
        return nullptr; // the command says what is wrong with the file once it reads it
    }
}

// What the window reads from its settings file at start: the language (the system's until one
// is chosen), the port, the code page, the default password and the pages as they were left.
void ApplySettings(const TMyXmlFile& settings, TLanguage& language, TModuleSession& session) {
    SelectStartLanguage(settings, language);
    session.portSettings = ReadPortSettings(settings);
    SetModuleCodePage(ReadCodePage(settings));
    session.access.defaultPassword =
        EncodeModuleText(ReadDefaultPassword(settings)).value_or(std::string());
    LoadConfigKeys(session, settings, TXmlElement());
}

} // namespace

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) Err(text);
    });
}

namespace {

int RunCliCommand(const QStringList& arguments, const QString& defaultSettingsPath,
                  TChartFileWriter chartWriter) {
    // The usage errors' language lives while its lookup is in place.
    const std::unique_ptr<TLanguage> usageLanguage =
        UsageLanguage(arguments.mid(1), defaultSettingsPath);
    struct TUsageLookupGuard {
        ~TUsageLookupGuard() { SetTextLookup(nullptr); }
    } usageLookupGuard;
    const TCliParse parse = ParseCliArguments(arguments.mid(1));
    if (parse.ok && parse.options.help) {
        if (std::fputs(CliUsage().toLocal8Bit().constData(), stdout) < 0)
            NoteStandardOutputFailure(errno);
        return CliSuccess;
    }
    if (!parse.ok) {
        Err(QStringLiteral("kvt-nbiot-config: ") + parse.error);
        Err(Tr(kCliTryHelpText));
        return CliUsageError;
    }
    const TCliOptions& o = parse.options;
    // Refused before anything is sent: a terminal shows no workbook or picture.
    if (o.out == QLatin1String("-") && IsBinaryKind(OutputKindName(o)) &&
        StandardOutputIsTerminal()) {
        Err(QStringLiteral("kvt-nbiot-config: ") +
            Tr(kCliTerminalText).arg(QFileInfo(OutputKindName(o)).suffix()));
        return CliUsageError;
    }
    if (o.command == QLatin1String("ports")) {
        if (o.json) return PrintJson(PortsJson(AvailablePorts()));
        for (const TPortEntry& port : AvailablePorts())
            Out(port.name);
        return CliSuccess;
    }
    std::optional<QString> password = o.password;
    if (password && *password == QLatin1String("-")) password = StandardInputLine();

    const QString settingsPath = o.settingsPath.isEmpty() ? defaultSettingsPath : o.settingsPath;
    // The settings are read (an empty store when the file is missing) but never saved.
    std::unique_ptr<TMyXmlFile> settings;
    std::unique_ptr<TLanguage> language;
    // The texts go through the language only while it lives.
    struct TLookupGuard {
        ~TLookupGuard() { SetTextLookup(nullptr); }
    } lookupGuard;
    auto session = std::make_unique<TModuleSession>();
    try {
        const bool newSettings = !QFileInfo::exists(settingsPath);
        settings = std::make_unique<TMyXmlFile>(settingsPath, QString::fromLatin1(kSettingsAppTag),
                                                QString::fromLatin1(kSettingsDocId), true,
                                                TFileAccess::OwnerOnly);
        if (newSettings) MakeSettingsPrivate(settingsPath);
        language = std::make_unique<TLanguage>(
            QString::fromLatin1(kXmlAppTag),
            LanguageFolder(*settings, QCoreApplication::applicationDirPath()));
        ApplySettings(*settings, *language, *session);
        SetCsvStyle(CsvStyleFor(LanguageCode(language->CurrentFileName()),
                                o.csvSeparator.value_or(ReadCsvSeparator(*settings))));
    } catch (const XmlStoreError& error) {
        Err(XmlStoreErrorText(error));
        return CliFailed;
    }
    for (const QString& line : language->SkippedTexts())
        Err(line);
    // The code page is a setting, known once the settings are read.
    if (password && !ModuleCanHold(*password)) {
        Err(QStringLiteral("kvt-nbiot-config: ") +
            Tr(kCliPasswordCodePageText).arg(CodePageName(ModuleCodePage())));
        return CliUsageError;
    }
    const TJournalLocationParse journal = ChooseJournal(*settings, o.journal, o.noJournal);
    if (!journal.ok) {
        Err(QStringLiteral("kvt-nbiot-config: ") + journal.error);
        return CliUsageError;
    }
    if (o.command == QLatin1String("journal")) return PrintJournal(o, journal.location);
    if (!o.port && o.against.isEmpty() && !HasPortName(*settings)) {
        // No port given and none saved: the settings' default (COM1, ttyS0 here) is seldom the
        // probe and would only time out. The only USB adapter there is is; else ask.
        QString refusal;
        const std::optional<QString> port = OnlyUsbPort(AvailablePorts(), refusal);
        if (!port) {
            Err(QStringLiteral("kvt-nbiot-config: ") + refusal);
            return CliUsageError;
        }
        session->portSettings.portName = *port;
    }

    std::unique_ptr<TJournalWriter> writer;
    if (!journal.location.IsOff())
        writer = std::make_unique<TJournalWriter>(journal.location, DefaultJournalSpoolFolder());
    int exit = CliUsageError;
    // Until the journal has its record: a signal ends the operation, never the record of it.
    // The commissioning round takes the signals itself and ends after the module in hand.
    std::optional<TCliSignals> signalHandlers;
    if (o.command == QLatin1String("commission")) {
        exit = RunCommission(*session, o, password, writer.get());
    } else {
        signalHandlers.emplace(*session);
        TCliCommand command(*session, o, chartWriter);
        command.Prepare(password, writer.get());
        exit = command.Run();
    }
    // The record goes in after the result is out; a journal that fails adds its line but never
    // changes the exit status. A journal that does not answer is waited for a few seconds only.
    if (writer) {
        writer->Finish();
        for (const TJournalNotice& notice : writer->TakeNotices())
            Err(JournalNoticeText(notice));
    }
    return ExitStatusAfterSignals(exit);
}

} // namespace

int RunCli(const QStringList& arguments, const QString& defaultSettingsPath,
           TChartFileWriter chartWriter) {
    const int exit = RunCliCommand(arguments, defaultSettingsPath, chartWriter);
    const QString lost = StandardOutputFailure();
    if (lost.isEmpty()) return exit;
    Err(QStringLiteral("kvt-nbiot-config: standard output could not be written: ") + lost);
    return exit == CliSuccess ? CliFailed : exit;
}
