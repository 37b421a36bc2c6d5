/*
 * Builds the program's help as one table and derives three things from it: the command line's
 * help, the full help with the window's section, and the check of the window's own arguments.
 * CliHelpTable holds the text once; CliUsage renders it as it stands, and ProgramUsage renders a
 * copy with every section shown and the window's synopsis folded into the usage line.
 * CheckWindowArguments reads its option names from the table's Window section, so editing a term
 * there changes which arguments the window accepts. WindowArgumentsRefusal turns that check's
 * verdict into a message.
 */
#include "app/cli/CliHelp.h"
#include "app/cli/CliOptions.h"

// The table is built on the first call and kept for the program's life. Its fields point at string
// literals, so the returned reference and everything it points to stay valid. C++ makes that first
// initialisation thread-safe.
const THelpTable& CliHelpTable() {
    // Rows whose term starts with "[" carry further options of the command row above them. The
    // section whose braces end in true is the window's, which ProgramUsage shows by clearing
    // manualOnly. Its terms double as the window's option list: a term with a blank, such as
    // "--modules N", becomes an option that takes a value, while one without a blank, such as
    // "--demo" or "DEBUG", becomes a flag.
    static const THelpTable table{
        "kvt-nbiot-config",
        "configure KVT NB-IoT water meter modules over a serial port",
        "kvt-nbiot-config --cli COMMAND [ARGUMENT] [OPTIONS]",
        "Reads and writes the configuration of KVT NB-IoT modules, battery-powered pulse\n"
        "counters on water meters, over a serial port or optical probe; shows their status,\n"
        "reads and clears their archives, keeps configurations as files, writes reports,\n"
        "commissions boxes of modules and records every operation in a service journal.\n"
        "Without --cli it opens its window; with --cli it runs one command of the window\n"
        "against the module without showing the window.",
        {
            {"Commands",
             {
                 {2, "ports [--json]", "the serial ports present, one a line"},
                 {2, "read-config --out FILE|- [--json]",
                  "reads the whole configuration and saves it as a\n"
                  "configuration file, or prints it as JSON"},
                 {2,
                  "write-config --in FILE [--page device|protocol|params|time|battery|counters|"
                  "timeouts]",
                  "loads the configuration file and writes the whole\n"
                  "configuration, or presses the named page's Write button\n"
                  "(the page's check boxes, as loaded, decide what is written)"},
                 {15, "[--verify]",
                  "then reads the configuration back and compares each\n"
                  "value written; values that differ are listed on\n"
                  "standard error (key: written \"...\", read \"...\"), exit 1"},
                 {15, "[--change-identity]",
                  "lets the file's serial number and network address\n"
                  "replace the module's own; without it a write that\n"
                  "would change either is refused before anything is\n"
                  "written (exit 1)"},
                 {2, "diff-config --in FILE [--against FILE2] [--json]",
                  "reads the module and prints each value that differs\n"
                  "from FILE (key: file \"...\", module \"...\"); left out\n"
                  "are what the module changes or reports by itself (clock,\n"
                  "working time, counters, batteries, identity), the check\n"
                  "boxes and the access code and cipher key, which a module\n"
                  "never gives back. With --against, compares the two\n"
                  "files without a module (key: FILE \"...\", FILE2 \"...\"):\n"
                  "every value but the clock and working time; the access\n"
                  "code and cipher key shown as **. Exit 0 when none\n"
                  "differ, 1 when some do"},
                 {2, "commission --in TEMPLATE --list FILE [--match KEY] [--verify] [--json]",
                  "a round of modules put on the probe one after another:\n"
                  "each gets the template and its row of the list (CSV, a\n"
                  "header row of configuration keys such as\n"
                  "Device/Setting/NetAdr), written whole; without --match\n"
                  "each new module takes the next row, with it the row\n"
                  "whose KEY column holds the module's value; --verify reads\n"
                  "each back and compares. Rows the journal shows as done\n"
                  "are skipped; Ctrl+C ends the round after the current\n"
                  "module. --port given more than once: one round over\n"
                  "several probes at once, each row taken by one of them,\n"
                  "each module written once whichever probe it is on; a\n"
                  "probe that fails is told and the others go on. Exit 0\n"
                  "when every row is done, 1 when not, 2 for a bad\n"
                  "template, list or key"},
                 {15, "[--ignore-journal]",
                  "goes on when the journal cannot be read (or still\n"
                  "waits for records) though the list gives serial\n"
                  "numbers or network addresses; without it such a round\n"
                  "is refused before anything is sent (exit 2), as a\n"
                  "module given its identity before would get another"},
                 {2, "status [--polls N] [--interval SECONDS] [--json]",
                  "polls the device status N times (1 to 1000000, default\n"
                  "1) and prints each snapshot, one \"caption: value\" line\n"
                  "per field; --interval waits SECONDS (0 to 86400, default\n"
                  "0) between two polls"},
                 {2,
                  "read-archive daily|monthly|yearly|event-status|event-archive|event-mask\n"
                  "             [--no-weight] [--out FILE|-] [--format KIND] [--json]\n"
                  "             [--csv-separator ,|;|tab]",
                  "reads the archive and prints it as the text report shows\n"
                  "it, or writes the report to FILE (.txt, .xls, .xlsx,\n"
                  ".csv by its extension; daily, monthly and yearly also\n"
                  ".png and .svg, the consumption chart; another extension\n"
                  "is refused); --no-weight reads the accumulations without\n"
                  "pulse weight. A .csv file has the separator, decimal\n"
                  "mark and dates of the language (English \",\", \".\" and\n"
                  "2026-12-01, Russian \";\", \",\" and 01.12.2026);\n"
                  "--csv-separator or the setting Reports/CsvSeparator\n"
                  "choose the separator"},
                 {2, "clear-archive accumulations|events", "clears the archives (only with --yes)"},
                 {2, "write-event-mask --mask HEX",
                  "the 8 mask bytes as 16 hexadecimal digits, first byte\n"
                  "first"},
                 {2, "change-password main|additional --new TEXT",
                  "replaces one of the module's passwords (at most 8\n"
                  "characters)"},
                 {2, "debug res|off|buf", "a debug request; prints the Debug page's line"},
                 {2,
                  "journal [--serial S] [--since DATE] [--until DATE] [--out FILE|-]\n"
                  "        [--format KIND] [--json] [--csv-separator ,|;|tab]",
                  "prints the service journal's records, newest first, or\n"
                  "writes them to FILE (.txt, .xls, .xlsx, .csv, as\n"
                  "read-archive writes them); --serial\n"
                  "takes a serial number or device ID, DATE is YYYY-MM-DD\n"
                  "or \"YYYY-MM-DD HH:MM\" in local time, --until included"},
             }},
            {"Output for scripts",
             {
                 {2, "--json",
                  "ports, status, read-config, diff-config, read-archive\n"
                  "and journal print their data as one JSON document on\n"
                  "standard output, commission one JSON line per module\n"
                  "as it ends (numbers as numbers, times in ISO 8601 with\n"
                  "their offset, configuration values under the file's\n"
                  "keys, no secrets; docs/json.md); results and errors\n"
                  "stay on standard error with the same exit status"},
                 {2, "--out -",
                  "writes the file to standard output in place of a\n"
                  "file: the configuration file, or the report in the\n"
                  "kind --format names (the same bytes as the file)"},
                 {2, "--format txt|csv|xls|xlsx|png|svg",
                  "the kind --out - writes, txt (the UTF-16 text report)\n"
                  "when not given; png and svg, the chart, for daily,\n"
                  "monthly and yearly only. xls, xlsx and png are refused\n"
                  "(exit 2) while standard output is a terminal. With a\n"
                  "file name its extension tells the kind"},
             }},
            {"Options of every command (port settings default to the settings file)",
             {
                 {2, "--port NAME",
                  "serial port, such as ttyUSB0 or /dev/ttyS0; commission\n"
                  "takes one per probe"},
                 {2, "--baud N",
                  "bits per second: 110, 300, 600, 1200, 2400, 4800, 9600,\n"
                  "14400, 19200, 38400, 56000, 57600, 115200, 128000,\n"
                  "256000, 460800, 921600, 1843200 or 3686400"},
                 {2, "--parity no|odd|even|mark|space", "the parity bit"},
                 {2, "--stop 1|1.5|2", "stop bits"},
                 {2, "--read-timeout MS", "reply timeout, 100 to 65535"},
                 {2, "--break-timeout MS", "gap that ends a reply, 10 to 65535"},
                 {2, "--repeat N", "attempts per request, 1 to 255"},
                 {2, "--frame-end on|off",
                  "end a reply at its checksum (on) or only after the\n"
                  "break timeout (off)"},
                 {2, "--settings FILE", "the settings file (created when missing, never saved)"},
                 {2, "--password TEXT",
                  "answers the password prompt (once per command);\n"
                  "without it the prompt counts as cancelled. TEXT \"-\"\n"
                  "reads it from standard input, which other users of\n"
                  "this computer cannot see (a command line they can)"},
                 {2, "--yes", "answers Yes to the clear questions (else No)"},
                 {2, "--trace",
                  "prints every frame on standard error, as the traffic\n"
                  "monitor shows it (passwords as **)"},
                 {2, "--journal NAME",
                  "the service journal every operation is recorded in: a\n"
                  "SQLite file or postgresql://user@host:port/database\n"
                  "(default: the settings' Journal/Database, else\n"
                  "journal.sqlite in the user's data folder); the server's\n"
                  "password comes from ~/.pgpass or PGPASSWORD"},
                 {2, "--no-journal", "records nothing"},
                 {2, "--help", "this text"},
                 {2, "--version", "the program's version"},
             }},
            {"Window (without --cli)",
             {
                 {2, "--demo", "a simulated module on a pseudo-terminal of the program's own"},
                 {2, "--modules N",
                  "with --demo: N new modules on the probe one after another,\n"
                  "for trying a commissioning round"},
                 {2, "--screenshots FOLDER",
                  "saves every page, tab and dialog of the demo module in\n"
                  "each language as FOLDER/VIEW-LANG.png and ends"},
                 {2, "--settings FILE", "the settings file"},
                 {2, "--journal NAME", "the service journal, as with --cli"},
                 {2, "--no-journal", "records nothing"},
                 {2, "DEBUG", "shows the Debug page"},
             },
             true},
        },
        "--new \"-\" reads the new password from standard input as well (after --password's).\n"
        "\n"
        "Output: data on standard output; the operation's result, as the information line\n"
        "shows it, on standard error.\n"
        "Exit status: 0 success, 1 the operation ended with any other result (Cancelled\n"
        "included), 2 usage error, 130 and 143 after SIGINT and SIGTERM, which end the\n"
        "operation at its next exchange as Interrupted.",
        {
            {"Serial ports",
             {},
             "A port is named as the system names it: ttyUSB0 or ttyACM0 for a USB adapter such "
             "as the optical probe, ttyS0 for a port of the computer, or a whole path such as "
             "/dev/serial/by-id/... or a simulator's /dev/pts/3. On Debian the serial devices "
             "belong to the group dialout: a user outside it is refused with \"Permission "
             "denied\" and the advice to join it (sudo adduser USER dialout, then log in again). "
             "A device no group may use (root:root 0600) is not open to users at all; the "
             "administrator gives access to it, for instance with a udev rule that gives it to "
             "dialout.\n\nWithout --port and without a port in the settings, a command takes the "
             "only USB adapter there is, or is refused (exit 2) with the ports there are."},
            {"Exit status",
             {},
             "0 done.\n\n1 failed: the operation ended with any other result, or diff-config found "
             "values that differ.\n\n2 refused before anything was sent: a usage error, a bad "
             "file, template, list or key, a text the code page cannot hold.\n\n130 or 143 "
             "interrupted by SIGINT (Ctrl+C) or SIGTERM."},
            {"Files",
             {
                 {2, "~/.config/kvt-nbiot-config/kvt-nbiot-config.xml",
                  "the settings file (port, language, code page, journal);\n"
                  "kvt-nbiot-config.xml beside the program instead when one\n"
                  "already lies there (a portable install); --settings names\n"
                  "another"},
                 {2, "~/.local/share/kvt-nbiot-config/journal.sqlite",
                  "the service journal (SQLite) unless the settings or\n"
                  "--journal name another; demo-journal.sqlite for --demo"},
                 {2, "~/.local/share/kvt-nbiot-config/journal-pending/",
                  "records that could not be written to the journal yet;\n"
                  "the next record takes them in"},
                 {2, "/usr/share/kvt-nbiot-config/lang/",
                  "the language files (.xml); the setting\n"
                  "Texts/LanguageFolder names another, or lang beside the\n"
                  "program"},
                 {2, "/usr/lib/x86_64-linux-gnu/kvt-nbiot-config/",
                  "the window, chart, journal and sheets modules, loaded\n"
                  "only from there (the library folder of the program's\n"
                  "architecture; beside the program in a build)"},
             }},
            {"Environment",
             {
                 {2, "PGPASSWORD", "the PostgreSQL journal's password"},
                 {2, "PGPASSFILE", "the PostgreSQL password file in place of ~/.pgpass"},
                 {2, "LANG, LC_ALL",
                  "the character set of file names and arguments, and\n"
                  "the program's own language until one is chosen in the\n"
                  "window (then kept in the settings file)"},
                 {2, "TZ", "local time of the journal's dates and --since/--until"},
                 {2, "XDG_CONFIG_HOME", "the folder of the settings file in place of ~/.config"},
                 {2, "XDG_DATA_HOME",
                  "the folder of the journal and its waiting records in\n"
                  "place of ~/.local/share"},
             }},
            {"Examples",
             {},
             "Read a module on the optical probe and keep its configuration:\n\n"
             "  kvt-nbiot-config --cli read-config --port ttyUSB0 --out 12345678.cfg\n\n"
             "Write a configuration and compare what the module then holds:\n\n"
             "  kvt-nbiot-config --cli write-config --in field.cfg --verify --password -\n\n"
             "Read the daily accumulations into a workbook:\n\n"
             "  kvt-nbiot-config --cli read-archive daily --out daily.xlsx\n\n"
             "Commission a box of modules, one row of the list each, found by serial number:\n\n"
             "  kvt-nbiot-config --cli commission --in template.cfg --list modules.csv \\\n"
             "      --match Device/Setting/SerialNumber --verify\n\n"
             "What was done to one module since the first of the month:\n\n"
             "  kvt-nbiot-config --cli journal --serial 12345678 --since 2026-12-01\n\n"
             "Try it all on the simulator: kvt-nbiot-sim prints its pseudo-terminal, then\n\n"
             "  kvt-nbiot-config --cli status --port /dev/pts/3 --polls 3 --interval 10"},
            {"See also", {}, "kvt-nbiot-sim(1)"},
        },
        "kvt-nbiot-config [--demo [--modules N]] [--screenshots FOLDER] [--settings FILE]\n"
        "[--journal NAME|--no-journal] [DEBUG]\n"
        "kvt-nbiot-config --version",
    };
    // Callers share this one instance; ProgramUsage copies it before changing anything.
    return table;
}

