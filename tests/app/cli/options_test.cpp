// The command line's parser: what each command accepts and what is a usage error.

#include "app/cli/CliOptions.h"
#include "app/cli/CliRunner.h"
#include "core/link/PortList.h"

#include <gtest/gtest.h>

namespace {

// Turns each word into a QString as UTF-8 and hands the list to ParseCliArguments, so a test can
// spell its command line as plain literals.
TCliParse Parse(std::initializer_list<const char*> words) {
    QStringList arguments;
    for (const char* word : words)
        arguments << QString::fromUtf8(word);
    return ParseCliArguments(arguments);
}

// The port options come back as positions in the parser's tables, not as the values typed: --baud
// 9600 gives index 6, --parity=odd index 1 and --stop 1.5 index 1. The timeouts, repeat and poll
// counts are kept as given, and --frame-end off becomes false. The --parity=odd form also shows
// that name=value is read like a name followed by its value.
TEST(CliOptionsTest, PortOptionsBecomeTableIndexes) {
    const TCliParse p =
        Parse({"--cli", "status", "--port", "ttyUSB0", "--baud", "9600", "--parity=odd", "--stop",
               "1.5", "--read-timeout", "250", "--break-timeout", "15", "--repeat", "2", "--polls",
               "3", "--frame-end", "off"});
    // ASSERT rather than EXPECT, because the checks below dereference optionals that a failed
    // parse could leave empty.
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.options.command, QStringLiteral("status"));
    EXPECT_EQ(*p.options.port, QStringLiteral("ttyUSB0"));
    EXPECT_EQ(*p.options.baudIndex, 6);
    EXPECT_EQ(*p.options.parityIndex, 1);
    EXPECT_EQ(*p.options.stopBitsIndex, 1);
    EXPECT_EQ(*p.options.readTimeout, 250);
    EXPECT_EQ(*p.options.breakTimeout, 15);
    EXPECT_EQ(*p.options.repeatCount, 2);
    EXPECT_EQ(p.options.polls, 3);
    EXPECT_EQ(p.options.frameEnd, false);
    // No --settings was given, so the settings path stays empty.
    EXPECT_FALSE(p.options.settingsPath.size());
}

// Each --port of a round is a probe, in the order given.
TEST(CliOptionsTest, CommissionTakesAPortPerProbe) {
    // Three ports, given in both the --port name and the --port=name forms and mixed with --in and
    // --list. ports keeps them in the order typed, not sorted.
    const TCliParse p = Parse({"--cli", "commission", "--port", "ttyUSB0", "--in", "t.cfg",
                               "--port=ttyUSB2", "--list", "l.csv", "--port", "ttyUSB1"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.options.ports, (QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB2"),
                                            QStringLiteral("ttyUSB1")}));
}

