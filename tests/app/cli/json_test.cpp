// --json and --out - as a script meets them: the built program run against the demo module (its
// clock standing still) on the simulator. Each document is checked against its schema in
// docs/json by python3-jsonschema, and its values against the module's known state and the
// files the same run wrote, read by readers of their own.

#include "sim/ArchiveItems.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// 29.02.2024 13:45:07 UTC, the golden runs' module.
constexpr std::time_t kModuleTime = 1709214307;

// Fixture for each test: a fresh temporary directory and simulator, with the demo module built on
// the simulator's model. Members are constructed in declaration order, so `demo` can use
// `simulator.Model()` only because it is declared after `simulator`.
class CliJsonTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Every `demo` member is built after it, so
    // each demo module reads UTC as local time.
    static void SetUpTestSuite() {
        // The demo module's clock is set from local time: UTC here, so its texts are known.
        setenv("TZ", "UTC", 1);
        // `tzset` makes the C library read `TZ` again. Without it, local time could keep the zone
        // it had before `setenv`.
        tzset();
    }

    // A failed `ASSERT` here ends the test before its body runs, so no command is started without
    // a directory or a simulator port.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Starts from this process's environment and overrides two variables for the child only. `TZ`
    // can differ per run (one test uses MSK-3 while this process stays in UTC), and `LC_ALL` fixes
    // the child's locale to C.UTF-8 so its texts and number forms do not follow the machine.
    QProcessEnvironment Environment(const QString& zone = QStringLiteral("UTC")) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), zone);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return env;
    }

    // The command against the module, with this test's settings and journal.
    TProgramRun Run(const QString& words, const QString& zone = QStringLiteral("UTC")) {
        // `words` is split on single spaces, so no argument given through `Run` can contain a
        // space. The simulator's device path, the temporary directory and `Options()` go with
        // every call.
        return RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                            QString::fromStdString(simulator.DevicePath()), dir.path(),
                            words.split(QLatin1Char(' ')), Options(), Environment(zone));
    }

    // Settings and journal both live in the temporary directory. Each test therefore starts
    // without either, and every run within one test adds to the same journal, which the journal
    // checks count on.
    QStringList Options() const {
        return {QStringLiteral("--settings"), Path(QStringLiteral("settings.xml")),
                QStringLiteral("--journal"), Path(QStringLiteral("journal.sqlite"))};
    }

    // Uses `EXPECT` rather than `ASSERT` so a missing file is reported with its name. `readAll` on
    // the unopened file then gives an empty array, and the following comparison fails rather than
    // the test stopping here.
    QByteArray ReadFile(const QString& name) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model(), kModuleTime};
};

// What python3-jsonschema says of `text` against docs/json/`schema`: empty when it conforms.
QString SchemaFaults(const QString& text, const char* schema, bool lines = false) {
    // The checker gets the schema directory and schema name as arguments and reads the document on
    // standard input.
    QProcess check;
    QStringList arguments = {QStringLiteral(KVT_SOURCE_DIR "/tests/app/cli/json_check.py"),
                             QStringLiteral(KVT_SOURCE_DIR "/docs/json"),
                             QString::fromLatin1(schema)};
    // `lines` only adds `--lines` to the checker's arguments; every call in this file keeps the
    // default.
    if (lines) arguments << QStringLiteral("--lines");
    check.start(QStringLiteral("/usr/bin/python3"), arguments);
    EXPECT_TRUE(check.waitForStarted(10000));
    check.write(text.toUtf8());
    // Closing standard input lets the checker see the end of the document; without it the checker
    // could wait for more input.
    check.closeWriteChannel();
    const TProgramRun run = FinishProgram(check);
    // Exit status 0 means the document conforms. Otherwise the result joins the checker's output
    // with the first 4000 characters of the input, so the failure message shows what was checked.
    if (run.exitCode == 0) return QString();
    return run.out + run.err + QStringLiteral("\nin:\n") + text.left(4000);
}

// Parses a run's standard output as one JSON document. When the output is not an object,
// `object()` gives an empty object, so later lookups yield undefined values and fail their
// comparisons instead of crashing.
QJsonObject Document(const TProgramRun& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    return document.object();
}

