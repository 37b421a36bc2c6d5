// What the program writes does not change with the C library's locale. The built program, run
// with LANG at ru_RU.UTF-8 (whose decimal mark is a comma), at en_US.UTF-8 and at C.UTF-8,
// writes the same reports (.txt, .csv, .xls, .xlsx), the same journal exports and the same JSON,
// and every number in a workbook is one a spreadsheet program reads (xlsx_numbers.py, with
// Python's own zip and XML readers). The locales are made by localedef into a folder of the
// test's own (LOCPATH), from the sources of Debian's locales package: no locale of the machine's
// is needed, and a locale that cannot be made fails the test.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"
#include "core/journal/JournalStore.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>

namespace {

// 29.02.2024 13:45:07 UTC, the golden runs' module.
constexpr std::time_t kModuleTime = 1709214307;

const char* const kLocales[] = {"C.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8"};

class LocaleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The demo module's clock is set from local time: UTC here, so its texts are known.
        setenv("TZ", "UTC", 1);
        tzset();
        locales = new QTemporaryDir;
        for (const char* name : {"ru_RU", "en_US"}) {
            QProcess make;
            make.start(QStringLiteral("localedef"),
                       {QStringLiteral("-i"), QString::fromLatin1(name), QStringLiteral("-f"),
                        QStringLiteral("UTF-8"),
                        locales->filePath(QString::fromLatin1(name) + QStringLiteral(".UTF-8"))});
            if (!make.waitForFinished(60000) || make.exitStatus() != QProcess::NormalExit ||
                make.exitCode() != 0)
                madeError += QString::fromLatin1(name) + QStringLiteral(": ") +
                             QString::fromLocal8Bit(make.readAllStandardError()) +
                             make.errorString() + QLatin1Char('\n');
        }
    }
    static void TearDownTestSuite() {
        delete locales;
        locales = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(madeError.isEmpty())
            << "the locales could not be made (Debian's locales package has their sources):\n"
            << madeError.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    // The program's environment with LANG at `locale` and nothing else that names one.
    static QProcessEnvironment Environment(const char* locale) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_CTYPE", "LC_TIME", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LOCPATH"), locales->path());
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return env;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A journal with one record of every kind of value the exports show.
    QString Journal() {
        const QString name = Path(QStringLiteral("journal.sqlite"));
        TJournalStore store;
        EXPECT_TRUE(store.Open(ParseJournalLocation(name).location)) << store.Error().toStdString();
        TJournalRecord record;
        record.uid = QStringLiteral("locale-record");
        record.startedMs =
            QDateTime(QDate(2024, 2, 29), QTime(13, 45), Qt::UTC).toMSecsSinceEpoch();
        record.endedMs = record.startedMs + 1500;
        record.operation = 0;
        record.operationName = QStringLiteral("Read config");
        record.origin = TJournalOrigin::CommandLine;
        record.port = QStringLiteral("ttyUSB0");
        record.serialNumber = QStringLiteral("10000001");
        record.userId = QStringLiteral("meter 522.907");
        record.netAddress = QStringLiteral("21");
        record.resultText = QStringLiteral("Reading complete");
        EXPECT_TRUE(store.Add({record})) << store.Error().toStdString();
        store.Close();
        return name;
    }

    static QTemporaryDir* locales;
    static QString madeError;
    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model(), kModuleTime};
};

QTemporaryDir* LocaleTest::locales = nullptr;
QString LocaleTest::madeError;

// What xlsx_numbers.py says of a workbook: its entries, or the numbers it could not read.
TProgramRun ReadWorkbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KVT_SOURCE_DIR "/tests/app/cli/xlsx_numbers.py"), path});
    EXPECT_TRUE(reader.waitForStarted(10000));
    return FinishProgram(reader);
}

// A settings file that holds the language chosen, or none when `language` is empty.
void WriteSettings(const QString& path, const char* language) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc app=\"kvt-nbiot\" "
                     "id=\"setting\" ver=\"1.0\">";
    if (*language) xml += QByteArray("<Language>") + language + "</Language>";
    xml += "</doc>\n";
    ASSERT_EQ(file.write(xml), xml.size());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST_F(LocaleTest, TheLocalesAreMadeAndTheirDecimalMarkDiffers) {
    // Else the test below would compare three runs in the same locale.
    const std::map<const char*, QString> marks = {{"C.UTF-8", QStringLiteral("522.907")},
                                                  {"en_US.UTF-8", QStringLiteral("522.907")},
                                                  {"ru_RU.UTF-8", QStringLiteral("522,907")}};
    for (const auto& [locale, expected] : marks) {
        QProcess print;
        print.setProcessEnvironment(Environment(locale));
        print.start(QStringLiteral("/usr/bin/printf"),
                    {QStringLiteral("%.3f"), QStringLiteral("522.907")});
        const TProgramRun run = FinishProgram(print);
        EXPECT_EQ(run.out, expected) << locale << ": " << run.err.toStdString();
    }
}

