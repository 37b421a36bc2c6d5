// Reports whose rows come one at a time: the same file as the whole table gives, in every
// format (the .xlsx read back from its XML parts); a source that stops leaves the old file as it
// was and nothing beside it; the .xls format's row limit.

#include "ReportTestSupport.h"
#include "core/files/ReportFile.h"
#include "core/files/ReportStream.h"
#include "core/files/XlsWriter.h"

#include <QTemporaryDir>

using namespace report_test;

namespace {

// A journal-like table of `rows` rows: texts, numbers, blanks, a quote and a formula-like text.
TReportTable Sample(int rows) {
    TReportTable t;
    t.title = QStringLiteral("Журнал");
    t.headers = {"Start", "Operation", "Serial", "Code", "Duration", "Note"};
    for (int r = 0; r < rows; ++r)
        t.rows << QStringList{QStringLiteral("01.02.2026 10:%1:00").arg(r % 60, 2, 10, QChar('0')),
                              r % 4 == 0 ? QStringLiteral("Чтение конфигурации")
                                         : QStringLiteral("Write"),
                              QStringLiteral("SN%1").arg(r * 37 % 1000, 6, 10, QChar('0')),
                              QString::number(r % 5 - 2),
                              QStringLiteral("%1.%2").arg(r % 9).arg(r % 10),
                              r % 7 == 0 ? QStringLiteral("=\"a, b\"") : QString()};
    return t;
}

// The table as a source; `stopAfter` rows handed, it stops (-1: never).
TReportSource SourceOf(const TReportTable& table, int* passes, int stopAfter = -1) {
    TReportSource source;
    source.title = table.title;
    source.headers = table.headers;
    source.rows = [&table, passes, stopAfter](const auto& take) {
        ++*passes;
        for (int r = 0; r < table.rows.size(); ++r) {
            if (r == stopAfter) return false;
            if (!take(table.rows[r])) return false;
        }
        return true;
    };
    return source;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(ReportStreamTest, EachFormatWritesWhatTheWholeTableWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // More rows than one piece of the file takes.
    const TReportTable table = Sample(3000);
    for (const char* extension : {"txt", "csv", "xls"}) {
        SCOPED_TRACE(extension);
        const QString whole = dir.filePath(QStringLiteral("whole.") + extension);
        const QString streamed = dir.filePath(QStringLiteral("streamed.") + extension);
        ASSERT_TRUE(WriteReportFile(table, whole));
        int passes = 0;
        const TReportResult written = WriteReportStream(SourceOf(table, &passes), streamed);
        ASSERT_TRUE(written) << written.detail.toStdString();
        EXPECT_EQ(passes, ReportPasses(ReportFormatOf(streamed)));
        EXPECT_TRUE(Bytes(whole) == Bytes(streamed));
    }
    if (!ToolPresent(kPython)) GTEST_SKIP() << "python3 is needed to read the workbooks back";
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    const QString streamed = dir.filePath(QStringLiteral("streamed.xlsx"));
    ASSERT_TRUE(WriteReportFile(table, whole));
    int passes = 0;
    ASSERT_TRUE(WriteReportStream(SourceOf(table, &passes), streamed));
    EXPECT_EQ(passes, 1);
    const QJsonObject expected = ReadWorkbook(QStringLiteral("read_xlsx.py"), whole);
    const QJsonObject read = ReadWorkbook(QStringLiteral("read_xlsx.py"), streamed);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(read.value("nrows").toInt(), 3 + 3000);
    for (const char* key : {"sheets", "nrows", "ncols", "cells", "kinds", "styles", "frozen",
                            "horzSplit", "columns", "rowHeights"})
        EXPECT_EQ(read.value(key), expected.value(key)) << key;
}

TEST(ReportStreamTest, ASourceThatStopsLeavesTheOldFileAndNothingBeside) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TReportTable table = Sample(5000);
    for (const char* extension : {"txt", "csv", "xls", "xlsx"}) {
        // Stopped in the first pass, and (text) in the second, past the first pieces written.
        for (const int stopAfter : {10, 4000}) {
            SCOPED_TRACE(std::string(extension) + " stopped after " + std::to_string(stopAfter));
            const QString path = dir.filePath(QStringLiteral("journal.") + extension);
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("the report before");
            }
            const QStringList before = Entries(dir.path());
            int passes = 0;
            TReportSource source = SourceOf(table, &passes, stopAfter);
            if (stopAfter > 10 && ReportPasses(ReportFormatOf(path)) == 2) {
                // The text report's second reading stops; its first is whole.
                source.rows = [&table, &passes, stopAfter](const auto& take) {
                    ++passes;
                    for (int r = 0; r < table.rows.size(); ++r)
                        if ((passes == 2 && r == stopAfter) || !take(table.rows[r])) return false;
                    return true;
                };
            }
            const TReportResult written = WriteReportStream(source, path);
            EXPECT_EQ(written.status, TReportStatus::Stopped);
            EXPECT_EQ(Bytes(path), QByteArray("the report before"));
            EXPECT_EQ(Entries(dir.path()), before);
        }
    }
}

TEST(ReportStreamTest, AnXlsReportRefusesMoreRowsThanTheFormatHolds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("journal.xls"));
    // The format's last row holds the last record: one more is refused, before it is read on.
    for (const int rows : {kXlsMaxRows - 3, kXlsMaxRows - 2}) {
        SCOPED_TRACE(rows);
        TReportSource source;
        source.headers = {"N"};
        int handed = 0;
        source.rows = [rows, &handed](const auto& take) {
            for (int r = 0; r < rows; ++r) {
                ++handed;
                if (!take(QStringList{QString::number(r)})) return false;
            }
            return true;
        };
        const TReportResult written = WriteReportStream(source, path);
        if (rows == kXlsMaxRows - 3) {
            EXPECT_TRUE(written) << written.detail.toStdString();
        } else {
            EXPECT_EQ(written.status, TReportStatus::TooLarge);
            EXPECT_EQ(handed, rows);
        }
    }
}

} // namespace