// Every command's document conforms to its schema, in each of its forms.
TEST_F(CliJsonTest, EachCommandsDocumentMatchesItsSchema) {
    // Writes `module.cfg` for the `diff-config` cases below; this run also leaves its own record
    // in the journal.
    ASSERT_EQ(Run(QStringLiteral("read-config --out module.cfg")).exitCode, 0);
    const struct {
        const char* words;
        const char* schema;
        int exit;
    } cases[] = {
        {"ports --json", "ports.schema.json", 0},
        {"status --json", "status.schema.json", 0},
        {"status --json --polls 2", "status.schema.json", 0},
        {"read-config --json", "read-config.schema.json", 0},
        {"read-config --json --out again.cfg", "read-config.schema.json", 0},
        {"diff-config --in module.cfg --json", "diff-config.schema.json", 0},
        {"diff-config --in module.cfg --against module.cfg --json", "diff-config.schema.json", 0},
        {"read-archive daily --json", "read-archive.schema.json", 0},
        {"read-archive monthly --no-weight --json", "read-archive.schema.json", 0},
        {"read-archive yearly --json --out yearly.csv", "read-archive.schema.json", 0},
        {"read-archive event-status --json", "read-archive.schema.json", 0},
        {"read-archive event-archive --json", "read-archive.schema.json", 0},
        {"read-archive event-mask --json", "read-archive.schema.json", 0},
        // Last: it finds the records of every run above.
        {"journal --json", "journal.schema.json", 0},
    };
    // `SCOPED_TRACE` puts the command into every failure inside the loop. A wrong exit status does
    // not stop the schema check of the same output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const TProgramRun run = Run(QString::fromLatin1(c.words));
        EXPECT_EQ(run.exitCode, c.exit) << run.err.toStdString();
        EXPECT_EQ(SchemaFaults(run.out, c.schema), QString());
    }
    // The journal is read again after the loop, which also finds the first journal run's record.
    // The expected 12 counts as follows: the first read-config, two status runs, two read-config
    // runs, the diff against the module and six archive reads. Ports, the file-against-file diff
    // and journal do not count.
    const QJsonArray records =
        Document(Run(QStringLiteral("journal --json"))).value(QStringLiteral("records")).toArray();
    // One record for each command above that talked to the module.
    EXPECT_EQ(records.size(), 12);
    // Whole records: the read's configuration without its secrets, an archive read's table.
    int configurations = 0;
    int archives = 0;
    // A missing `config` or `archive` member becomes an empty object through `toObject()`. A
    // record is therefore counted only when the member is present and non-empty.
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        const QJsonObject config = record.value(QStringLiteral("config")).toObject();
        if (!config.isEmpty()) {
            ++configurations;
            // The port must be the number 5555, not the string "5555".
            EXPECT_EQ(config.value(QStringLiteral("Setting/Client/Port")), QJsonValue(5555));
            EXPECT_FALSE(config.contains(QStringLiteral("Setting/Password/Hex")));
        }
        const QJsonObject archive = record.value(QStringLiteral("archive")).toObject();
        if (!archive.isEmpty()) {
            ++archives;
            EXPECT_FALSE(archive.value(QStringLiteral("rows")).toArray().isEmpty());
        }
    }
    // Four configuration reads: the three read-config runs plus the diff-config run that reads the
    // module.
    EXPECT_EQ(configurations, 4); // the four configuration reads
    EXPECT_EQ(archives, 5);       // every archive read but the mask's
}

// The schemas themselves refuse what is wrong: a document is not passed by a schema that takes
// anything.
TEST_F(CliJsonTest, SchemasRefuseWrongDocuments) {
    // Each case below is a document known to be wrong. A non-empty answer from the checker means
    // the schema refused it. Here, a poll object that has none of its fields.
    EXPECT_NE(SchemaFaults(QStringLiteral("{\"polls\": [{}]}"), "status.schema.json"), QString());
    // A password value present in a read-config document.
    EXPECT_NE(SchemaFaults(QStringLiteral("{\"config\": {\"Setting/Password/Hex\": \"x\"}}"),
                           "read-config.schema.json"),
              QString());
    // The port as a string where a number is required.
    EXPECT_NE(SchemaFaults(QStringLiteral("{\"config\": {\"Setting/Client/Port\": \"5555\"}}"),
                           "read-config.schema.json"),
              QString());
    // The current time in a day-first form instead of the offset form the read-config test
    // expects.
    EXPECT_NE(SchemaFaults(QStringLiteral("{\"config\": {\"Device/Time/CurrentTime\": "
                                          "\"29-02-2024 13:45:07\"}}"),
                           "read-config.schema.json"),
              QString());
    // Two documents in one text, checked without `--lines`.
    EXPECT_NE(SchemaFaults(QStringLiteral("{\"ports\": []}\n{\"ports\": []}"), "ports.schema.json"),
              QString());
}

