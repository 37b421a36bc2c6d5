// Files under faults: the XML store (settings and configuration files) and every report format
// survive a process killed in the middle of a save, and a full disk leaves the old report whole
// with nothing new beside it. (Read-only and missing folders, and the store on a full disk, are
// covered by the store's and the report writers' own suites; any content in a file read is the
// fuzz targets' job.)

#include "core/files/ReportFile.h"
#include "core/files/ReportTable.h"
#include "core/text/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kKeys = 1500;
const QString kApp = QString::fromLatin1(kXmlAppTag);
const QString kSetting = QStringLiteral("setting");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs save(1), save(2), ... in a child process and kills it after `delay`. The child's
// scratch files (the .xlsx writer's) go to `scratch`, so the killed child leaves nothing behind
// in the system's temporary folder.
void KillWhileSaving(const std::function<void(int)>& save, std::chrono::milliseconds delay,
                     const QString& scratch = {}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!scratch.isEmpty()) qputenv("TMPDIR", QFile::encodeName(scratch));
        for (int i = 1;; ++i)
            save(i);
    }
    std::this_thread::sleep_for(delay);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
}

// Every key of one save holds that save's number, so a file mixed from two saves shows.
void SaveGeneration(TMyXmlFile& store, int generation) {
    for (int k = 0; k < kKeys; ++k)
        store.WriteInteger({}, QStringLiteral("Group%1/Key%2").arg(k / 100).arg(k), generation);
    store.Save();
}

int GenerationOf(const QString& path) {
    const TMyXmlFile store(path, kApp, kSetting, false);
    const int generation = store.ReadInteger({}, QStringLiteral("Group0/Key0"), -1);
    for (int k = 0; k < kKeys; ++k)
        if (store.ReadInteger({}, QStringLiteral("Group%1/Key%2").arg(k / 100).arg(k), -2) !=
            generation)
            return -3;
    return generation;
}

TEST(FileFaultsTest, StoreKilledMidSaveKeepsAWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.xml"));
    {
        TMyXmlFile store(path, kApp, kSetting, true);
        SaveGeneration(store, 0);
    }
    for (int delay : {20, 45, 70, 95, 120, 145, 170}) {
        SCOPED_TRACE(delay);
        KillWhileSaving(
            [&path](int i) {
                TMyXmlFile store(path, kApp, kSetting, false);
                SaveGeneration(store, i);
            },
            std::chrono::milliseconds(delay));
        int generation = -1;
        try {
            generation = GenerationOf(path);
        } catch (const XmlStoreError& error) {
            ADD_FAILURE() << error.Message().toStdString();
        }
        EXPECT_GE(generation, 0) << "the file is not one whole save";
    }
    // A save after the kills works and replaces the file.
    TMyXmlFile store(path, kApp, kSetting, false);
    SaveGeneration(store, 7777);
    EXPECT_EQ(GenerationOf(path), 7777);
}

TReportTable BigTable(int generation) {
    TReportTable table;
    table.title = QStringLiteral("Accumulations - Daily ([v] With pulse weight)");
    table.headers = {QStringLiteral("N"), QStringLiteral("Counter 1"), QStringLiteral("Time")};
    for (int i = 0; i < 4000; ++i)
        table.rows << QStringList{QString::number(generation), QString::number(i * 1.5),
                                  QStringLiteral("05-03-2024 14:07:09")};
    return table;
}

// True when the report at path is a complete file of its format.
bool WholeReport(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    if (bytes.isEmpty()) return false;
    if (path.endsWith(QLatin1String(".xls")) || path.endsWith(QLatin1String(".xlsx"))) {
        const char* check = path.endsWith(QLatin1String(".xls"))
                                ? "import sys, xlrd; xlrd.open_workbook(sys.argv[1])"
                                : "import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1])"
                                  ".testzip() is not None)";
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(check), path});
        return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
               python.exitCode() == 0;
    }
    return false; // text reports are compared byte for byte by the caller
}

TEST(FileFaultsTest, ReportsKilledMidSaveKeepAWholeFile) {
    QTemporaryDir dir;
    QTemporaryDir scratch;
    for (const char* name : {"report.txt", "report.csv", "report.xls", "report.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const bool text =
            path.endsWith(QLatin1String(".txt")) || path.endsWith(QLatin1String(".csv"));
        // The complete files of both contents the child alternates between.
        std::array<QByteArray, 2> whole;
        for (int g = 0; g < 2; ++g) {
            ASSERT_TRUE(WriteReportFile(BigTable(g), path).Ok());
            whole[g] = ReadAll(path);
        }
        for (int delay : {15, 60, 110, 190}) {
            SCOPED_TRACE(delay);
            KillWhileSaving([&path](int i) { WriteReportFile(BigTable(i % 2), path); },
                            std::chrono::milliseconds(delay), scratch.path());
            if (text) {
                const QByteArray bytes = ReadAll(path);
                EXPECT_TRUE(bytes == whole[0] || bytes == whole[1]) << bytes.size() << " bytes";
            } else {
                EXPECT_TRUE(WholeReport(path));
            }
        }
    }
}

TEST(FileFaultsTest, ReportsOnAFullDiskFailAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("full.txt"), QStringLiteral("full.csv"),
                               QStringLiteral("full.xls"), QStringLiteral("full.xlsx")};
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    // Each write runs with a file size limit well below the report's size.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    std::vector<TReportResult> results;
    const TReportTable table = BigTable(1);
    for (const QString& name : names) {
        setrlimit(RLIMIT_FSIZE, &limited);
        results.push_back(WriteReportFile(table, dir.filePath(name)));
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    std::signal(SIGXFSZ, oldHandler);

    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_FALSE(results[size_t(i)].Ok());
        EXPECT_EQ(ReadAll(dir.filePath(names[i])), "old contents");
    }
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name),
              expected);
    // With room again every report is written.
    for (const QString& name : names)
        EXPECT_TRUE(WriteReportFile(table, dir.filePath(name)).Ok()) << name.toStdString();
}

} // namespace