// Renders the shared table unchanged, with manualOnly as set there; ProgramUsage is the variant
// that clears it.
QString CliUsage() {
    return HelpText(CliHelpTable());
}

namespace {

// Qt's own options, which QGuiApplication and QApplication take from the arguments: those that
// take a value, then those that stand alone. Qt reads them with one dash or two.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet",
};
// Names are compared only after IsQtOption has stripped the leading dashes and any =value; the
// entries are plain C strings compared as Latin-1.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Returns true when arg is one of Qt's options, and sets takesValue when its value is the next
// argument. For example, "-style fusion" gives true with takesValue set, so the caller skips
// "fusion"; "--style=fusion" gives true without it; "-sync" gives true and "-sync=1" gives false;
// a word without a leading dash, or a lone "-", gives false. takesValue is written only when true
// is returned.
bool IsQtOption(const QString& arg, bool& takesValue) {
    if (!arg.startsWith(u'-')) return false;
    // One dash or two are removed, never more: "---style" leaves "-style", which matches nothing.
    QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype eq = name.indexOf(u'=');
    // Only the part before the first = is the name; the value after it is not examined.
    if (eq >= 0) name.truncate(eq);
    for (const char* option : kQtValueOptions)
        if (name == QLatin1String(option)) {
            // A value joined by = needs no further argument, so nothing is skipped.
            takesValue = eq < 0;
            return true;
        }
    for (const char* option : kQtFlagOptions)
        if (name == QLatin1String(option) && eq < 0) {
            takesValue = false;
            return true;
        }
    return false;
}

} // namespace

