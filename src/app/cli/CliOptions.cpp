/*
 * Turns the command line of the CLI mode into a TCliOptions, with each check's failure reported as
 * one translated error text. ParseCliArguments walks the arguments once. Options that take a value
 * are checked and stored by Store, flags set their booleans, and every other word becomes the
 * command or its argument. Once the command is known, each option seen is checked against its
 * owning commands in the tables, and then the rules that join options together are checked. The
 * same static tables answer CliOptionNames, CliCommandNames and CliOptionBelongsTo.
 * IsCliInvocation, IsVersionRequest and one IsChartExport overload look at the raw argv.
 */
#include "app/cli/CliOptions.h"

#include "app/cli/CliTexts.h"
#include "core/files/ChartFormat.h"
#include "core/files/CsvReport.h"

#include "core/link/PortSettings.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstring>
#include <map>
#include <set>

namespace {

// Options that take a value, and the commands each belongs to (empty: every command).
const std::map<QString, std::set<QString>>& ValueOptions() {
    // Built once on first call; std::map keeps the names sorted, and that order carries into
    // CliOptionNames. An empty owner set lets the option go with any command. The owner check runs
    // only after the whole line is read, because options may come before the command.
    static const std::map<QString, std::set<QString>> options = {
        {QStringLiteral("--port"), {}},
        {QStringLiteral("--baud"), {}},
        {QStringLiteral("--parity"), {}},
        {QStringLiteral("--stop"), {}},
        {QStringLiteral("--read-timeout"), {}},
        {QStringLiteral("--break-timeout"), {}},
        {QStringLiteral("--repeat"), {}},
        {QStringLiteral("--frame-end"), {}},
        {QStringLiteral("--settings"), {}},
        {QStringLiteral("--password"), {}},
        {QStringLiteral("--out"),
         {QStringLiteral("read-config"), QStringLiteral("read-archive"),
          QStringLiteral("journal")}},
        {QStringLiteral("--csv-separator"),
         {QStringLiteral("read-archive"), QStringLiteral("journal")}},
        {QStringLiteral("--journal"), {}},
        {QStringLiteral("--serial"), {QStringLiteral("journal")}},
        {QStringLiteral("--since"), {QStringLiteral("journal")}},
        {QStringLiteral("--until"), {QStringLiteral("journal")}},
        {QStringLiteral("--in"),
         {QStringLiteral("write-config"), QStringLiteral("commission"),
          QStringLiteral("diff-config")}},
        {QStringLiteral("--list"), {QStringLiteral("commission")}},
        {QStringLiteral("--match"), {QStringLiteral("commission")}},
        {QStringLiteral("--against"), {QStringLiteral("diff-config")}},
        {QStringLiteral("--page"), {QStringLiteral("write-config")}},
        {QStringLiteral("--polls"), {QStringLiteral("status")}},
        {QStringLiteral("--interval"), {QStringLiteral("status")}},
        {QStringLiteral("--mask"), {QStringLiteral("write-event-mask")}},
        {QStringLiteral("--format"), {QStringLiteral("read-archive"), QStringLiteral("journal")}},
        {QStringLiteral("--new"), {QStringLiteral("change-password")}},
    };
    return options;
}

// Flags take no value: being present sets a field to true. The flag chain in ParseCliArguments has
// a branch for every flag but --no-weight, which its final else handles. So a flag added here
// needs its own branch there, or it would set noWeight.
const std::map<QString, std::set<QString>>& FlagOptions() {
    static const std::map<QString, std::set<QString>> options = {
        {QStringLiteral("--yes"), {}},
        {QStringLiteral("--trace"), {}},
        {QStringLiteral("--no-weight"), {QStringLiteral("read-archive")}},
        {QStringLiteral("--no-journal"), {}},
        {QStringLiteral("--verify"),
         {QStringLiteral("write-config"), QStringLiteral("commission")}},
        {QStringLiteral("--json"),
         {QStringLiteral("ports"), QStringLiteral("status"), QStringLiteral("read-config"),
          QStringLiteral("diff-config"), QStringLiteral("read-archive"), QStringLiteral("journal"),
          QStringLiteral("commission")}},
        {QStringLiteral("--change-identity"), {QStringLiteral("write-config")}},
        {QStringLiteral("--ignore-journal"), {QStringLiteral("commission")}},
    };
    return options;
}

// Commands and the words their argument may be (empty: no argument).
const std::map<QString, QStringList>& Commands() {
    // A command with a non-empty list needs exactly one of those words right after it. An empty
    // list means any further word is refused as unexpected.
    static const std::map<QString, QStringList> commands = {
        {QStringLiteral("ports"), {}},
        {QStringLiteral("read-config"), {}},
        {QStringLiteral("write-config"), {}},
        {QStringLiteral("diff-config"), {}},
        {QStringLiteral("status"), {}},
        {QStringLiteral("read-archive"),
         {QStringLiteral("daily"), QStringLiteral("monthly"), QStringLiteral("yearly"),
          QStringLiteral("event-status"), QStringLiteral("event-archive"),
          QStringLiteral("event-mask")}},
        {QStringLiteral("clear-archive"),
         {QStringLiteral("accumulations"), QStringLiteral("events")}},
        {QStringLiteral("write-event-mask"), {}},
        {QStringLiteral("change-password"), {QStringLiteral("main"), QStringLiteral("additional")}},
        {QStringLiteral("debug"),
         {QStringLiteral("res"), QStringLiteral("off"), QStringLiteral("buf")}},
        {QStringLiteral("journal"), {}},
        {QStringLiteral("commission"), {}},
    };
    return commands;
}

// Base-10 whole number inside [low, high], both ends included. Returns nullopt for text that is
// not a number or is out of range, e.g. "99" against 100..65535 or "0x10".
std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

// A date "yyyy-MM-dd" or a date and time "yyyy-MM-dd HH:mm[:ss]" (or with "T") in local time:
// the UTC milliseconds of its start, and of the end of the day or minute it names.
std::optional<std::pair<qint64, qint64>> LocalTimeSpan(const QString& text) {
    // A bare date spans local midnight to the next local midnight, so a daylight saving changeover
    // day spans 23 or 25 hours rather than 24.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        return std::pair(date.startOfDay().toMSecsSinceEpoch(),
                         date.addDays(1).startOfDay().toMSecsSinceEpoch());
    }
    // Every 'T' becomes a space, so "2024-02-29T13:45" and "2024-02-29 13:45" parse alike.
    QString normal = text;
    normal.replace(QLatin1Char('T'), QLatin1Char(' '));
    // fromString must match the whole text, so a time without seconds fails the first format and
    // falls through to the second.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime time = QDateTime::fromString(normal, QString::fromLatin1(format));
        if (time.isValid()) {
            // The format's length tells the two apart: "yyyy-MM-dd HH:mm:ss" has 19 characters,
            // giving a 1000 ms span, and "yyyy-MM-dd HH:mm" has 16, giving 60000 ms. For example,
            // "2024-02-29 13:45" covers that whole minute.
            const qint64 step = std::strlen(format) > 16 ? 1000 : 60000;
            return std::pair(time.toMSecsSinceEpoch(), time.toMSecsSinceEpoch() + step);
        }
    }
    return std::nullopt;
}