// Every key of the configuration file is in the document, typed, with the same value the file
// of the same read holds (read back by an XML reader of its own); the time carries this
// computer's offset.
TEST_F(CliJsonTest, ReadConfigGivesTheFilesValuesUnderItsKeys) {
    // POSIX `TZ` "MSK-3" is three hours east of UTC, which gives the `+03:00` expected below. The
    // module's clock text stays 13:45:07 in both zones; only the offset changes.
    for (const char* zone : {"UTC", "MSK-3"}) {
        SCOPED_TRACE(zone);
        const TProgramRun run =
            Run(QStringLiteral("read-config --json --out a.cfg"), QString::fromLatin1(zone));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject config = Document(run).value(QStringLiteral("config")).toObject();

        // Each attribute's key: the element path below the root, then the attribute.
        QXmlStreamReader file(ReadFile(QStringLiteral("a.cfg")));
        // Stack of open element names. Start tags push a name and end tags pop it, so `path`
        // always holds the elements enclosing the current one.
        QStringList path;
        int compared = 0;
        while (!file.atEnd()) {
            const QXmlStreamReader::TokenType token = file.readNext();
            if (token == QXmlStreamReader::EndElement) path.removeLast();
            if (token != QXmlStreamReader::StartElement) continue;
            path << file.name().toString();
            // The root element is pushed but gives no key, so keys start one level below it.
            if (path.size() == 1) continue; // the root
            for (const QXmlStreamAttribute& attribute : file.attributes()) {
                // For example, an element Client inside Setting, directly under the root, with
                // attribute Port gives the key `Setting/Client/Port`.
                const QString key = QStringList(path.mid(1)).join(QLatin1Char('/')) +
                                    QLatin1Char('/') + attribute.name().toString();
                const QString text = attribute.value().toString();
                // Keys ending in `/Hex` hold secrets: they must be missing from the document and
                // are not counted in `compared`.
                if (key.endsWith(QLatin1String("/Hex"))) {
                    EXPECT_FALSE(config.contains(key)) << key.toStdString();
                    continue;
                }
                EXPECT_TRUE(config.contains(key)) << key.toStdString();
                const QJsonValue value = config.value(key);
                // `compared` counts every other attribute, including null values and the two date
                // keys whose text is not compared, so the 86 below is the number of non-secret
                // attributes.
                ++compared;
                // Booleans are compared with the file's "1"/"0", and numbers are compared as
                // numbers so that differing text forms of one value still match. Strings are
                // compared verbatim, except the two dates, whose document form differs from the
                // file's and is checked by value further down.
                if (value.isBool()) {
                    EXPECT_EQ(value.toBool() ? "1" : "0", text) << key.toStdString();
                } else if (value.isDouble()) {
                    EXPECT_EQ(value.toDouble(), text.toDouble()) << key.toStdString();
                } else if (value.isString() && key != QLatin1String("Device/Time/CurrentTime") &&
                           key != QLatin1String("Device/Setting/AssemblyData")) {
                    EXPECT_EQ(value.toString(), text) << key.toStdString();
                }
            }
        }
        EXPECT_FALSE(file.hasError());
        EXPECT_EQ(compared, 86);
        // The parameter list area, an element's text in the file.
        EXPECT_TRUE(config.value(QStringLiteral("Parameter/Hex/"))
                        .toString()
                        .startsWith(QStringLiteral("44050401")));
        // Worked: in MSK-3 the document's time reads `2024-02-29T13:45:07+03:00`, and in UTC it
        // reads `+00:00`.
        const QString offset = QString::fromLatin1(zone) == QLatin1String("UTC")
                                   ? QStringLiteral("+00:00")
                                   : QStringLiteral("+03:00");
        EXPECT_EQ(config.value(QStringLiteral("Device/Time/CurrentTime")).toString(),
                  QStringLiteral("2024-02-29T13:45:07") + offset);
        EXPECT_EQ(config.value(QStringLiteral("Device/Setting/AssemblyData")).toString(),
                  QStringLiteral("2021-10-02"));
        // The daylight saving dates the module leaves unset are no time.
        EXPECT_TRUE(config.value(QStringLiteral("Device/Time/SummerTime")).isNull());
        EXPECT_EQ(config.value(QStringLiteral("Setting/Client/Port")), QJsonValue(5555));
        EXPECT_EQ(config.value(QStringLiteral("Device/Time/TimeZone")), QJsonValue(0));
        EXPECT_EQ(config.value(QStringLiteral("Setting/SerialNumber/Text")),
                  QJsonValue(QStringLiteral("00000001")));
        EXPECT_EQ(config.value(QStringLiteral("Device/Setting/ID")),
                  QJsonValue(QStringLiteral("0505")));
        EXPECT_EQ(config.value(QStringLiteral("Setting/Manufacturer/Enable")), QJsonValue(true));
        EXPECT_EQ(config.value(QStringLiteral("Counters/Counter1")), QJsonValue(4204680));
    }
}