// Sorts the arguments of a start without --cli into a verdict. It returns Help when --help or -h
// stands anywhere among them. Otherwise the first argument that is a command word, or that cannot
// be placed, ends the walk with CommandWithoutCli or UnknownOption and that word; when every
// argument is accepted the verdict is Window. The value after an option that takes one is passed
// over without any check here.
TWindowArguments CheckWindowArguments(const QStringList& arguments) {
    using Kind = TWindowArguments::Kind;
    // Help is tested before the walk, so it wins even over an unknown option that stands before
    // it.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {Kind::Help, QString()};
    // The window's options as its section of the help table names them: "--modules N" takes a
    // value, "--demo" none; a word without dashes ("DEBUG") stands alone.
    QStringList valueOptions;
    QStringList flagOptions;
    for (const THelpSection& section : CliHelpTable().sections) {
        // Only sections whose title begins with "Window" are read; with that title changed, the
        // window would have no options of its own.
        if (!QLatin1String(section.title).startsWith(QLatin1String("Window"))) continue;
        for (const THelpItem& item : section.items) {
            const QString term = QString::fromLatin1(item.term);
            // The first blank splits the term: "--screenshots FOLDER" gives the value option
            // "--screenshots", while "--no-journal" has no blank and becomes a flag.
            const qsizetype space = term.indexOf(u' ');
            if (space > 0)
                valueOptions << term.left(space);
            else
                flagOptions << term;
        }
    }
#ifdef Q_OS_WIN // the screenshots read a module on a COM port
    valueOptions << QStringLiteral("--port");
#endif
    const QStringList commands = CliCommandNames();
    // Walks left to right and stops at the first argument it cannot place. i is advanced past a
    // value inside the body, and an option that takes a value but stands last simply ends the
    // loop.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        bool qtValue = false;
        if (valueOptions.contains(arg)) {
            ++i;
        } else if (flagOptions.contains(arg, Qt::CaseInsensitive) && !arg.startsWith(u'-')) {
            continue; // DEBUG, in any case
        } else if (flagOptions.contains(arg)) {
            continue;
        } else if (IsQtOption(arg, qtValue)) {
            if (qtValue) ++i;
        } else if (commands.contains(arg)) {
            return {Kind::CommandWithoutCli, arg};
        } else {
            // Everything else ends up here, whether an unknown option or a stray word; the refusal
            // tells the two apart by the leading dash.
            return {Kind::UnknownOption, arg};
        }
    }
    return {Kind::Window, QString()};
}

