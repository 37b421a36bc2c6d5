// The commission command's JSON Lines: one object on standard output for each module as it ends,
// checked against docs/json/commission.schema.json by python3-jsonschema; the round's progress
// goes to standard error.

#include "support/ProgramRun.h"
#include "support/RoundFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Runs the built program's commission command as a child process against two simulated modules
// with a two-row list and --json, then checks what it printed. Standard output must hold exactly
// one parseable JSON object per row, and the progress summary goes to standard error. Each object
// is checked field by field: row, line, serial, state, reason, differences and values. The
// captured output is then piped to a Python checker with the schema folder, so the process must
// finish before its output is parsed or checked.
class CommissionJsonTest : public RoundFixture {};

TEST_F(CommissionJsonTest, EachModuleEndsWithOneLineOfJson) {
    // Two modules, one per list row; the serials asserted below are 10000001 and 10000002.
    StartStack(2);
    const QString list = WriteFile("list.csv", "Device/Setting/NetAdr;Device/Setting/UserID\r\n"
                                               "21;first\r\n"
                                               "22;\r\n");
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(KVT_PROGRAM), {QStringLiteral("--cli"),
                                                QStringLiteral("commission"),
                                                QStringLiteral("--in"),
                                                Path("template.cfg"),
                                                QStringLiteral("--list"),
                                                list,
                                                QStringLiteral("--verify"),
                                                QStringLiteral("--json"),
                                                QStringLiteral("--port"),
                                                QString::fromStdString(simulator.DevicePath()),
                                                QStringLiteral("--baud"),
                                                QStringLiteral("115200"),
                                                QStringLiteral("--read-timeout"),
                                                QStringLiteral("1500"),
                                                QStringLiteral("--break-timeout"),
                                                QStringLiteral("10"),
                                                QStringLiteral("--settings"),
                                                Path("settings.xml"),
                                                QStringLiteral("--journal"),
                                                Path("journal.sqlite")});
    ASSERT_TRUE(process.waitForStarted(10000));
    // Closes the child's standard input at once, so the command is never fed anything from the
    // test.
    process.closeWriteChannel();
    const TProgramRun run = FinishProgram(process, 120000);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

    // The progress on standard error, nothing but the lines on standard output.
    EXPECT_TRUE(run.err.contains(QStringLiteral("Round ended: 2 of 2 rows done")))
        << run.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so a correct run gives exactly
    // 2 entries; the trailing newline itself is checked on its own just below.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QLatin1Char('\n')));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QJsonParseError error{};
        // The parse error is kept so that a line which is not valid JSON fails with that line
        // printed.
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
        EXPECT_EQ(line.value(QStringLiteral("row")), QJsonValue(i + 1));
        // "line" counts the header while "row" does not: for i = 0, row is 1 and line is 2.
        EXPECT_EQ(line.value(QStringLiteral("line")), QJsonValue(i + 2));
        EXPECT_EQ(line.value(QStringLiteral("serial")),
                  QJsonValue(QStringLiteral("1000000%1").arg(i + 1)));
        EXPECT_EQ(line.value(QStringLiteral("state")), QJsonValue(QStringLiteral("verified")));
        EXPECT_TRUE(line.value(QStringLiteral("reason")).isNull());
        EXPECT_TRUE(line.value(QStringLiteral("differences")).toArray().isEmpty());
        const QJsonObject values = line.value(QStringLiteral("values")).toObject();
        // NetAdr is compared as a JSON number (21, then 22), not as text.
        EXPECT_EQ(values.value(QStringLiteral("Device/Setting/NetAdr")), QJsonValue(21 + i));
    }
    // An empty field left the template's value: it is not among the row's values.
    EXPECT_EQ(QJsonDocument::fromJson(lines[0].toUtf8())
                  .object()
                  .value(QStringLiteral("values"))
                  .toObject()
                  .value(QStringLiteral("Device/Setting/UserID")),
              QJsonValue(QStringLiteral("first")));
    // Row 2's empty UserID field means the key is absent from its values, rather than present with
    // an empty string.
    EXPECT_FALSE(QJsonDocument::fromJson(lines[1].toUtf8())
                     .object()
                     .value(QStringLiteral("values"))
                     .toObject()
                     .contains(QStringLiteral("Device/Setting/UserID")));

    QProcess check;
    // The checker gets the schema folder, the schema's file name and --lines; its exit code of 0
    // is the only pass criterion.
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KVT_SOURCE_DIR "/tests/app/cli/json_check.py"),
                 QStringLiteral(KVT_SOURCE_DIR "/docs/json"),
                 QStringLiteral("commission.schema.json"), QStringLiteral("--lines")});
    ASSERT_TRUE(check.waitForStarted(10000));
    check.write(run.out.toUtf8());
    // Closing stdin after the write gives the checker end of input, so it can finish and exit.
    check.closeWriteChannel();
    const TProgramRun checked = FinishProgram(check);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
}

} // namespace