// Checks and stores one option's value; an error text, or empty.
QString Store(TCliOptions& o, const QString& name, const QString& value) {
    // Writes the parsed number, or nullopt on failure, into the field, so a bad value also clears
    // one given earlier. Returns an error that names the option and its range, or empty.
    const auto number = [&](std::optional<int>& field, int low, int high) {
        field = Number(value, low, high);
        return field ? QString() : Tr(kCliWholeNumberText).arg(name).arg(low).arg(high);
    };
    if (name == QLatin1String("--port")) {
        if (value.isEmpty()) return Tr(kCliPortNameText);
        // Each port may be named once; o.port keeps the last one, and o.ports keeps all of them in
        // order for a commissioning round.
        if (o.ports.contains(value)) return Tr(kCliPortTwiceText).arg(value);
        o.port = value;
        o.ports << value;
    } else if (name == QLatin1String("--baud")) {
        // The stored index is the value's position in BaudRateTexts, so the text must match one
        // entry exactly.
        const qsizetype index = BaudRateTexts().indexOf(value);
        if (index < 0)
            return Tr(kCliTakesOneOfText).arg(name, BaudRateTexts().join(QLatin1Char(' ')));
        o.baudIndex = int(index);
    } else if (name == QLatin1String("--parity")) {
        // The stored index is the position in this list: "no" is 0 and "space" is 4.
        static const QStringList names = {QStringLiteral("no"), QStringLiteral("odd"),
                                          QStringLiteral("even"), QStringLiteral("mark"),
                                          QStringLiteral("space")};
        const qsizetype index = names.indexOf(value);
        if (index < 0) return Tr(kCliParityText);
        o.parityIndex = int(index);
    } else if (name == QLatin1String("--stop")) {
        const qsizetype index = StopBitsTexts().indexOf(value);
        if (index < 0) return Tr(kCliStopText);
        o.stopBitsIndex = int(index);
    } else if (name == QLatin1String("--read-timeout")) {
        // Returns straight away with the lambda's result; empty means stored.
        return number(o.readTimeout, 100, 65535);
    } else if (name == QLatin1String("--break-timeout")) {
        return number(o.breakTimeout, 10, 65535);
    } else if (name == QLatin1String("--repeat")) {
        return number(o.repeatCount, 1, 255);
    } else if (name == QLatin1String("--frame-end")) {
        if (value != QLatin1String("on") && value != QLatin1String("off"))
            return Tr(kCliFrameEndText);
        o.frameEnd = value == QLatin1String("on");
    } else if (name == QLatin1String("--settings")) {
        if (value.isEmpty()) return Tr(kCliFileNameText).arg(name);
        o.settingsPath = value;
    } else if (name == QLatin1String("--password")) {
        o.password = value;
    } else if (name == QLatin1String("--out")) {
        if (value.isEmpty()) return Tr(kCliFileNameText).arg(name);
        o.out = value;
    } else if (name == QLatin1String("--format")) {
        if (value.isEmpty()) return Tr(kCliFormatKindText);
        o.format = value;
    } else if (name == QLatin1String("--csv-separator")) {
        // The separator text is converted first, and a value it cannot convert is refused
        // afterwards.
        o.csvSeparator = CsvSeparatorFromText(value);
        if (!o.csvSeparator) return Tr(kCliCsvSeparatorText);
    } else if (name == QLatin1String("--in")) {
        if (value.isEmpty()) return Tr(kCliFileNameText).arg(name);
        o.in = value;
    } else if (name == QLatin1String("--list")) {
        if (value.isEmpty()) return Tr(kCliFileNameText).arg(name);
        o.list = value;
    } else if (name == QLatin1String("--match")) {
        if (value.isEmpty()) return Tr(kCliMatchText);
        o.matchKey = value;
    } else if (name == QLatin1String("--against")) {
        if (value.isEmpty()) return Tr(kCliFileNameText).arg(name);
        o.against = value;
    } else if (name == QLatin1String("--page")) {
        static const QStringList pages = {QStringLiteral("device"),  QStringLiteral("protocol"),
                                          QStringLiteral("params"),  QStringLiteral("time"),
                                          QStringLiteral("battery"), QStringLiteral("counters"),
                                          QStringLiteral("timeouts")};
        if (!pages.contains(value))
            return Tr(kCliTakesOneOfText).arg(name, pages.join(QLatin1Char(' ')));
        o.page = value;
    } else if (name == QLatin1String("--polls")) {
        std::optional<int> polls;
        // Parsed into a local optional so the field is assigned only on success; an error leaves
        // any earlier value in place.
        if (QString error = number(polls, 1, 1000000); !error.isEmpty()) return error;
        o.polls = *polls;
    } else if (name == QLatin1String("--interval")) {
        std::optional<int> seconds;
        if (QString error = number(seconds, 0, 86400); !error.isEmpty()) return error;
        o.interval = *seconds;
    } else if (name == QLatin1String("--mask")) {
        static const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
        // Exactly 16 hexadecimal digits of either case. Each pair fills one byte in order, so
        // "01ff..." gives mask[0] = 0x01 and mask[1] = 0xff.
        if (value.size() != 16 ||
            !std::all_of(value.begin(), value.end(), [](QChar c) { return hexDigits.contains(c); }))
            return Tr(kCliMaskText);
        for (int i = 0; i < 8; ++i)
            o.mask[i] = uint8_t(value.mid(2 * i, 2).toUInt(nullptr, 16));
    } else if (name == QLatin1String("--new")) {
        o.newPassword = value;
    } else if (name == QLatin1String("--journal")) {
        o.journal = value;
    } else if (name == QLatin1String("--serial")) {
        if (value.isEmpty()) return Tr(kCliSerialText);
        o.serial = value;
    } else if (name == QLatin1String("--since") || name == QLatin1String("--until")) {
        // A --until of "2024-03-01" stores 2024-03-02 00:00 local time, an exclusive end, while a
        // --since of "2024-03-01" stores 2024-03-01 00:00.
        const auto span = LocalTimeSpan(value);
        if (!span) return Tr(kCliDateText).arg(name);
        // --until names the last day or minute taken, so it ends where that one ends.
        if (name == QLatin1String("--since"))
            o.sinceMs = span->first;
        else
            o.untilMs = span->second;
    }
    // Every name in ValueOptions has a branch above; a name without one would be accepted and its
    // value dropped.
    return QString();
}

