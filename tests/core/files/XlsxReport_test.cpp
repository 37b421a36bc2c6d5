// The .xlsx report read back from its XML parts and by ssconvert: the same layout as .xls, with
// the cells that hold numbers as number cells.

#include "ReportTestSupport.h"
#include "core/files/SpreadsheetReport.h"
#include "core/files/XlsxWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

QJsonArray AllLines() {
    return QJsonArray{1, 1, 1, 1};
}

} // namespace

class XlsxReport : public ::testing::Test {
protected:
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
    const QJsonObject book = ReadWorkbook("read_xlsx.py", path);
    ASSERT_FALSE(book.isEmpty());

    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{QStringLiteral("Отчет")});
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
    EXPECT_TRUE(book["frozen"].toBool());
    EXPECT_EQ(book["horzSplit"].toInt(), 3);
    EXPECT_EQ(book["rowHeights"].toObject()["0"].toInt(), 315);

    const QJsonObject title = StyleAt(book, 0, 0);
    EXPECT_EQ(title["height"].toInt(), 240);
    EXPECT_EQ(title["weight"].toInt(), 700);
    EXPECT_EQ(title["underline"].toInt(), 1);
    EXPECT_EQ(title["format"].toString(), "@");
    EXPECT_EQ(title["align"].toInt(), 1);
    for (int r = 2; r < 31; ++r)
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const QJsonObject s = StyleAt(book, r, c);
            EXPECT_EQ(s["borders"].toArray(), AllLines());
            // The counts and durations are whole numbers, the times dates; "0001", "1,5" and
            // names text.
            const QString text = r > 2 ? table.Cell(r - 3, c) : QString();
            const bool number = SheetNumber(text).has_value();
            const bool date = !number && SheetDate(text).has_value();
            EXPECT_EQ(s["format"].toString(), number ? "0" : date ? "dd-mm-yyyy hh:mm:ss" : "@");
            EXPECT_EQ(s["align"].toInt(), 1);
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

    // Gnumeric gives the date cells' values as dates of its own form.
    QList<QStringList> expected = TrimmedSheetRows(table);
    for (QStringList& row : expected)
        for (QString& cell : row)
            if (SheetDate(cell))
                cell = QDateTime::fromString(cell, QStringLiteral("dd-MM-yyyy HH:mm:ss"))
                           .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_EQ(SsconvertRows(path, dir.filePath("report.csv")), expected);
}

TEST_F(XlsxReport, DailyAndResetGridsReadBackTheSameTexts) {
    for (const TReportTable& table : {DailyTable(), ResetTable()}) {
        SCOPED_TRACE(table.title.toStdString());
        const QString path = dir.filePath("grid.xlsx");
        ASSERT_TRUE(WriteXlsxReport(table, path).Ok());
        const QJsonObject book = ReadWorkbook("read_xlsx.py", path);
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
        // The empty cells of a reset grid still carry their lines.
        const int last = book["nrows"].toInt() - 1;
        EXPECT_EQ(last, 2 + int(table.rows.size()));
        EXPECT_EQ(StyleAt(book, last, 4)["borders"].toArray(), AllLines());
    }
}

TEST_F(XlsxReport, NumbersAreNumberCellsThatShowTheGridsText) {
    TReportTable table;
    table.title = QStringLiteral("Accumulations - Daily ([v] With pulse weight)");
    table.headers = {"Order", "Counter 1", "Counter 2", "Difference", "Time", "Note"};
    table.rows = {{"1", "123.456", "0.654", "122.100", "01-02-2024 00:00:00", "0001"},
                  {"30", "-3.5", "4294967295", "1,5", "???", "true"},
                  {"2", "1234567890123456", "0.000", "", "12.", "0"},
                  {"29-02-2024 13:45:07", "29-02-2024", "30-02-2024", "", "", ""}};
    const QString path = dir.filePath("numbers.xlsx");
    ASSERT_TRUE(WriteXlsxReport(table, path).Ok());
    const QJsonObject book = ReadWorkbook("read_xlsx.py", path);
    ASSERT_FALSE(book.isEmpty());

    const struct {
        int row, column;
        const char* kind; // "n" number, "s" text, "" blank
        double value;
        const char* format;
    } cases[] = {
        {3, 0, "n", 1, "0"},
        {3, 1, "n", 123.456, "0.000"},
        {3, 2, "n", 0.654, "0.000"},
        {3, 3, "n", 122.1, "0.000"},
        {3, 4, "n", 45323, "dd-mm-yyyy hh:mm:ss"}, // a time: 01-02-2024 is day 45323
        {3, 5, "s", 0, "@"},                       // its leading zeros would be lost
        {4, 1, "n", -3.5, "0.0"},
        {4, 2, "n", 4294967295.0, "0"},
        {4, 3, "s", 0, "@"}, // a decimal comma is no number of the grids
        {4, 4, "s", 0, "@"},
        {4, 5, "s", 0, "@"},
        // 29-02-2024 is day 45351, 13:45:07 is 49507 of the day's 86400 seconds.
        {6, 0, "n", 45351 + 49507.0 / 86400, "dd-mm-yyyy hh:mm:ss"},
        {6, 1, "n", 45351, "dd-mm-yyyy"},
        {6, 2, "s", 0, "@"}, // no such day
        {5, 1, "s", 0, "@"}, // 16 digits: a double would not give them back
        {5, 2, "n", 0, "0.000"},
        {5, 3, "", 0, "@"},
        {5, 4, "s", 0, "@"},
        {5, 5, "n", 0, "0"},
    };
    const QJsonArray kinds = book["kinds"].toArray();
    const QJsonArray cells = book["cells"].toArray();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(kinds[c.row].toArray()[c.column].toString(), c.kind);
        if (QLatin1String(c.kind) == QLatin1String("n")) {
            EXPECT_DOUBLE_EQ(cells[c.row].toArray()[c.column].toString().toDouble(), c.value);
        }
        EXPECT_EQ(StyleAt(book, c.row, c.column)["format"].toString(), c.format);
        EXPECT_EQ(StyleAt(book, c.row, c.column)["borders"].toArray(), AllLines());
    }
    // Title and headings stay text.
    EXPECT_EQ(kinds[0].toArray()[0].toString(), "s");
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(kinds[2].toArray()[c].toString(), "s");
    // A spreadsheet shows every cell as the grid did: "122.100" keeps its zeros.
    EXPECT_EQ(SsconvertShownRows(path, dir.filePath("numbers.csv")), TrimmedSheetRows(table));
}

TEST(XlsxWriter, RefusesAnInvalidSheetName) {
    TSheet sheet;
    sheet.name = "Bad[name]";
    QByteArray file;
    EXPECT_FALSE(BuildXlsxWorkbook(sheet, &file).Ok());
}