TEST(CliOptionsTest, MaskIsEightBytesFirstByteFirst) {
    // Sixteen hex digits in mixed case, read two at a time from the left: "01" becomes byte 0 and
    // "EF" byte 7. Both "cd" and "EF" decode, so the case of the digits does not matter.
    const TCliParse p = Parse({"--cli", "write-event-mask", "--mask", "0123456789abcdEF"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    const std::array<uint8_t, 8> expected = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(p.options.mask, expected);
}

// --help is honoured even beside an unknown command and an unknown option. The parse still reports
// ok, so the caller prints help instead of a usage error.
TEST(CliOptionsTest, HelpWinsOverEverythingElse) {
    EXPECT_TRUE(Parse({"--cli", "--help"}).options.help);
    const TCliParse p = Parse({"--cli", "nonsense", "--bogus", "--help"});
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.options.help);
}

TEST(CliOptionsTest, UsageErrors) {
    // Each case must fail with a message. The cases cover a missing or unknown command or argument
    // and an option without its value. They also cover an option on a command that does not take
    // it, numbers out of range, and a mask of the wrong length or with non-hex digits. Further
    // cases are a value given to the flag --yes, an extension a command cannot write, and --format
    // without --out -, with an unknown value or in upper case. The last ones are --json on a
    // command that refuses it or with --out -, and --port repeated outside a round or one port
    // twice in a round.
    const std::vector<std::vector<const char*>> cases = {
        {"--cli"},
        {"--cli", "frobnicate"},
        {"--cli", "read-config"},
        {"--cli", "write-config"},
        {"--cli", "read-config", "--out"},
        {"--cli", "read-archive"},
        {"--cli", "read-archive", "weekly"},
        {"--cli", "read-archive", "event-status", "--no-weight"},
        {"--cli", "read-archive", "event-mask", "--out", "m.txt"},
        {"--cli", "clear-archive"},
        {"--cli", "clear-archive", "everything"},
        {"--cli", "write-event-mask"},
        {"--cli", "status", "--frame-end", "yes"},
        {"--cli", "write-event-mask", "--mask", "0102"},
        {"--cli", "write-event-mask", "--mask", "01020304050607GG"},
        {"--cli", "change-password", "main"},
        {"--cli", "change-password", "--new", "x"},
        {"--cli", "debug", "reset"},
        {"--cli", "status", "--baud", "12345"},
        {"--cli", "status", "--parity", "E"},
        {"--cli", "status", "--stop", "3"},
        {"--cli", "status", "--read-timeout", "99"},
        {"--cli", "status", "--break-timeout", "abc"},
        {"--cli", "status", "--repeat", "0"},
        {"--cli", "status", "--polls", "0"},
        {"--cli", "status", "--interval", "-1"},
        {"--cli", "status", "--interval", "86401"},
        {"--cli", "debug", "res", "--interval", "2"},
        {"--cli", "read-archive", "daily", "--out", "x.pdf"},
        {"--cli", "read-archive", "event-archive", "--out", "x.png"},
        {"--cli", "read-archive", "event-status", "--out", "x.svg"},
        {"--cli", "journal", "--out", "j.png"},
        {"--cli", "journal", "--csv-separator", ":"},
        {"--cli", "status", "--csv-separator", ";"},
        {"--cli", "status", "--out", "x.txt"},
        {"--cli", "status", "extra"},
        {"--cli", "status", "--unknown"},
        {"--cli", "status", "--yes=1"},
        {"--cli", "write-config", "--in", "a.cfg", "--page", "clock"},
        {"--cli", "diff-config"},
        {"--cli", "diff-config", "--against", "b.cfg"},
        {"--cli", "diff-config", "--in", "a.cfg", "--against"},
        {"--cli", "diff-config", "--in", "a.cfg", "--verify"},
        {"--cli", "read-config", "--out", "a.cfg", "--verify"},
        {"--cli", "write-config", "--in", "a.cfg", "--against", "b.cfg"},
        {"--cli", "write-config", "--in", "a.cfg", "--json"},
        {"--cli", "debug", "res", "--json"},
        {"--cli", "read-archive", "daily", "--out", "-", "--json"},
        {"--cli", "read-archive", "daily", "--out", "d.csv", "--format", "csv"},
        {"--cli", "read-archive", "daily", "--format", "csv"},
        {"--cli", "read-archive", "event-archive", "--out", "-", "--format", "png"},
        {"--cli", "read-archive", "daily", "--out", "-", "--format", "CSV"},
        {"--cli", "read-config", "--out", "-", "--format", "txt"},
        {"--cli", "journal", "--out", "-", "--format", "svg"},
        // Only a round reads the journal for the rows done.
        {"--cli", "write-config", "--in", "a.cfg", "--ignore-journal"},
        // Only a round drives several probes, and each port once.
        {"--cli", "status", "--port", "ttyUSB0", "--port", "ttyUSB1"},
        {"--cli", "commission", "--in", "t.cfg", "--list", "l.csv", "--port", "ttyUSB0", "--port",
         "ttyUSB0"},
    };
    // The cases are vectors rather than initializer lists, so the word conversion that Parse does
    // is repeated here.
    for (const auto& words : cases) {
        QStringList arguments;
        for (const char* word : words)
            arguments << QString::fromUtf8(word);
        const TCliParse p = ParseCliArguments(arguments);
        // The joined words name the failing case in the message.
        EXPECT_FALSE(p.ok) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(p.error.isEmpty()) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CliOptionsTest, CommandWordsAndOptionsInAnyOrder) {
    // --cli stands in the middle, and options come before, between and after the words. The first
    // bare word is taken as the command and the second as its argument.
    const TCliParse p =
        Parse({"--yes", "clear-archive", "--settings", "s.xml", "--cli", "events", "--trace"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.options.command, QStringLiteral("clear-archive"));
    EXPECT_EQ(p.options.argument, QStringLiteral("events"));
    EXPECT_TRUE(p.options.yes);
    EXPECT_TRUE(p.options.trace);
    EXPECT_EQ(p.options.settingsPath, QStringLiteral("s.xml"));
}

TEST(CliOptionsTest, VerifyAndDiffConfigOptions) {
    // No --cli here: ParseCliArguments accepts the words without it.
    TCliParse p = Parse({"write-config", "--page", "device", "--verify", "--in", "a.cfg"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_TRUE(p.options.verify);
    EXPECT_EQ(p.options.page, QStringLiteral("device"));
    // Without --verify the flag is false.
    EXPECT_FALSE(Parse({"write-config", "--in", "a.cfg"}).options.verify);

    // --against=name is read like --against name.
    p = Parse({"diff-config", "--in", "a.cfg", "--against=b.cfg"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.options.in, QStringLiteral("a.cfg"));
    EXPECT_EQ(p.options.against, QStringLiteral("b.cfg"));
}

// --json and --out -: what a script may combine, and the kind each "-" names.
TEST(CliOptionsTest, JsonAndStandardOutput) {
    // --json alone needs no --out, and out stays empty.
    TCliParse p = Parse({"read-config", "--json"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_TRUE(p.options.json);
    EXPECT_TRUE(p.options.out.isEmpty());
    EXPECT_FALSE(Parse({"read-config"}).options.json);

    // Each case pairs the words with the name OutputKindName must give and with whether
    // IsChartExport holds. For --out - the name is "-" plus an extension taken from --format, or
    // .txt when no format is given. A real file keeps its own name, and its extension marks a
    // chart without regard to case, as d.SVG shows.
    const struct {
        std::vector<const char*> words;
        const char* kindName;
        bool chart;
    } cases[] = {
        {{"read-config", "--out", "-"}, "-.txt", false},
        {{"read-archive", "daily", "--out", "-"}, "-.txt", false},
        {{"read-archive", "daily", "--out", "-", "--format", "csv"}, "-.csv", false},
        {{"read-archive", "monthly", "--out", "-", "--format=png"}, "-.png", true},
        {{"read-archive", "yearly", "--out", "-", "--format", "svg"}, "-.svg", true},
        {{"read-archive", "daily", "--out", "d.SVG", "--json"}, "d.SVG", true},
        {{"journal", "--out", "-", "--format", "xlsx"}, "-.xlsx", false},
    };
    for (const auto& c : cases) {
        QStringList arguments;
        for (const char* word : c.words)
            arguments << QString::fromUtf8(word);
        p = ParseCliArguments(arguments);
        // ASSERT inside the loop, because a failed parse would leave options that the next two
        // checks would only misreport.
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(OutputKindName(p.options), QString::fromLatin1(c.kindName));
        EXPECT_EQ(IsChartExport(p.options), c.chart) << c.kindName;
    }
}

} // namespace

TEST(CliOptionsTest, IntervalCsvSeparatorAndTheExtensionsOut) {
    // --interval is read as a number; when it is left out, the interval is 0.
    TCliParse p = Parse({"status", "--polls", "3", "--interval", "10"});
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.options.interval, 10);
    EXPECT_EQ(Parse({"status"}).options.interval, 0);

    // Both the separator character itself and a word for it are accepted: "tab" gives a tab
    // character, and "semicolon" gives the same ';' as ";".
    const struct {
        const char* value;
        char16_t separator;
    } separators[] = {{",", u','}, {";", u';'}, {"tab", u'\t'}, {"semicolon", u';'}};
    for (const auto& c : separators) {
        p = Parse({"journal", "--out", "j.csv", "--csv-separator", c.value});
        ASSERT_TRUE(p.ok) << c.value << ": " << p.error.toStdString();
        EXPECT_EQ(p.options.csvSeparator, QChar(c.separator)) << c.value;
    }

    // Names the command can write (a name without extension is a text report), and the refusal
    // listing what it takes.
    for (const char* out : {"r.txt", "r.XLSX", "r.csv", "r", "r.png", "r.svg"})
        EXPECT_TRUE(Parse({"read-archive", "daily", "--out", out}).ok) << out;
    // The refusal names the command, the rejected extension and the extensions this archive takes.
    // The event archive takes no chart formats.
    p = Parse({"read-archive", "event-archive", "--out", "r.png"});
    EXPECT_EQ(p.error, QStringLiteral("read-archive event-archive cannot write .png files; --out "
                                      "takes .txt .xls .xlsx .csv"));
    // A daily archive's list adds .png and .svg, the chart formats; .pdf is in neither list.
    p = Parse({"read-archive", "daily", "--out", "report.pdf"});
    EXPECT_EQ(p.error, QStringLiteral("read-archive daily cannot write .pdf files; --out takes "
                                      ".txt .xls .xlsx .csv .png .svg"));
    // read-config writes a configuration file under any name.
    EXPECT_TRUE(Parse({"read-config", "--out", "meter.xml"}).ok);
}

// No port given and none saved: the only USB adapter is taken; otherwise the refusal names the
// ports there are.
TEST(CliDefaultPort, TheOnlyUsbAdapterOrARefusalNamingThePorts) {
    // The third field is true for the ttyUSB and ttyACM entries and false for the ttyS ones. The
    // cases treat only the entries with true as adapters.
    const TPortEntry s0{QStringLiteral("ttyS0"), QString(), false};
    const TPortEntry s1{QStringLiteral("ttyS1"), QString(), false};
    const TPortEntry usb0{QStringLiteral("ttyUSB0"), QStringLiteral("FTDI FT232R"), true};
    const TPortEntry acm0{QStringLiteral("ttyACM0"), QString(), true};
    // taken holds the port expected back, and an empty string means a refusal. named lists the
    // words that refusal must contain.
    const struct {
        QList<TPortEntry> ports;
        const char* taken;              // empty: refused
        std::vector<const char*> named; // in the refusal
    } cases[] = {
        {{usb0}, "ttyUSB0", {}},
        {{usb0, s0, s1}, "ttyUSB0", {}},
        {{acm0, usb0, s0}, "", {"ttyACM0", "ttyUSB0"}},
        {{s0, s1}, "", {"ttyS0", "ttyS1"}},
        {{}, "", {"--port"}},
    };
    for (const auto& c : cases) {
        QString refusal;
        // OnlyUsbPort either returns the chosen port or returns nothing and fills refusal.
        const std::optional<QString> port = OnlyUsbPort(c.ports, refusal);
        // A first character of zero marks an empty taken string, which is a case that must be
        // refused.
        if (*c.taken) {
            ASSERT_TRUE(port.has_value());
            EXPECT_EQ(*port, QString::fromLatin1(c.taken));
            continue;
        }
        EXPECT_FALSE(port.has_value());
        for (const char* name : c.named)
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(name))) << refusal.toStdString();
        // Of the three-port cases, only acm0, usb0, s0 reaches this check, because usb0, s0, s1
        // continues above. With two adapters present, the serial port ttyS0 must stay out of the
        // refusal.
        EXPECT_FALSE(refusal.contains(QStringLiteral("ttyS0")) && c.ports.size() == 3)
            << "only the adapters are named when there are several";
    }
}