// The status dialog's fields of the demo module, written out by hand from its state.
TEST_F(CliJsonTest, StatusGivesNumbersAndTimes) {
    // Two polls; only the first poll's fields are checked below.
    const TProgramRun run = Run(QStringLiteral("status --json --polls 2"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray polls = Document(run).value(QStringLiteral("polls")).toArray();
    ASSERT_EQ(polls.size(), 2);
    const QJsonObject poll = polls.at(0).toObject();
    // The offset is `+00:00` because `Run` defaults the child's `TZ` to UTC.
    EXPECT_EQ(poll.value(QStringLiteral("time")),
              QJsonValue(QStringLiteral("2024-02-29T13:45:07+00:00")));
    EXPECT_EQ(poll.value(QStringLiteral("nextTransmission")),
              QJsonValue(QStringLiteral("2024-03-01T00:00:00+00:00")));
    EXPECT_EQ(poll.value(QStringLiteral("workingTime")), QJsonValue(72329107));
    EXPECT_EQ(poll.value(QStringLiteral("activated")), QJsonValue(true));
    const QJsonObject state = poll.value(QStringLiteral("state")).toObject();
    EXPECT_EQ(state.value(QStringLiteral("code")), QJsonValue(0x55));
    EXPECT_EQ(state.value(QStringLiteral("text")),
              QJsonValue(QStringLiteral("Waiting for the transfer period alarm")));
    EXPECT_EQ(poll.value(QStringLiteral("previousError")).toObject().value(QStringLiteral("code")),
              QJsonValue(0x10));
    EXPECT_EQ(poll.value(QStringLiteral("successfulTransmissions")), QJsonValue(837));
    EXPECT_EQ(poll.value(QStringLiteral("failedTransmissions")), QJsonValue(3));
    EXPECT_EQ(poll.value(QStringLiteral("csq")), QJsonValue(19));
    EXPECT_EQ(poll.value(QStringLiteral("cgatt")), QJsonValue(1));
    EXPECT_EQ(poll.value(QStringLiteral("withWeight")), QJsonValue(true));
    const QJsonObject counter1 = poll.value(QStringLiteral("counter1")).toObject();
    EXPECT_EQ(counter1.value(QStringLiteral("value")), QJsonValue(420.468));
    EXPECT_EQ(counter1.value(QStringLiteral("time")),
              QJsonValue(QStringLiteral("2024-02-29T13:45:07+00:00")));
    EXPECT_EQ(poll.value(QStringLiteral("difference")).toObject().value(QStringLiteral("value")),
              QJsonValue(420.459));
    // Index 1 is the second battery; the array must hold at least two entries for these
    // comparisons to see real values.
    const QJsonObject battery2 = poll.value(QStringLiteral("batteries")).toArray().at(1).toObject();
    EXPECT_EQ(battery2.value(QStringLiteral("maximum")), QJsonValue(17000000));
    EXPECT_EQ(battery2.value(QStringLiteral("charge")), QJsonValue(13986350));
    EXPECT_EQ(battery2.value(QStringLiteral("hourlyDischarge")), QJsonValue(150));
    EXPECT_EQ(battery2.value(QStringLiteral("percent")), QJsonValue(82));
    // The numbers stand as the module's texts show them, not as a double's long form.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"value\": 420.468,"))) << run.out.toStdString();
}

TEST_F(CliJsonTest, ArchivesGiveTheirRecords) {
    const QJsonObject daily = Document(Run(QStringLiteral("read-archive daily --json")));
    EXPECT_EQ(daily.value(QStringLiteral("archive")), QJsonValue(QStringLiteral("daily")));
    // Only the first record of the daily archive is checked.
    const QJsonObject first = daily.value(QStringLiteral("records")).toArray().at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("order")), QJsonValue(837));
    EXPECT_EQ(first.value(QStringLiteral("counter1")), QJsonValue(420.25));
    EXPECT_EQ(first.value(QStringLiteral("counter2")), QJsonValue(0.009));
    EXPECT_EQ(first.value(QStringLiteral("difference")), QJsonValue(420.241));
    EXPECT_EQ(first.value(QStringLiteral("time")),
              QJsonValue(QStringLiteral("2024-02-29T00:00:00+00:00")));

    const QJsonArray kinds = Document(Run(QStringLiteral("read-archive event-status --json")))
                                 .value(QStringLiteral("kinds"))
                                 .toArray();
    // `ASSERT` stops the test here if the count is wrong, so the fixed indexes used below stay in
    // range.
    ASSERT_EQ(kinds.size(), 28);
    const QJsonObject restart = kinds.at(0).toObject();
    EXPECT_EQ(restart.value(QStringLiteral("name")), QJsonValue(QStringLiteral("Restart")));
    EXPECT_EQ(restart.value(QStringLiteral("state")), QJsonValue(false));
    EXPECT_EQ(restart.value(QStringLiteral("count")), QJsonValue(2));
    EXPECT_EQ(restart.value(QStringLiteral("first")),
              QJsonValue(QStringLiteral("2021-11-14T10:20:00+00:00")));
    EXPECT_EQ(restart.value(QStringLiteral("counter1")), QJsonValue(2653607));
    // A kind without a record: every field null.
    EXPECT_TRUE(kinds.at(2).toObject().value(QStringLiteral("count")).isNull());
    EXPECT_TRUE(kinds.at(2).toObject().value(QStringLiteral("state")).isNull());

    const QJsonArray events = Document(Run(QStringLiteral("read-archive event-archive --json")))
                                  .value(QStringLiteral("records"))
                                  .toArray();
    const QJsonObject opto = events.at(0).toObject();
    EXPECT_EQ(opto.value(QStringLiteral("order")), QJsonValue(40));
    EXPECT_EQ(opto.value(QStringLiteral("code")), QJsonValue(5));
    EXPECT_EQ(opto.value(QStringLiteral("event")), QJsonValue(QStringLiteral("Opto")));
    EXPECT_EQ(opto.value(QStringLiteral("marked")), QJsonValue(false));
    EXPECT_EQ(events.at(2).toObject().value(QStringLiteral("marked")), QJsonValue(true));
}

