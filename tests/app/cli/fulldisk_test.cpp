// The command line's files on a full disk, as a script meets them: every file it writes (the
// reports in each format, the chart pictures, a configuration file, a journal export) fails with
// "File not saved: NAME: REASON" and exit code 1, and the old file stays as it was. And a
// journal export keeps its texts from running as formulas in a spreadsheet.

#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"
#include "core/journal/JournalStore.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/FullDisk.h"
#include "support/ProgramRun.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Forty copies of one line; the test later compares the whole file byte for byte, so any byte a
// failed save drops, adds or changes makes that comparison fail.
const QByteArray kOld = QByteArray("old contents, kept whole\n").repeated(40);
// The old file for the .cfg case: a small but complete configuration document.
const QByteArray kOldConfig = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<doc app=\"kvt-nbiot\" id=\"config\" ver=\"1.0\">\n"
                              "\t<Setting>\n\t\t<Operator APN=\"old.apn\" />\n\t</Setting>\n"
                              "</doc>\n";

class CliFullDiskTest : public ::testing::Test {
protected:
    // Both checks are fatal, so no case runs without a working folder and a simulator port.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    // A name inside the ordinary temporary folder, not on the full disk, so files placed here
    // never meet the lack of room.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Every run talks to this fixture's simulator from the temporary folder and keeps settings.xml
    // there too. The only file that goes to the full disk is the --out path each case adds.
    TProgramRun Run(QStringList words) {
        return RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                            QString::fromStdString(simulator.DevicePath()), dir.path(), words,
                            {QStringLiteral("--settings"), Path("settings.xml")});
    }

    // A journal with one record whose texts a spreadsheet would run as formulas.
    QString FormulaJournal() {
        // Built in the temporary folder, before the disk is filled, so writing the journal itself
        // cannot fail for lack of room.
        const QString name = Path("journal.sqlite");
        TJournalStore store;
        EXPECT_TRUE(store.Open(ParseJournalLocation(name).location)) << store.Error().toStdString();
        TJournalRecord record;
        record.uid = QStringLiteral("formula-record");
        record.startedMs =
            QDateTime(QDate(2024, 2, 29), QTime(13, 45), Qt::UTC).toMSecsSinceEpoch();
        record.endedMs = record.startedMs + 1500;
        record.operation = 0;
        record.operationName = QStringLiteral("Read config");
        record.origin = TJournalOrigin::CommandLine;
        record.port = QStringLiteral("ttyUSB0");
        // Each of these texts starts with =, @, - or +, the leading characters a spreadsheet
        // treats as the start of a formula.
        record.serialNumber = QStringLiteral("=1+2");
        record.userId = QStringLiteral("@SUM(1)");
        record.netAddress = QStringLiteral("-2+3");
        record.resultText = QStringLiteral("+cmd");
        EXPECT_TRUE(store.Add({record})) << store.Error().toStdString();
        store.Close();
        return name;
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    // Declared after simulator, so the model it is built from already exists when it is
    // constructed.
    sim::TDemoModule demo{simulator.Model()};
};

TEST_F(CliFullDiskTest, EveryFileTheCommandLineWritesSaysWhyAndKeepsTheOldFile) {
    // Without a mountable full disk the test is skipped, with WhyNot's text, rather than failed.
    TFullDisk disk(1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot().toStdString();
    const QString journal = FormulaJournal();
    const struct {
        const char* name;
        QStringList words;
    } cases[] = {
        {"daily.txt", {"read-archive", "daily", "--no-journal"}},
        {"daily.csv", {"read-archive", "daily", "--no-journal"}},
        {"daily.xls", {"read-archive", "daily", "--no-journal"}},
        {"daily.xlsx", {"read-archive", "daily", "--no-journal"}},
        {"daily.png", {"read-archive", "daily", "--no-journal"}},
        {"daily.svg", {"read-archive", "daily", "--no-journal"}},
        {"events.csv", {"read-archive", "event-archive", "--no-journal"}},
        {"module.cfg", {"read-config", "--no-journal"}},
        {"journal.csv", {"journal", "--journal", journal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString path = disk.Path(name);
        // A configuration file is only ever saved over another one.
        const QByteArray old = name.endsWith(QLatin1String(".cfg")) ? kOldConfig : kOld;
        // Room is made first so the old file can be put in place whole. Then all room is taken
        // away, so the program's save is the write that fails.
        ASSERT_TRUE(disk.LeaveRoom(768 * 1024));
        ASSERT_TRUE(disk.Put(name, old));
        ASSERT_TRUE(disk.LeaveRoom(0));
        const TProgramRun run = Run(c.words + QStringList{QStringLiteral("--out"), path});
        // A script sees exit code 1 and a last error line with the path and the system's text for
        // ENOSPC.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Error: File not saved: ") + path +
                                     QStringLiteral(": ") + qt_error_string(ENOSPC) +
                                     QLatin1Char('\n')))
            << run.err.toStdString();
        EXPECT_EQ(disk.Read(name), old);
        // One entry only: the failed save left no temporary or partial file beside the old one.
        EXPECT_EQ(disk.Entries(), QStringList{name});

        // With room the same command writes the file whole.
        ASSERT_TRUE(disk.LeaveRoom(768 * 1024));
        const TProgramRun again = Run(c.words + QStringList{QStringLiteral("--out"), path});
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        // Contents different from the old ones show that the second run really replaced the file.
        EXPECT_NE(disk.Read(name), old);
        EXPECT_EQ(disk.Entries(), QStringList{name});
        // Frees the room the file took before the next case puts its own old file in place.
        QFile::remove(path);
    }
}

// Runs on the ordinary temporary folder and needs no full disk.
TEST_F(CliFullDiskTest, AJournalExportKeepsFormulaTextsAsText) {
    const QString journal = FormulaJournal();
    const TProgramRun run = Run({QStringLiteral("journal"), QStringLiteral("--journal"), journal,
                                 QStringLiteral("--out"), Path("journal.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile csv(Path("journal.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QList<QByteArray> fields = lines[1].trimmed().split(',');
    for (const char* text : {"'=1+2", "'@SUM(1)", "'-2+3", "'+cmd"})
        EXPECT_TRUE(fields.contains(QByteArray(text))) << text << " in " << lines[1].toStdString();
    // The bare texts must not appear as fields. Each was written only in its quoted form, not also
    // as given.
    for (const char* text : {"=1+2", "@SUM(1)", "-2+3", "+cmd"})
        EXPECT_FALSE(fields.contains(QByteArray(text))) << text;
}

} // namespace