// A parse result that carries only the error text in place of options.
TCliParse Fail(const QString& error) {
    TCliParse parse;
    parse.error = error;
    return parse;
}

} // namespace

TCliParse ParseCliArguments(const QStringList& arguments) {
    TCliParse parse;
    TCliOptions& o = parse.options;
    QStringList words;
    QStringList options; // for checking against the command once it is known
    // --help or -h anywhere ends the parse with success, before anything else is checked, even
    // arguments that are invalid. --version is in neither table, so the loop below would refuse it
    // as unknown.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        o.help = true;
        parse.ok = true;
        return parse;
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        // --cli only marks CLI mode for IsCliInvocation and is skipped wherever it appears.
        if (arg == QLatin1String("--cli")) continue;
        // Anything not starting with "--", including "-x", is taken as a word: the command or its
        // argument.
        if (!arg.startsWith(QLatin1String("--"))) {
            words << arg;
            continue;
        }
        QString value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--out=a=b.csv" gives the value "a=b.csv". "--out="
        // gives an empty value, which Store then refuses where empty is not allowed.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            value = arg.mid(eq + 1);
            arg.truncate(eq);
            inlineValue = true;
        }
        if (ValueOptions().count(arg)) {
            // Without '=' the next argument is the value even if it looks like an option, so
            // "--password --yes" stores "--yes" as the password.
            if (!inlineValue) {
                if (i + 1 >= arguments.size()) return Fail(Tr(kCliValueMissingText).arg(arg));
                value = arguments.at(++i);
            }
            if (QString error = Store(o, arg, value); !error.isEmpty()) return Fail(error);
        } else if (FlagOptions().count(arg) && !inlineValue) {
            if (arg == QLatin1String("--yes"))
                o.yes = true;
            else if (arg == QLatin1String("--trace"))
                o.trace = true;
            else if (arg == QLatin1String("--no-journal"))
                o.noJournal = true;
            else if (arg == QLatin1String("--verify"))
                o.verify = true;
            else if (arg == QLatin1String("--json"))
                o.json = true;
            else if (arg == QLatin1String("--change-identity"))
                o.changeIdentity = true;
            else if (arg == QLatin1String("--ignore-journal"))
                o.ignoreJournal = true;
            else
                o.noWeight = true;
        } else {
            // Quotes the argument as typed, with any "=value".
            return Fail(Tr(kCliUnknownOptionText).arg(arguments.at(i)));
        }
        // Only the name is recorded, repeats included, for the owner check once the command is
        // known.
        options << arg;
    }
    if (words.isEmpty()) return Fail(Tr(kCliNoCommandText));
    // Options and words may be mixed, so "--port COM3 read-archive daily" and "read-archive --port
    // COM3 daily" parse alike.
    o.command = words.takeFirst();
    const auto command = Commands().find(o.command);
    if (command == Commands().end()) return Fail(Tr(kCliUnknownCommandText).arg(o.command));
    const QStringList& kinds = command->second;
    if (!kinds.isEmpty()) {
        // The command's argument must be the very next word; a missing or wrong word gives the
        // same error.
        if (words.isEmpty() || !kinds.contains(words.first()))
            return Fail(Tr(kCliTakesOneOfText).arg(o.command, kinds.join(QLatin1Char(' '))));
        o.argument = words.takeFirst();
    }
    if (!words.isEmpty()) return Fail(Tr(kCliUnexpectedArgumentText).arg(words.first()));

    // Every option kept above comes from one of the two tables, because unknown names have already
    // failed.
    for (const QString& option : options) {
        const auto value = ValueOptions().find(option);
        const std::set<QString>& owners =
            value != ValueOptions().end() ? value->second : FlagOptions().at(option);
        if (!owners.empty() && !owners.count(o.command))
            return Fail(Tr(kCliNotOfCommandText).arg(option, o.command));
    }
    // What each command cannot do without.
    if (o.command == QLatin1String("read-config") && o.out.isEmpty() && !o.json)
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--out FILE")));
    // The read-config rule above lets --json stand in for --out; write-config, commission and
    // diff-config need their input files whatever else is given.
    if (o.command == QLatin1String("write-config") && o.in.isEmpty())
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--in FILE")));
    if (o.command == QLatin1String("commission") && (o.in.isEmpty() || o.list.isEmpty()))
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--in TEMPLATE --list FILE")));
    // One probe per port: only a round drives several.
    if (o.ports.size() > 1 && o.command != QLatin1String("commission"))
        return Fail(Tr(kCliOnePortText).arg(o.command));
    if (o.command == QLatin1String("diff-config") && o.in.isEmpty())
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--in FILE")));
    // The mask is checked by its option name among those seen, not through a field.
    if (o.command == QLatin1String("write-event-mask") &&
        !options.contains(QStringLiteral("--mask")))
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--mask HEX")));
    // newPassword is tested for presence, so "--new=" with empty text passes this check.
    if (o.command == QLatin1String("change-password") && !o.newPassword)
        return Fail(Tr(kCliNeedsText).arg(o.command, QStringLiteral("--new TEXT")));
    // Any --journal path conflicts with --no-journal.
    if (o.journal && o.noJournal) return Fail(Tr(kCliJournalExclusiveText));
    if (o.command == QLatin1String("journal") && o.noJournal)
        return Fail(Tr(kCliJournalNeededText));
    // With --until exclusive, "--since 2024-03-01 --until 2024-03-01" passes (one whole day), but
    // "--since 2024-03-01 --until 2024-02-29" ends at the start and is refused.
    if (o.sinceMs && o.untilMs && *o.untilMs <= *o.sinceMs)
        return Fail(Tr(kCliUntilBeforeSinceText));
    if (o.command == QLatin1String("read-archive")) {
        // Leaving out the weight applies only to the accumulation archives; an event archive with
        // --no-weight is refused.
        const bool accumulation = o.argument == QLatin1String("daily") ||
                                  o.argument == QLatin1String("monthly") ||
                                  o.argument == QLatin1String("yearly");
        if (o.noWeight && !accumulation) return Fail(Tr(kCliNoWeightText));
        if (!o.out.isEmpty() && o.argument == QLatin1String("event-mask"))
            return Fail(Tr(kCliEventMaskNoReportText));
    }
    // Standard output carries one thing: the document or the file.
    if (o.json && o.out == QLatin1String("-")) return Fail(Tr(kCliJsonAndStdoutText));
    // --format only names the format for standard output. For a command with no formats, the list
    // is empty and every value fails.
    if (!o.format.isEmpty()) {
        if (o.out != QLatin1String("-")) return Fail(Tr(kCliFormatWithStdoutText));
        const QStringList formats = OutputFormats(o.command, o.argument);
        if (!formats.contains(o.format))
            return Fail(Tr(kCliFormatTakesText).arg(formats.join(QLatin1Char(' '))));
    }
    // A report is written in the format its extension names; a name the command cannot write
    // is refused rather than filled with text.
    if (const QStringList accepted = OutExtensions(o); !accepted.isEmpty() && !o.out.isEmpty()) {
        // The suffix is lowercased, so "R.CSV" matches ".csv". A name without a suffix, including
        // "-", skips this check.
        const QString suffix = QFileInfo(o.out).suffix().toLower();
        if (!suffix.isEmpty() && !accepted.contains(QLatin1Char('.') + suffix))
            return Fail(Tr(kCliCannotWriteText)
                            .arg(o.command + (o.argument.isEmpty() ? QString() : u' ' + o.argument),
                                 suffix, accepted.join(QLatin1Char(' '))));
    }
    parse.ok = true;
    return parse;
}