TEST_F(LocaleTest, WhatTheProgramWritesIsTheSameInEveryLocale) {
    const QString journal = Journal();
    const struct {
        const char* words;
        const char* file; // the file the command writes; null: its standard output counts
    } commands[] = {
        {"read-archive daily --out daily.txt", "daily.txt"},
        {"read-archive daily --out daily.csv", "daily.csv"},
        {"read-archive daily --out daily.xls", "daily.xls"},
        {"read-archive daily --out daily.xlsx", "daily.xlsx"},
        {"read-archive daily --json", nullptr},
        {"read-archive event-archive --out events.xlsx", "events.xlsx"},
        {"read-config --json", nullptr},
        {"status --json", nullptr},
        {"journal --out journal.txt", "journal.txt"},
        {"journal --out journal.csv", "journal.csv"},
        {"journal --out journal.xls", "journal.xls"},
        {"journal --out journal.xlsx", "journal.xlsx"},
        {"journal --json", nullptr},
    };
    // Per command: what each locale's run gave.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.words);
        std::map<QString, QString> outputs;
        for (const char* locale : kLocales) {
            SCOPED_TRACE(locale);
            const QString folder = Path(QString::fromLatin1(locale));
            ASSERT_TRUE(QDir().mkpath(folder));
            QStringList words = QString::fromLatin1(c.words).split(QLatin1Char(' '));
            const bool journalCommand = words.first() == QLatin1String("journal");
            // The program's language is English in every locale: this holds the C library's
            // locale to account, not the choice of language.
            WriteSettings(folder + QStringLiteral("/s.xml"), "English");
            QStringList extra = {QStringLiteral("--settings"), folder + QStringLiteral("/s.xml")};
            if (journalCommand)
                extra << QStringLiteral("--journal") << journal;
            else
                extra << QStringLiteral("--no-journal");
            const TProgramRun run = RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                                                 QString::fromStdString(simulator.DevicePath()),
                                                 folder, words, extra, Environment(locale));
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            QString output = run.out;
            if (c.file != nullptr) {
                const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.file);
                if (path.endsWith(QLatin1String(".xlsx"))) {
                    const TProgramRun read = ReadWorkbook(path);
                    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
                    output = read.out;
                } else {
                    output = QString::fromLatin1(ReadAll(path).toHex());
                }
            }
            EXPECT_FALSE(output.isEmpty());
            outputs[QString::fromLatin1(locale)] = output;
        }
        EXPECT_EQ(outputs[QStringLiteral("en_US.UTF-8")], outputs[QStringLiteral("C.UTF-8")]);
        EXPECT_EQ(outputs[QStringLiteral("ru_RU.UTF-8")], outputs[QStringLiteral("C.UTF-8")]);
    }
}

} // namespace

// Until a language is chosen the command line speaks LANG's language, as the window does; a
// chosen one holds whatever LANG says.
TEST_F(LocaleTest, WithoutAChosenLanguageTheCommandLineFollowsLang) {
    const QString missing = Path(QStringLiteral("no-such-port"));
    const struct {
        const char* locale;
        const char* chosen;
        const char* said; // from the language files
    } cases[] = {
        {"ru_RU.UTF-8", "", "Ошибка открытия порта"},
        {"en_US.UTF-8", "", "Error opening port"},
        {"C.UTF-8", "", "Error opening port"},
        {"ru_RU.UTF-8", "English", "Error opening port"},
        {"en_US.UTF-8", "Русский", "Ошибка открытия порта"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.chosen);
        const QString settings = Path(QStringLiteral("lang-%1.xml").arg(++n));
        if (*c.chosen) WriteSettings(settings, c.chosen);
        const TProgramRun run = RunCliOnPort(
            QStringLiteral(KVT_PROGRAM), missing, dir.path(), {QStringLiteral("status")},
            {QStringLiteral("--settings"), settings, QStringLiteral("--no-journal")},
            Environment(c.locale));
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.said))) << run.err.toStdString();
    }
}

// A usage error speaks the language the results would: LANG's until one is chosen, else the
// chosen one, read from the settings --settings names (in either form); no settings file is made
// for it.
TEST_F(LocaleTest, UsageErrorsSpeakTheLanguageOfTheResults) {
    const QString chosen = Path(QStringLiteral("russian.xml"));
    WriteSettings(chosen, "Русский");
    const QString fresh = Path(QStringLiteral("fresh.xml"));
    const struct {
        const char* locale;
        QStringList words;
        const char* said; // from the language files
    } cases[] = {
        {"ru_RU.UTF-8",
         {QStringLiteral("status"), QStringLiteral("--baud"), QStringLiteral("12345"),
          QStringLiteral("--settings"), fresh},
         "допустимо одно из значений"},
        {"en_US.UTF-8",
         {QStringLiteral("status"), QStringLiteral("--baud"), QStringLiteral("12345"),
          QStringLiteral("--settings"), fresh},
         "--baud takes one of"},
        {"en_US.UTF-8",
         {QStringLiteral("nonsense"), QStringLiteral("--settings=") + chosen},
         "неизвестная команда nonsense"},
        {"C.UTF-8",
         {QStringLiteral("status"), QStringLiteral("--settings"), chosen,
          QStringLiteral("--parity"), QStringLiteral("x")},
         "--parity: допустимо no, odd, even, mark или space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale + (u' ' + c.words.join(u' ')).toStdString());
        QStringList words = c.words;
        words.prepend(QStringLiteral("--cli"));
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(Environment(c.locale));
        process.start(QStringLiteral(KVT_PROGRAM), words);
        ASSERT_TRUE(process.waitForStarted(10000));
        const TProgramRun run = FinishProgram(process);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
}
