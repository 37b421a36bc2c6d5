// The .xlsx report read back from its XML parts and by ssconvert: the same layout as .xls.

#include "ReportTestSupport.h"
#include "SpreadsheetReport.h"
#include "XlsxWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

// The borders expected of a cell drawn with all its lines: four entries, each 1.
QJsonArray AllLines() {
    return QJsonArray{1, 1, 1, 1};
}

} // namespace

class XlsxReport : public ::testing::Test {
protected:
    // Every test here reads the workbook back through python3 and ssconvert, so it is skipped when
    // either is missing.
    void SetUp() override {
        if (!ToolPresent(kPython) || !ToolPresent(kSsconvert))
            GTEST_SKIP() << "python3 and gnumeric are needed to read the workbooks back";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(XlsxReport, EventSummaryHasTheReportLayout) {
    const TReportTable table = EventSummaryTable();
    const QString path = dir.filePath("report.xlsx");
    const TReportResult result = WriteXlsxReport(table, path);
    ASSERT_TRUE(result.Ok()) << result.detail.toStdString();
    // ReadWorkbook reports its own failure and returns an empty object, so the assert stops the
    // test before any style is looked at.
    const QJsonObject book = ReadWorkbook("read_xlsx.py", path);
    ASSERT_FALSE(book.isEmpty());

    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{QStringLiteral("Отчет")});
    // Both sides drop trailing empty cells, so a row whose kind is a multiple of 3 compares as its
    // name alone.
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
    EXPECT_TRUE(book["frozen"].toBool());
    // The split keeps the first three rows in view: the title, the empty row and the header.
    EXPECT_EQ(book["horzSplit"].toInt(), 3);
    EXPECT_EQ(book["rowHeights"].toObject()["0"].toInt(), 315);

    const QJsonObject title = StyleAt(book, 0, 0);
    EXPECT_EQ(title["height"].toInt(), 240);
    EXPECT_EQ(title["weight"].toInt(), 700);
    EXPECT_EQ(title["underline"].toInt(), 1);
    EXPECT_EQ(title["format"].toString(), "@");
    EXPECT_EQ(title["align"].toInt(), 1);
    // Row 2 is the header and rows 3 to 30 are the 28 event rows, each 9 columns wide.
    for (int r = 2; r < 31; ++r)
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const QJsonObject s = StyleAt(book, r, c);
            EXPECT_EQ(s["borders"].toArray(), AllLines());
            EXPECT_EQ(s["format"].toString(), "@");
            EXPECT_EQ(s["align"].toInt(), 1);
            // Only the header row is bold.
            EXPECT_EQ(s["weight"].toInt(), r == 2 ? 700 : 400);
        }
    const QJsonObject columns = book["columns"].toObject();
    ASSERT_EQ(columns.size(), 9);
    for (int c = 0; c < 9; ++c) {
        const QJsonObject col = columns[QString::number(c)].toObject();
        EXPECT_EQ(col["style"].toObject()["format"].toString(), "@");
        EXPECT_EQ(col["style"].toObject()["align"].toInt(), 1);
    }
    // The file stores the width with the cell padding added (about 0.71 of a character).
    EXPECT_NEAR(columns["3"].toObject()["width"].toDouble(), 19 + 2 + 0.71, 0.01);

    // ssconvert reads the same file on its own and must give the same trimmed rows.
    EXPECT_EQ(SsconvertRows(path, dir.filePath("report.csv")), TrimmedSheetRows(table));
}

TEST_F(XlsxReport, DailyAndResetGridsReadBackTheSameTexts) {
    // Both grids are written to the same path, so the second overwrites the first.
    for (const TReportTable& table : {DailyTable(), ResetTable()}) {
        SCOPED_TRACE(table.title.toStdString());
        const QString path = dir.filePath("grid.xlsx");
        ASSERT_TRUE(WriteXlsxReport(table, path).Ok());
        const QJsonObject book = ReadWorkbook("read_xlsx.py", path);
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
        // The empty cells of a reset grid still carry their lines.
        const int last = book["nrows"].toInt() - 1;
        // The last row index is the title, the empty row and the header plus the data rows: 2 + 1
        // = 3 for a single-row grid.
        EXPECT_EQ(last, 2 + int(table.rows.size()));
        // Column 4 is the Time column, the last one.
        EXPECT_EQ(StyleAt(book, last, 4)["borders"].toArray(), AllLines());
    }
}

// Builds the workbook in memory and needs no tools, so this runs even when the fixture's tests are
// skipped.
TEST(XlsxWriter, RefusesAnInvalidSheetName) {
    TSheet sheet;
    sheet.name = "Bad[name]";
    QByteArray file;
    EXPECT_FALSE(BuildXlsxWorkbook(sheet, &file).Ok());
}