QString OutputKindName(const TCliOptions& options) {
    if (options.out != QLatin1String("-")) return options.out;
    return QStringLiteral("-.") +
           (options.format.isEmpty() ? QStringLiteral("txt") : options.format);
}

// Formats without a dot, for --format; the list is empty for every command but read-archive and
// journal, and charts are added only for the accumulation archives.
QStringList OutputFormats(const QString& command, const QString& argument) {
    QStringList formats;
    if (command == QLatin1String("read-archive") || command == QLatin1String("journal"))
        formats = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xls"),
                   QStringLiteral("xlsx")};
    if (command == QLatin1String("read-archive") &&
        (argument == QLatin1String("daily") || argument == QLatin1String("monthly") ||
         argument == QLatin1String("yearly")))
        formats << QStringLiteral("png") << QStringLiteral("svg");
    return formats;
}

// Same set as OutputFormats but with leading dots, for --out file names. An empty list means the
// name is not checked.
QStringList OutExtensions(const TCliOptions& o) {
    QStringList reports = {QStringLiteral(".txt"), QStringLiteral(".xls"), QStringLiteral(".xlsx"),
                           QStringLiteral(".csv")};
    if (o.command == QLatin1String("journal")) return reports;
    if (o.command != QLatin1String("read-archive")) return {};
    if (o.argument == QLatin1String("daily") || o.argument == QLatin1String("monthly") ||
        o.argument == QLatin1String("yearly"))
        reports << QStringLiteral(".png") << QStringLiteral(".svg");
    return reports;
}