// A record whose event code the program does not know: the code as it came, the event null (the
// grid's "???" is no event's name); the schema allows both a name and null, so only the value
// tells.
TEST_F(CliJsonTest, AnUnknownEventIsNull) {
    // Replaces the demo module's event archive with two records before the run: code 99, which the
    // program does not know, and code 5, which the earlier test shows as Opto.
    sim::TArchiveItems archives(simulator.Model());
    const sim::TDateTime time{7, 45, 13, 29, 2, 24};
    archives.SetEventArchive({{99, false, time, 2}, {5, false, time, 1}});
    const TProgramRun run = Run(QStringLiteral("read-archive event-archive --json"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(SchemaFaults(run.out, "read-archive.schema.json"), QString());
    const QJsonArray records = Document(run).value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 2);
    const QJsonObject unknown = records.at(0).toObject();
    EXPECT_EQ(unknown.value(QStringLiteral("code")), QJsonValue(99));
    // Comparing with an explicit null tells a null `event` apart from a missing key, which would
    // be undefined.
    EXPECT_EQ(unknown.value(QStringLiteral("event")), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(records.at(1).toObject().value(QStringLiteral("event")),
              QJsonValue(QStringLiteral("Opto")));
}

// That a secret differs is told; the secret never shows, neither in the document nor anywhere
// on standard output.
TEST_F(CliJsonTest, DiffConfigTellsOfASecretWithoutItsValue) {
    ASSERT_EQ(Run(QStringLiteral("read-config --out a.cfg")).exitCode, 0);
    QByteArray file = ReadFile(QStringLiteral("a.cfg"));
    // Guards the replacement below. `replace` changes nothing silently when its pattern is
    // missing, and then the diff would lack the password key; that case is reported further down
    // as well.
    ASSERT_TRUE(file.contains("Hex=\"\""));
    file.replace("<Password Enable=\"0\" Hex=\"\"", "<Password Enable=\"1\" Hex=\"61626364\"");
    file.replace("<Client Port=\"5555\"", "<Client Port=\"6000\"");
    QFile b(Path(QStringLiteral("b.cfg")));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(file);
    b.close();
    const TProgramRun run = Run(QStringLiteral("diff-config --in a.cfg --against b.cfg --json"));
    // Exit status 1 is expected here, where the two files differ.
    EXPECT_EQ(run.exitCode, 1);
    const QJsonArray differences = Document(run).value(QStringLiteral("differences")).toArray();
    QStringList keys;
    // Collects every difference's key. The port difference must carry both numbers, while the
    // password difference carries only `secret` and neither value.
    for (const QJsonValue& d : differences) {
        const QJsonObject o = d.toObject();
        keys << o.value(QStringLiteral("key")).toString();
        if (o.value(QStringLiteral("key")) == QJsonValue(QStringLiteral("Setting/Client/Port"))) {
            EXPECT_EQ(o.value(QStringLiteral("expected")), QJsonValue(5555));
            EXPECT_EQ(o.value(QStringLiteral("actual")), QJsonValue(6000));
        }
        if (o.value(QStringLiteral("key")) == QJsonValue(QStringLiteral("Setting/Password/Hex"))) {
            EXPECT_EQ(o.value(QStringLiteral("secret")), QJsonValue(true));
            EXPECT_FALSE(o.contains(QStringLiteral("expected")) ||
                         o.contains(QStringLiteral("actual")));
        }
    }
    EXPECT_TRUE(keys.contains(QStringLiteral("Setting/Password/Hex"))) << run.out.toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("Setting/Client/Port"))) << run.out.toStdString();
    // The access code scrambled or in the clear.
    EXPECT_FALSE(run.out.contains(QStringLiteral("61626364")));
    EXPECT_EQ(SchemaFaults(run.out, "diff-config.schema.json"), QString());
}

