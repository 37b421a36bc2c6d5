// The bash completion as bash runs it: the script sourced into a plain bash, its function called
// on a command line, the words it offers compared with what the parser takes.

#include "app/cli/CliOptions.h"
#include "core/link/PortSettings.h"
#include "sim/ModuleSimulator.h"
#include "sim/SimHelp.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TWords = QSet<QString>;

class CliCompletionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // What the completion offers for the last word of `line` (split at spaces; a trailing space
    // starts an empty word), run in the test's folder.
    TWords Complete(const QString& line) {
        QStringList words = line.split(QLatin1Char(' '));
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        QStringList arguments = {
            QStringLiteral("--norc"), QStringLiteral("-c"),
            QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                           "_kvt_nbiot_config; printf '%s\\n' \"${COMPREPLY[@]}\""),
            QStringLiteral("bash"),
            QStringLiteral(KVT_SOURCE_DIR "/data/completion/kvt-nbiot-config")};
        arguments << words;
        bash.start(QStringLiteral("bash"), arguments);
        EXPECT_TRUE(bash.waitForStarted(10000));
        const TProgramRun run = FinishProgram(bash);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        TWords offered;
        for (const QString& word : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            offered.insert(word);
        return offered;
    }

    void Touch(const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
};

TWords SetOf(const QStringList& list) {
    return TWords(list.begin(), list.end());
}

// A command with its first word, as the parser wants it.
QString CommandLine(const QString& command) {
    static const std::map<QString, QString> words = {
        {QStringLiteral("read-archive"), QStringLiteral("daily")},
        {QStringLiteral("clear-archive"), QStringLiteral("events")},
        {QStringLiteral("change-password"), QStringLiteral("main")},
        {QStringLiteral("debug"), QStringLiteral("res")}};
    const auto word = words.find(command);
    return word == words.end() ? command : command + QLatin1Char(' ') + word->second;
}

TEST_F(CliCompletionTest, OffersEveryCommandAndEachCommandsOwnOptions) {
    EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli ")), SetOf(CliCommandNames()));
    for (const QString& command : CliCommandNames()) {
        TWords taken;
        for (const QString& option : CliOptionNames())
            if (CliOptionBelongsTo(option, command)) taken.insert(option);
        EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli ") + CommandLine(command) +
                           QStringLiteral(" --port /dev/ttyS0 --")),
                  taken)
            << command.toStdString();
    }
}

// Every word offered for a command's argument or an option's value is one the parser takes,
// and every word of a fixed set the parser takes is offered.
TEST_F(CliCompletionTest, OffersTheValuesTheParserTakes) {
    const auto takes = [](const QString& line) {
        return ParseCliArguments(line.split(QLatin1Char(' '))).ok;
    };
    struct TCase {
        const char* before; // the command line up to the word completed
        const char* after;  // what the parser needs after it
        int count;          // how many words the set has
    } cases[] = {
        {"--cli read-archive", "", 6},
        {"--cli clear-archive", "", 2},
        {"--cli change-password", "--new x", 2},
        {"--cli debug", "", 3},
        {"--cli ports --parity", "", 5},
        {"--cli ports --stop", "", 3},
        {"--cli ports --frame-end", "", 2},
        {"--cli ports --baud", "", int(BaudRateTexts().size())},
        {"--cli write-config --in a.cfg --page", "", 7},
        {"--cli read-archive daily --out - --format", "", 6},
        {"--cli read-archive event-archive --out - --format", "", 4},
        {"--cli journal --out - --format", "", 4},
    };
    for (const TCase& c : cases) {
        const QString before = QString::fromLatin1(c.before);
        const TWords offered =
            Complete(QStringLiteral("kvt-nbiot-config ") + before + QLatin1Char(' '));
        EXPECT_EQ(offered.size(), c.count) << c.before;
        for (const QString& word : offered) {
            QString line = before + QLatin1Char(' ') + word;
            if (*c.after) line += QLatin1Char(' ') + QString::fromLatin1(c.after);
            EXPECT_TRUE(takes(line)) << line.toStdString();
        }
    }
    // "--opt=value" as one word, and as bash splits it at the "=".
    EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli ports --parity=e")),
              TWords{QStringLiteral("even")});
    EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli ports --parity = e")),
              TWords{QStringLiteral("even")});
    EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli --stop = 2 read-archive d")),
              (TWords{QStringLiteral("daily")}));
    EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config --cli read-archive m")),
              TWords{QStringLiteral("monthly")});
}

