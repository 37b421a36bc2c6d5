// Texts that a spreadsheet would run as a formula stay the texts they are in every report
// format: the .csv report marks them with a leading "'", the workbooks keep them as text cells;
// numbers stay numbers. Read back by gnumeric (ssconvert) and xlrd, which run formulas they meet.

#include "ReportTestSupport.h"
#include "core/files/CsvReport.h"
#include "core/files/ReportFile.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

// The data row of the table below, with the field each cell becomes in the .csv report.
struct Cell {
    const char* text;
    const char* csv;
    bool number;
};
const Cell kCells[] = {
    {"=1+2", "'=1+2", false},
    {"+4+1", "'+4+1", false},
    {"-2+3", "'-2+3", false},
    {"@SUM(1)", "'@SUM(1)", false},
    {"=SUM(A1:A2)", "'=SUM(A1:A2)", false},
    {"-", "'-", false},
    {"-0001", "'-0001", false}, // leading zeros: no number of the grids
    {"-3.5", "-3.5", true},
    {"-12", "-12", true},
    {"3.25", "3.25", true},
    {"a=b", "a=b", false},
};

TReportTable FormulaTable() {
    TReportTable t;
    t.title = QStringLiteral("=Title");
    t.headers << QStringLiteral("=Header") << QStringLiteral("Plain");
    for (size_t c = 2; c < std::size(kCells); ++c)
        t.headers << QStringLiteral("C%1").arg(c);
    QStringList row;
    for (const Cell& cell : kCells)
        row << QString::fromUtf8(cell.text);
    t.rows << row;
    return t;
}

} // namespace

TEST(FormulaCells, CsvMarksTextsThatStartAFormulaAndLeavesNumbers) {
    // Leading blanks, tabs and carriage returns are trimmed from every cell before this.
    for (const Cell& c : kCells)
        EXPECT_EQ(CsvField(CsvCellText(QString::fromUtf8(c.text))), QString::fromUtf8(c.csv))
            << c.text;
    EXPECT_EQ(CsvCellText(QStringLiteral("\tx")), QStringLiteral("'\tx"));
    EXPECT_EQ(CsvCellText(QStringLiteral("\rx")), QStringLiteral("'\rx"));
    EXPECT_EQ(CsvCellText(QString()), QString());
    EXPECT_EQ(CsvCellText(QStringLiteral("'quoted")), QStringLiteral("'quoted"));
    // The mark goes inside the quotes a comma or a quote asks for.
    EXPECT_EQ(CsvField(CsvCellText(QStringLiteral("=A1,B1"))), QStringLiteral("\"'=A1,B1\""));
    EXPECT_EQ(CsvField(CsvCellText(QStringLiteral("=HYPERLINK(\"http://x\")"))),
              QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\""));

    QByteArray expected = "\xEF\xBB\xBF'=Header,Plain";
    for (size_t c = 2; c < std::size(kCells); ++c)
        expected += ",C" + QByteArray::number(qulonglong(c));
    expected += "\r\n";
    for (size_t c = 0; c < std::size(kCells); ++c)
        expected += (c > 0 ? "," : "") + QByteArray(kCells[c].csv);
    expected += "\r\n";
    EXPECT_EQ(BuildCsvReport(FormulaTable()), expected);
}

class FormulaCellsRead : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolPresent(kPython) || !ToolPresent(kSsconvert))
            GTEST_SKIP() << "python3 and gnumeric are needed to read the reports back";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(FormulaCellsRead, ASpreadsheetShowsEveryTextAsItIs) {
    const TReportTable table = FormulaTable();
    // What the spreadsheet shows: each text as it is, each number as a number ("-" shown as
    // U+2212 by gnumeric's number format, which SsconvertShownRows turns back).
    QList<QStringList> shown = TrimmedSheetRows(table);
    for (const QString name : {"formulas.csv", "formulas.xls", "formulas.xlsx"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        ASSERT_TRUE(WriteReportFile(table, path).Ok());
        QList<QStringList> rows =
            SsconvertShownRows(path, dir.filePath(QStringLiteral("shown-") + name + ".csv"));
        // The .csv report has no title above its table.
        if (name.endsWith(QLatin1String(".csv")))
            rows = QList<QStringList>{{table.title}, {}} + rows;
        EXPECT_EQ(rows, shown);
    }
}

TEST_F(FormulaCellsRead, WorkbooksKeepThemAsTextCells) {
    const TReportTable table = FormulaTable();
    const QString xls = dir.filePath(QStringLiteral("formulas.xls"));
    const QString xlsx = dir.filePath(QStringLiteral("formulas.xlsx"));
    ASSERT_TRUE(WriteReportFile(table, xls).Ok());
    ASSERT_TRUE(WriteReportFile(table, xlsx).Ok());
    const QJsonObject oldBook = ReadWorkbook(QStringLiteral("read_xls.py"), xls);
    const QJsonObject newBook = ReadWorkbook(QStringLiteral("read_xlsx.py"), xlsx);
    ASSERT_FALSE(oldBook.isEmpty());
    ASSERT_FALSE(newBook.isEmpty());
    constexpr int kXlrdText = 1;
    for (int c = 0; c < int(std::size(kCells)); ++c) {
        SCOPED_TRACE(kCells[c].text);
        const QString text = QString::fromUtf8(kCells[c].text);
        // The .xls report keeps every cell as text.
        EXPECT_EQ(oldBook["types"].toArray()[3].toArray()[c].toInt(), kXlrdText);
        EXPECT_EQ(oldBook["cells"].toArray()[3].toArray()[c].toString(), text);
        EXPECT_EQ(newBook["kinds"].toArray()[3].toArray()[c].toString(),
                  kCells[c].number ? "n" : "s");
        if (!kCells[c].number) {
            EXPECT_EQ(newBook["cells"].toArray()[3].toArray()[c].toString(), text);
        }
    }
    EXPECT_EQ(oldBook["cells"].toArray()[2].toArray()[0].toString(), QStringLiteral("=Header"));
    EXPECT_EQ(newBook["kinds"].toArray()[0].toArray()[0].toString(), "s");
}