// A failure keeps its words on standard error and its exit status; standard output stays empty.
TEST_F(CliJsonTest, ErrorsStayOnStandardErrorWithTheSameExitStatus) {
    // The `diff-config` case names a file that does not exist, so it fails whatever the module
    // does.
    const char* commands[] = {"status", "read-archive daily", "read-config --out a.cfg",
                              "diff-config --in absent.cfg", "read-archive event-mask"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // The fault is added once before each of the two runs, so the plain run and the JSON run
        // both meet it.
        simulator.AddFault(sim::TFault::NoAnswer());
        const QString words = QString::fromLatin1(command) + QStringLiteral(" --repeat 1");
        const TProgramRun plain = Run(words);
        simulator.AddFault(sim::TFault::NoAnswer());
        const TProgramRun json = Run(words + QStringLiteral(" --json"));
        EXPECT_NE(plain.exitCode, 0);
        EXPECT_EQ(json.exitCode, plain.exitCode);
        // The error text must match exactly, so `--json` may not change what goes to standard
        // error.
        EXPECT_EQ(json.err, plain.err);
        EXPECT_EQ(json.out, QString());
    }
}

// --out - writes the bytes the file would hold.
TEST_F(CliJsonTest, OutDashWritesTheFilesBytes) {
    // Each case runs twice: once writing a file, then with `--out -`. The second and third cases
    // both expect the `a.txt` bytes, so `--out -` without `--format` must give the txt form.
    const struct {
        const char* file;   // the same command with --out FILE
        const char* stdout; // the command with --out -
    } cases[] = {
        {"read-config --out a.cfg", "read-config --out -"},
        {"read-archive daily --out a.txt", "read-archive daily --out -"},
        {"read-archive daily --out a.txt", "read-archive daily --out - --format txt"},
        {"read-archive event-archive --out a.csv",
         "read-archive event-archive --out - --format csv"},
        {"read-archive monthly --out a.xls", "read-archive monthly --out - --format xls"},
        {"read-archive yearly --out a.svg", "read-archive yearly --out - --format svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stdout);
        const TProgramRun file = Run(QString::fromLatin1(c.file));
        ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
        // The file name is the last word of the command, for example `a.txt` from "read-archive
        // daily --out a.txt".
        const QString name = QString::fromLatin1(c.file).section(QLatin1Char(' '), -1);
        // Runs the program directly rather than through `Run`, because `Run`'s output arrives as
        // text, which the bytes of binary kinds such as xls would not survive.
        QProcess process;
        QStringList words = QString::fromLatin1(c.stdout).split(QLatin1Char(' '));
        words.prepend(QStringLiteral("--cli"));
        words << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
              << QStringLiteral("--baud") << QStringLiteral("115200") << Options();
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral(KVT_PROGRAM), words);
        ASSERT_TRUE(process.waitForStarted(10000));
        // Closing standard input gives the child end of input at once, so it never waits for
        // input.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QByteArray bytes = process.readAllStandardOutput();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, ReadFile(name));
    }
}