// File names by the extensions each --in, --out and --list takes, and folders to walk into.
TEST_F(CliCompletionTest, OffersFilesByTheirExtensions) {
    for (const char* name : {"a.cfg", "b.csv", "c.xlsx", "d.png", "e.txt", "f.xml", "g.svg"})
        Touch(name);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const auto files = [](std::initializer_list<const char*> names) {
        TWords set;
        for (const char* name : names)
            set.insert(QString::fromLatin1(name));
        return set;
    };
    struct TCase {
        const char* line;
        TWords expected;
    } cases[] = {
        {"--cli write-config --in ", files({"a.cfg", "sub/"})},
        {"--cli diff-config --in a.cfg --against ", files({"a.cfg", "sub/"})},
        {"--cli commission --in a.cfg --list ", files({"b.csv", "sub/"})},
        {"--cli read-config --out ", files({"a.cfg", "sub/"})},
        {"--cli read-archive daily --out ",
         files({"b.csv", "c.xlsx", "d.png", "e.txt", "g.svg", "sub/"})},
        {"--cli read-archive event-archive --out ", files({"b.csv", "c.xlsx", "e.txt", "sub/"})},
        {"--cli journal --out ", files({"b.csv", "c.xlsx", "e.txt", "sub/"})},
        {"--cli ports --settings ", files({"f.xml", "sub/"})},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Complete(QStringLiteral("kvt-nbiot-config ") + QString::fromLatin1(c.line)),
                  c.expected)
            << c.line;
}

TEST_F(CliCompletionTest, OffersSerialPortsFromDev) {
    // A pseudo-terminal is there (this one's), but every terminal window has one: --port offers
    // serial devices only, until "/dev/pts/" is typed.
    sim::TModuleSimulator simulator;
    ASSERT_TRUE(simulator.IsValid());
    const QString pts = QString::fromStdString(simulator.DevicePath());
    const TWords ports = Complete(QStringLiteral("kvt-nbiot-config --cli ports --port "));
    for (const QString& port : ports) {
        EXPECT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
        EXPECT_FALSE(port.startsWith(QStringLiteral("/dev/pts/"))) << port.toStdString();
        EXPECT_TRUE(QFile::exists(port)) << port.toStdString();
        // A ttyS is offered only for a UART that is there (its type is not 0).
        if (port.startsWith(QStringLiteral("/dev/ttyS"))) {
            QFile type(QStringLiteral("/sys/class/tty/") + port.mid(5) + QStringLiteral("/type"));
            if (type.open(QIODevice::ReadOnly)) {
                EXPECT_NE(type.readAll().trimmed(), QByteArray("0")) << port.toStdString();
            }
        }
    }
    EXPECT_TRUE(
        Complete(QStringLiteral("kvt-nbiot-config --cli ports --port /dev/pts/")).contains(pts));
    // The window's own options until --cli.
    EXPECT_TRUE(Complete(QStringLiteral("kvt-nbiot-config --")).contains(QStringLiteral("--demo")));
    EXPECT_TRUE(Complete(QStringLiteral("kvt-nbiot-config --")).contains(QStringLiteral("--cli")));
}

// A round takes a --port per probe: each further --port offers the ports not named yet, in
// either form of the option (the simulators' pseudo-terminals, once "/dev/pts/" is typed).
TEST_F(CliCompletionTest, ARepeatedPortOffersThePortsNotNamedYet) {
    sim::TModuleSimulator first, second;
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    const QString a = QString::fromStdString(first.DevicePath());
    const QString b = QString::fromStdString(second.DevicePath());
    ASSERT_TRUE(
        Complete(QStringLiteral("kvt-nbiot-config --cli commission --port /dev/pts/")).contains(a));
    for (const QString& named : {QStringLiteral("--port ") + a, QStringLiteral("--port=") + a}) {
        const TWords offered = Complete(QStringLiteral("kvt-nbiot-config --cli commission ") +
                                        named + QStringLiteral(" --port /dev/pts/"));
        EXPECT_FALSE(offered.contains(a)) << named.toStdString();
        EXPECT_TRUE(offered.contains(b)) << named.toStdString();
        // What is offered, the parser takes after the first.
        for (const QString& port : offered)
            EXPECT_TRUE(
                ParseCliArguments({QStringLiteral("--cli"), QStringLiteral("commission"),
                                   QStringLiteral("--in"), QStringLiteral("t.cfg"),
                                   QStringLiteral("--list"), QStringLiteral("l.csv"),
                                   QStringLiteral("--port"), a, QStringLiteral("--port"), port})
                    .ok)
                << port.toStdString();
    }
}

} // namespace

namespace {

// The simulator's completion offers every option its help names.
TEST_F(CliCompletionTest, SimulatorCompletionOffersEveryOptionOfItsHelp) {
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("--norc"), QStringLiteral("-c"),
                QStringLiteral("source \"$1\"; COMP_WORDS=(kvt-nbiot-sim --); COMP_CWORD=1; "
                               "_kvt_nbiot_sim; printf '%s\\n' \"${COMPREPLY[@]}\""),
                QStringLiteral("bash"),
                QStringLiteral(KVT_SOURCE_DIR "/data/completion/kvt-nbiot-sim")});
    ASSERT_TRUE(bash.waitForStarted(10000));
    const TProgramRun run = FinishProgram(bash);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const TWords offered = SetOf(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    int options = 0;
    for (const auto& match : option.globalMatch(HelpText(SimHelpTable()))) {
        ++options;
        EXPECT_TRUE(offered.contains(match.captured())) << match.captured().toStdString();
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("--first-serial")));
    EXPECT_GE(options, 5);
}

} // namespace