// Raw argv scan that skips argv[0] and needs an exact "--cli".
bool IsCliInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--cli") == 0) return true;
    return false;
}

// True for an accumulation archive whose output name ChartFormatOf recognises, e.g. "--out
// chart.svg", or "--out -" with "--format png", which becomes "-.png".
bool IsChartExport(const TCliOptions& options) {
    return options.command == QLatin1String("read-archive") &&
           (options.argument == QLatin1String("daily") ||
            options.argument == QLatin1String("monthly") ||
            options.argument == QLatin1String("yearly")) &&
           ChartFormatOf(OutputKindName(options)) != TChartFormat::None;
}

// Runs the full parse on argv without the program name, decoded as local 8-bit text. An invalid
// command line or a help request gives false.
bool IsChartExport(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCliParse parse = ParseCliArguments(arguments);
    return parse.ok && !parse.options.help && IsChartExport(parse.options);
}

// --help and --version first, then the value options and the flags, each group sorted. --cli and
// -h are not listed.
QStringList CliOptionNames() {
    QStringList names = {QStringLiteral("--help"), QStringLiteral("--version")};
    for (const auto& [name, owners] : ValueOptions())
        names << name;
    for (const auto& [name, owners] : FlagOptions())
        names << name;
    return names;
}

QStringList CliCommandNames() {
    QStringList names;
    // Sorted, as std::map keeps its keys.
    for (const auto& [name, kinds] : Commands())
        names << name;
    return names;
}

// Same raw scan as IsCliInvocation; it does not check whether --help is also present.
bool IsVersionRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) return true;
    return false;
}

const char* ProgramVersion() {
    return KVT_VERSION;
}

// The same owner rule as ParseCliArguments uses. --help and --version go with every command, and a
// name in neither table goes with none.
bool CliOptionBelongsTo(const QString& option, const QString& command) {
    if (option == QLatin1String("--help") || option == QLatin1String("--version")) return true;
    const auto value = ValueOptions().find(option);
    const auto flag = FlagOptions().find(option);
    if (value == ValueOptions().end() && flag == FlagOptions().end()) return false;
    const std::set<QString>& owners = value != ValueOptions().end() ? value->second : flag->second;
    return owners.empty() || owners.count(command) > 0;
}
