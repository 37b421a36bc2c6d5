// The report writer the Save action calls: format by extension, replacing an old file, and
// failures that leave no partial file and the old file as it was.

#include "ReportTestSupport.h"
#include "core/files/ReportFile.h"

#include <QFile>
#include <QTemporaryDir>
#ifndef Q_OS_WIN
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

using namespace report_test;

namespace {

const QStringList kNames{"report.txt", "report.xls", "report.xlsx", "report.csv"};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ReportFile, ExtensionPicksTheFormat) {
    const struct {
        const char* name;
        TReportFormat format;
    } cases[] = {
        {"report.xls", TReportFormat::Xls},        {"report.XLS", TReportFormat::Xls},
        {"/a/b.c/Report.Xls", TReportFormat::Xls}, {"report.xlsx", TReportFormat::Xlsx},
        {"REPORT.XLSX", TReportFormat::Xlsx},      {"report.csv", TReportFormat::Csv},
        {"report.CSV", TReportFormat::Csv},        {"report.txt", TReportFormat::Text},
        {"report.dat", TReportFormat::Text},       {"report", TReportFormat::Text},
        {"report.xls.txt", TReportFormat::Text},   {"xls", TReportFormat::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportFormatOf(QString::fromUtf8(c.name)), c.format) << c.name;
}

TEST(ReportFile, EachFormatReplacesAnOldFileAndLeavesNothingElse) {
    QTemporaryDir dir;
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        WriteBytes(path, "old contents");
        const TReportResult result = WriteReportFile(EventSummaryTable(), path);
        ASSERT_TRUE(result.Ok()) << result.detail.toStdString();
        const QByteArray bytes = ReadAll(path);
        EXPECT_NE(bytes, "old contents");
        const QByteArray magic = name.endsWith(".txt")    ? QByteArray("\xFF\xFE", 2)
                                 : name.endsWith(".xls")  ? QByteArray("\xD0\xCF\x11\xE0", 4)
                                 : name.endsWith(".xlsx") ? QByteArray("PK\x03\x04", 4)
                                                          : QByteArray("\xEF\xBB\xBF");
        EXPECT_TRUE(bytes.startsWith(magic));
        // Another user can read the report as any file made in that folder.
        EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
    }
    QStringList expected = kNames;
    expected.sort();
    EXPECT_EQ(FolderEntries(dir.path()), expected);
}

TEST(ReportFile, MissingFolderFailsForEveryFormat) {
    QTemporaryDir dir;
    for (const QString& name : kNames) {
        const TReportResult result = WriteReportFile(DailyTable(), dir.filePath("missing/") + name);
        EXPECT_EQ(result.status, TReportStatus::CannotCreate) << name.toStdString();
    }
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

// A folder that cannot be written: POSIX permissions (a Windows folder's read-only mark does
// not keep files out).
#ifndef Q_OS_WIN
TEST(ReportFile, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The old files themselves may be written by anyone: only the folder stands in the way.
    const auto anyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString& name : kNames) {
        WriteBytes(folder + "/" + name, "old contents");
        ASSERT_TRUE(QFile::setPermissions(folder + "/" + name, anyone));
    }
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, readable));

    // Root writes into any folder: then the writers run in a child that has become "nobody".
    const auto tryAll = [&] {
        int succeeded = 0;
        for (const QString& name : kNames)
            succeeded += WriteReportFile(DailyTable(), folder + "/" + name).Ok() ? 1 : 0;
        return succeeded;
    };
    if (geteuid() == 0) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
            _exit(tryAll());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes that succeeded, or 100: no user change";
    } else {
        EXPECT_EQ(tryAll(), 0);
    }
    for (const QString& name : kNames)
        EXPECT_EQ(ReadAll(folder + "/" + name), "old contents") << name.toStdString();
    QStringList expected = kNames;
    expected.sort();
    EXPECT_EQ(FolderEntries(folder), expected);
    QFile::setPermissions(folder, readable | QFileDevice::WriteOwner);
}
#endif

TEST(ReportFile, TargetThatCannotBeReplacedLeavesNoTemporaryFile) {
    // A folder of the report's name cannot be replaced by a file, whoever runs the test.
    QTemporaryDir dir;
    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        ASSERT_TRUE(QDir().mkdir(path));
        WriteBytes(path + "/inside", "kept");
        EXPECT_FALSE(WriteReportFile(DailyTable(), path).Ok());
        EXPECT_EQ(ReadAll(path + "/inside"), "kept");
    }
    QStringList expected = kNames;
    expected.sort();
    EXPECT_EQ(FolderEntries(dir.path()), expected);
}

TEST(ReportFile, TooManyRowsForXlsFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xls");
    WriteBytes(path, "old contents");
    TReportTable table;
    table.title = "T";
    table.headers = {"N"};
    for (int i = 0; i < 65534; ++i) // with the three rows above the data: one row too many
        table.rows << QStringList{QString::number(i)};
    EXPECT_EQ(WriteReportFile(table, path).status, TReportStatus::TooLarge);
    EXPECT_EQ(ReadAll(path), "old contents");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"big.xls"});

    table.rows.removeLast();
    EXPECT_TRUE(WriteReportFile(table, path).Ok());
}
