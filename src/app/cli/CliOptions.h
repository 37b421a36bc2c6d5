#pragma once
// The command line's words: `--cli COMMAND [ARGUMENT] [OPTIONS]` taken apart and checked, with
// nothing run yet. Anything that does not fit is a usage error.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

struct TCliOptions {
    QString command;  // ports, read-config, write-config, status, read-archive, ...
    QString argument; // the command's word: archive kind, password kind, debug request

    // Port settings; unset ones keep the settings file's values.
    std::optional<QString> port; // the last --port given
    QStringList ports;           // every --port, in order: commission's probes
    std::optional<int> baudIndex;
    std::optional<int> parityIndex;
    std::optional<int> stopBitsIndex;
    std::optional<int> readTimeout;
    std::optional<int> breakTimeout;
    std::optional<int> repeatCount;
    std::optional<bool> frameEnd;

    QString settingsPath;            // empty: the program's default
    std::optional<QString> password; // "-": one line of standard input
    bool yes = false;
    bool trace = false;
    bool help = false;

    // The journal: another one than the settings name, or none at all.
    std::optional<QString> journal;
    bool noJournal = false;
    // The journal command's filter: serial number or device ID, start times from since up to
    // (not including) until, in UTC milliseconds.
    QString serial;
    std::optional<qint64> sinceMs;
    std::optional<qint64> untilMs;

    QString out;       // read-config, read-archive, journal; "-": standard output
    QString format;    // with --out -: the kind of report (txt, csv, xls, xlsx, png, svg)
    bool json = false; // the command's data as JSON on standard output
    std::optional<QChar> csvSeparator; // read-archive, journal: a .csv file's separator
    QString in;                        // write-config, diff-config; commission: the template
    QString list;                      // commission: the module list
    QString matchKey;                  // commission: the key each module's row is found by
    QString page;                      // write-config: a single page's Write button
    bool verify = false; // write-config, commission: read the configuration back and compare
    bool changeIdentity = false; // write-config: may give the module another serial number
    bool ignoreJournal = false;  // commission: go on when the journal cannot show the rows done
    QString against;             // diff-config: a second file in place of the module
    int polls = 1;
    int interval = 0; // status: seconds between two polls
    bool noWeight = false;
    std::array<uint8_t, 8> mask{};      // write-event-mask
    std::optional<QString> newPassword; // change-password; "-": one line of standard input
};

struct TCliParse {
    bool ok = false;
    TCliOptions options;
    QString error; // what is wrong, for a usage error
};

// The arguments after the program name; "--cli" may stand anywhere and is dropped. "--help"
// anywhere asks for the help text, whatever else is wrong.
TCliParse ParseCliArguments(const QStringList& arguments);

// The extensions --out takes for the command, ".txt" first; empty when the command writes a
// file of its own kind (read-config) or none. A name without an extension is a text report.
QStringList OutExtensions(const TCliOptions& options);

// True when the program was started as the command line.
bool IsCliInvocation(int argc, char** argv);

// True when the command line asks for an accumulation archive's chart (read-archive daily,
// monthly or yearly with --out FILE.png or .svg): the one command that draws, and so the one
// that needs the widget libraries.
bool IsChartExport(const TCliOptions& options);
bool IsChartExport(int argc, char** argv);

// The name whose extension tells the kind of file --out writes: the file named, or for "-" a
// name ending in the --format kind (txt when none is given).
QString OutputKindName(const TCliOptions& options);

// The --format kinds a command's --out - takes: reports as txt, csv, xls, xlsx; the
// accumulation archives also as the chart's png and svg; none for the configuration file.
QStringList OutputFormats(const QString& command, const QString& argument);

// The --help text.
QString CliUsage();
// The program's --help without --cli: the command line's and the window's options.
QString ProgramUsage();

// Every option the parser takes, with --help and --version, and every command.
QStringList CliOptionNames();
QStringList CliCommandNames();

// True when the arguments ask for the program's version ("--version" anywhere): the program
// answers it before anything else, with or without --cli.
bool IsVersionRequest(int argc, char** argv);

// The program's version, "1.2.0.2".
const char* ProgramVersion();

// True when the parser takes `option` with `command`.
bool CliOptionBelongsTo(const QString& option, const QString& command);

// What the program's arguments ask for when --cli is not among them, told before the window
// module (and with it any widget library) is loaded.
struct TWindowArguments {
    enum class Kind {
        Window,            // the window's own options only (and Qt's): open it
        Help,              // --help or -h: the help text on standard output
        UnknownOption,     // `word` is no option of the window's
        CommandWithoutCli, // `word` is a command of the command line, given without --cli
    };
    Kind kind = Kind::Window;
    QString word;
};

// The arguments after the program name. The window's options are those of the help table's
// window section; Qt's own (-platform NAME, -style NAME, -reverse, ...) pass as well.
TWindowArguments CheckWindowArguments(const QStringList& arguments);

// The line a refusal of CheckWindowArguments prints on standard error (empty for the others).
QString WindowArgumentsRefusal(const TWindowArguments& verdict);
