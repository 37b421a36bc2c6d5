// The text report: exact bytes (byte-order mark, UTF-16LE, CR LF), column widths and borders.

#include "ReportTestSupport.h"
#include "core/files/TextReport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

// Independent encoding: FF FE, then each UTF-16 unit low byte first, CR LF after each line.
QByteArray Utf16File(const QStringList& lines) {
    // The byte-order mark FF FE comes first. Each QChar is one UTF-16 unit, so a character outside
    // the BMP gives two units, each written low byte first.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& line : lines)
        for (QChar ch : line + QStringLiteral("\r\n"))
            bytes.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    return bytes;
}

} // namespace

// The seven lines are the title, a blank line, the top border, the header, a rule of '=', one data
// row and the bottom border. The Time column is 19 characters plus its padding.
TEST(TextReport, DailyGridWithOneRecordIsSevenExactLines) {
    const QStringList expected{
        "Accumulations - Daily ([v] With pulse weight)",
        "",
        "+-------+-----------+-----------+------------+---------------------+",
        "| Order | Counter 1 | Counter 2 | Difference | Time                |",
        "+=======+===========+===========+============+=====================+",
        "| 1     | 123.456   | 120.001   | 3.455      | 01-02-2024 00:00:00 |",
        "+-------+-----------+-----------+------------+---------------------+",
    };
    const QByteArray bytes = BuildTextReport(DailyTable());
    EXPECT_EQ(bytes, Utf16File(expected));
    ASSERT_GE(bytes.size(), 4);
    // The first four bytes are the mark and the title's "A" as 41 00.
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFE"
                                        "A\0",
                                        4));
    EXPECT_TRUE(bytes.endsWith(QByteArray("+\0\r\0\n\0", 6)));
}

TEST(TextReport, ColumnTakesItsLongestTextPlusThreeOnEveryLine) {
    TReportTable t;
    t.title = "T";
    t.headers = {"Short", "B"};
    t.rows = {{"abcdefghij", "x"}, {"ab", "yy"}};
    const QStringList lines = BuildTextReportLines(t);
    // The eight lines are the title, a blank line, the top border, the header, the '=' rule, two
    // data rows and the bottom border.
    ASSERT_EQ(lines.size(), 8);
    // Column 0 spans 13 characters: its separator sits at 0 and 13, column 1 ("yy" + 3) ends at 18.
    for (int i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        ASSERT_EQ(lines[i].size(), 1 + 13 + 5);
        // Border lines use their own first character ('+') as the separator, while text lines use
        // '|'.
        const QString sep = lines[i].startsWith('|') ? QStringLiteral("|") : QString(lines[i][0]);
        EXPECT_EQ(QString(lines[i][13]), sep);
        EXPECT_EQ(QString(lines[i][18]), sep);
    }
    EXPECT_EQ(lines[5], "| abcdefghij | x  |");
    EXPECT_EQ(lines[6], "| ab         | yy |");
    EXPECT_EQ(lines[7], "+------------+----+");
}

TEST(TextReport, CyrillicTextIsUtf16AndWidthsCountCodeUnits) {
    TReportTable t;
    t.title = QStringLiteral("Накопления - Сутки");
    t.headers = {QStringLiteral("Счёт"), "E"};
    t.rows = {{QStringLiteral("Перезапуск"), QStringLiteral("\U0001F600")}};
    const QStringList lines = BuildTextReportLines(t);
    // Widths count UTF-16 units. The emoji is two units, so column 1 is 2 + 3 = 5 wide, and "E"
    // gets two trailing spaces where the emoji row gets none.
    EXPECT_EQ(lines[3], QStringLiteral("| Счёт       | E  |"));
    EXPECT_EQ(lines[5], QStringLiteral("| Перезапуск | \U0001F600 |"));
    EXPECT_EQ(lines[2], QStringLiteral("+------------+----+"));

    const QByteArray bytes = BuildTextReport(t);
    // "На" after the byte-order mark: U+041D U+0430.
    EXPECT_EQ(bytes.mid(0, 6), QByteArray("\xFF\xFE\x1D\x04\x30\x04", 6));
    EXPECT_EQ(bytes, Utf16File(lines));
    // The emoji travels as its surrogate pair.
    EXPECT_TRUE(bytes.contains(QByteArray("\x3D\xD8\x00\xDE", 4)));
}

// The title keeps its spaces while cells are trimmed. The short row gets empty cells. The third
// column has no header and takes its width from "extra".
TEST(TextReport, CellsAreTrimmedAndRaggedRowsKeepEveryText) {
    TReportTable t;
    t.title = "  Title kept as given ";
    t.headers = {" A ", "B"};
    t.rows = {{"  1  "}, {"22", "3", "extra"}};
    const QStringList lines = BuildTextReportLines(t);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "  Title kept as given ");
    EXPECT_EQ(lines[3], "| A  | B |       |");
    EXPECT_EQ(lines[5], "| 1  |   |       |");
    EXPECT_EQ(lines[6], "| 22 | 3 | extra |");
}

TEST(TextReport, ResetGridGivesOneRowOfEmptyCells) {
    // A reset table has one data row of empty cells. Each column's width then comes from its
    // header alone, e.g. "Time" at 4 + 2 spaces.
    const QStringList lines = BuildTextReportLines(ResetTable());
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[5], "|       |           |           |            |      |");
}

// The old file is far longer than the report, so equal contents prove the write truncates. The
// single entry left in the folder shows no temporary or backup file remains.
TEST(TextReport, WriteReplacesAnExistingFileWithTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    ASSERT_TRUE(WriteTextReport(DailyTable(), path).Ok());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), BuildTextReport(DailyTable()));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"report.txt"});
}