// Standard output that takes nothing (a full disk): the run fails and says so, as a file that
// cannot be saved does.
TEST_F(CliJsonTest, StandardOutputThatCannotBeWrittenFails) {
    const struct {
        const char* words;
        const char* says;
    } cases[] = {
        {"read-archive daily --out - --format csv", "File not saved: -: "},
        {"read-config --out -", "File not saved: -: "},
        {"read-archive daily --json", "standard output could not be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        QProcess process;
        QStringList words = QString::fromLatin1(c.words).split(QLatin1Char(' '));
        words.prepend(QStringLiteral("--cli"));
        words << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
              << QStringLiteral("--baud") << QStringLiteral("115200") << Options();
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(Environment());
        // Every write to /dev/full fails with "no space left on device", as on a full disk.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(KVT_PROGRAM), words);
        ASSERT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        const TProgramRun run = FinishProgram(process);
        // All three cases must fail with exit status 1 and name the cause on standard error.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
    }
}

// Standard output on a pseudo-terminal: the kinds that are no text are refused before anything
// is sent; text kinds go out.
TEST_F(CliJsonTest, BinaryKindsToATerminalAreRefused) {
    const struct {
        const char* words;
        int exit;
    } cases[] = {
        {"read-archive daily --out - --format xls", 2},
        {"read-archive daily --out - --format xlsx", 2},
        {"read-archive daily --out - --format png", 2},
        {"journal --out - --format xlsx", 2},
        {"journal --out - --format csv", 0},
        {"read-config --out -", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Clears the simulator's request count so that `RequestCount` below covers only this
        // case's run.
        simulator.ClearRequests();
        int master = -1;
        int slave = -1;
        // `slave` becomes the child's standard output, so the program sees a terminal. The test
        // reads what it shows from `master`.
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        QProcess process;
        QStringList words = QString::fromLatin1(c.words).split(QLatin1Char(' '));
        words.prepend(QStringLiteral("--cli"));
        words << QStringLiteral("--port") << QString::fromStdString(simulator.DevicePath())
              << QStringLiteral("--baud") << QStringLiteral("115200") << Options();
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(Environment());
        // The modifier runs in the child after fork and before exec, putting the terminal on file
        // descriptor 1 while standard error stays with the `QProcess`.
        process.setChildProcessModifier([slave] { ::dup2(slave, STDOUT_FILENO); });
        process.start(QStringLiteral(KVT_PROGRAM), words);
        ASSERT_TRUE(process.waitForStarted(10000));
        ::close(slave);
        process.closeWriteChannel();
        // Read the terminal while the program writes, so that it never waits for room.
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        QByteArray shown;
        char buffer[4096];
        // Waits in 50 ms steps and drains the terminal between them. A full terminal buffer would
        // otherwise block the program's writes and stop it from finishing.
        while (!process.waitForFinished(50)) {
            ssize_t n = 0;
            while ((n = ::read(master, buffer, sizeof buffer)) > 0)
                shown.append(buffer, n);
        }
        ::close(master);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exit) << err.toStdString();
        // For a refused kind, the message must ask for a redirect, and zero simulator requests
        // show that the refusal came before anything was sent to the module. Cases that succeed
        // are checked only by their exit status.
        if (c.exit == 2) {
            EXPECT_TRUE(err.contains(QStringLiteral("redirect standard output")))
                << err.toStdString();
            EXPECT_EQ(simulator.RequestCount(), 0u);
        }
    }
}

} // namespace