// Gives the message for a refusing verdict, ending in a newline, and an empty string for Window
// and Help, which refuse nothing.
QString WindowArgumentsRefusal(const TWindowArguments& verdict) {
    using Kind = TWindowArguments::Kind;
    switch (verdict.kind) {
    case Kind::UnknownOption:
        // "--foo" gives "unknown option --foo" and "foo" gives "unexpected argument foo"; both
        // messages then point at --help without --cli.
        return QStringLiteral("kvt-nbiot-config: %1 %2\nTry 'kvt-nbiot-config --help'.\n")
            .arg(verdict.word.startsWith(u'-') ? QStringLiteral("unknown option")
                                               : QStringLiteral("unexpected argument"),
                 verdict.word);
    case Kind::CommandWithoutCli:
        // The word fills both places, so for status the advice shows the command line with --cli
        // status.
        return QStringLiteral("kvt-nbiot-config: %1 is a command of the command line: add --cli "
                              "(kvt-nbiot-config --cli %1 ...)\n")
            .arg(verdict.word);
    case Kind::Window:
    case Kind::Help:
        break;
    }
    // Reached for Window and Help. The switch lists every kind without a default, so compilers
    // that warn on unhandled enumerators point at any kind it misses.
    return QString();
}

QString ProgramUsage() {
    // The command line's help with the window's section and synopsis, which only the manual
    // page shows beside --cli --help.
    THelpTable table = CliHelpTable();
    // The copy is changed, not the shared table, so CliUsage keeps the window's section hidden.
    for (THelpSection& section : table.sections)
        section.manualOnly = false;
    QString usage = QString::fromUtf8(table.usage);
    // Each synopsis line starts a new line indented by seven spaces, unless it begins with "[", in
    // which case it continues the line before after one blank. For the three synopsis lines, this
    // gives two new indented lines, with the "[--journal ...]" line joined to the first of them.
    for (const QString& line : QString::fromUtf8(table.manualUsage).split(u'\n'))
        usage += (line.startsWith(u'[') ? QStringLiteral(" ") : QStringLiteral("\n       ")) + line;
    // Static so that the bytes outlive this call while the table's usage pointer is read. It is
    // built on the first call only, which is enough because the usage comes from the constant
    // table alone.
    static const QByteArray usageText = usage.toUtf8();
    table.usage = usageText.constData();
    return HelpText(table);
}
