// The help table as --help prints it and as the manual pages show it: the parser, the help and
// the pages name the same commands and options, the pages read without a warning from groff,
// and the version is the project's.

#include "app/cli/CliHelp.h"
#include "app/cli/CliOptions.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QSet<QString> SetOf(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}

QString ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString ManualPath(const char* name) {
    return QStringLiteral(KVT_MAN_DIR "/") + QString::fromLatin1(name);
}

TProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    process.closeWriteChannel();
    return FinishProgram(process);
}

// "--port" as roff writes it.
QString RoffWord(QString word) {
    return word.replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

// True when the page names `word` in bold as a whole word: "--in" is not "--interval".
bool NamesInBold(const QString& page, const QString& word) {
    // Bold from "\fB" up to the next font change.
    static const QRegularExpression bold(QStringLiteral("\\\\fB(.*?)\\\\f[RP]"));
    const QRegularExpression whole(QStringLiteral("(^|[^a-z\\\\-])") +
                                   QRegularExpression::escape(RoffWord(word)) +
                                   QStringLiteral("($|[^a-z\\\\])"));
    for (const auto& match : bold.globalMatch(page))
        if (whole.match(match.captured(1)).hasMatch()) return true;
    return false;
}

TEST(CliManualTest, HelpNamesEveryOptionAndCommandTheParserTakesAndNoOther) {
    EXPECT_EQ(SetOf(HelpOptionWords(CliHelpTable())), SetOf(CliOptionNames()));
    EXPECT_EQ(SetOf(HelpCommandWords(CliHelpTable())), SetOf(CliCommandNames()));
}

TEST(CliManualTest, ManualPageNamesEveryOptionAndCommandOfTheParser) {
    const QString page = ReadFile(ManualPath("kvt-nbiot-config.1"));
    for (const QString& option : CliOptionNames())
        EXPECT_TRUE(NamesInBold(page, option)) << option.toStdString();
    for (const QString& command : CliCommandNames())
        EXPECT_TRUE(NamesInBold(page, command)) << command.toStdString();
    EXPECT_FALSE(NamesInBold(page, QStringLiteral("--no-such-option")));
    for (const char* section :
         {".SH FILES", ".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH EXAMPLES", ".SH WINDOW"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(section))) << section;
    for (const char* word : {"PGPASSWORD", "PGPASSFILE", "LANG", "journal.sqlite",
                             "journal\\-pending", "lang/", "130", "143"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(word))) << word;
}

// Each option the simulator's --help names is on its page.
TEST(CliManualTest, SimulatorPageNamesEveryOptionOfItsHelp) {
    const TProgramRun help =
        RunProgram(QStringLiteral(KVT_SIM_PROGRAM), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QString page = ReadFile(ManualPath("kvt-nbiot-sim.1"));
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    int options = 0;
    for (const auto& match : option.globalMatch(help.out)) {
        ++options;
        EXPECT_TRUE(page.contains(RoffWord(match.captured())))
            << match.capturedView().toString().toStdString();
    }
    EXPECT_GE(options, 4);
}

// The simulator's usage errors, --version among them (it has none), go to standard error with
// the exit status its page gives them; standard output stays empty.
TEST(CliManualTest, SimulatorUsageErrorsGoToStandardErrorWithTwo) {
    for (const QStringList& words :
         {QStringList{QStringLiteral("--version")}, QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("--baud")},
          QStringList{QStringLiteral("--modules"), QStringLiteral("0")}}) {
        const TProgramRun run = RunProgram(QStringLiteral(KVT_SIM_PROGRAM), words);
        EXPECT_EQ(run.exitCode, 2) << words.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << words.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << words.join(u' ').toStdString();
    }
    EXPECT_TRUE(ReadFile(ManualPath("kvt-nbiot-sim.1")).contains(QStringLiteral("2 usage error")));
}

// groff reads both pages without a warning and lays them out with their sections.
TEST(CliManualTest, PagesFormatWithoutWarnings) {
    for (const char* name : {"kvt-nbiot-config.1", "kvt-nbiot-sim.1"}) {
        const TProgramRun run =
            RunProgram(QStringLiteral("groff"),
                       {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"),
                        QStringLiteral("-ww"), QStringLiteral("-rLL=80n"), ManualPath(name)});
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.err, QString()) << name;
        EXPECT_TRUE(run.out.contains(QStringLiteral("SYNOPSIS"))) << name;
        EXPECT_TRUE(run.out.contains(QStringLiteral("EXAMPLES"))) << name;
    }
}

// The layout of --help, written out by hand: beside the synopsis when it fits in 27 columns,
// under it when not, a further form at column 15.
TEST(CliManualTest, HelpTextPutsDescriptionsAtColumnThirty) {
    const THelpTable table{"p",
                           "does things",
                           "p COMMAND",
                           "Summary.",
                           {{"Commands",
                             {{2, "abcdefghijklmnopqrstuvwxyz0", "fits\nsecond line"},
                              {2, "abcdefghijklmnopqrstuvwxyz01", "does not fit"},
                              {15, "[--x]", "further form"}}},
                            {"Hidden", {{2, "--secret", "never shown"}}, true}},
                           "Closing.",
                           {}};
    EXPECT_EQ(HelpText(table).toStdString(), "Usage: p COMMAND\n"
                                             "\n"
                                             "Summary.\n"
                                             "\n"
                                             "Commands:\n"
                                             "  abcdefghijklmnopqrstuvwxyz0 fits\n"
                                             "                              second line\n"
                                             "  abcdefghijklmnopqrstuvwxyz01\n"
                                             "                              does not fit\n"
                                             "               [--x]          further form\n"
                                             "\n"
                                             "Closing.\n");
    EXPECT_EQ(HelpOptionWords(table), QStringList{QStringLiteral("--x")});
}

// The version written in the top CMakeLists.txt, read by a reader of its own.
QString ProjectVersion() {
    const QString lists = ReadFile(QStringLiteral(KVT_SOURCE_DIR "/CMakeLists.txt"));
    static const QRegularExpression version(
        QStringLiteral("project\\(kvt-nbiot-config VERSION ([0-9.]+)"));
    const auto match = version.match(lists);
    EXPECT_TRUE(match.hasMatch());
    return match.captured(1);
}

TEST(CliManualTest, VersionIsTheProjectsEverywhere) {
    const QString version = ProjectVersion();
    ASSERT_FALSE(version.isEmpty());
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--version")},
          QStringList{QStringLiteral("--cli"), QStringLiteral("--version")}}) {
        const TProgramRun run = RunProgram(QStringLiteral(KVT_PROGRAM), arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QStringLiteral("kvt-nbiot-config ") + version + QLatin1Char('\n'));
    }
    EXPECT_TRUE(ReadFile(QStringLiteral(KVT_BINARY_DIR "/data/org.kvt.NbIotConfig.metainfo.xml"))
                    .contains(QStringLiteral("<release version=\"") + version + QLatin1Char('"')));
    EXPECT_TRUE(ReadFile(ManualPath("kvt-nbiot-config.1"))
                    .contains(QStringLiteral("kvt\\-nbiot\\-config ") + version));
}

} // namespace
