// The .xls report read back by independent readers: xlrd with formatting information and
// gnumeric's ssconvert; plus the record structure of the workbook stream itself.

#include "ReportTestSupport.h"
#include "core/files/SpreadsheetReport.h"
#include "core/files/XlsWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

class XlsReport : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body too, so no test below runs without both readers.
    void SetUp() override {
        if (!ToolPresent(kPython) || !ToolPresent(kSsconvert))
            GTEST_SKIP() << "python3-xlrd and gnumeric are needed to read the workbooks back";
        ASSERT_TRUE(dir.isValid());
    }

    // Writes the report and reads it back with xlrd.
    QJsonObject WriteAndRead(const TReportTable& table, const QString& name = "report.xls",
                             const QStringList& extra = {}) {
        const QString path = dir.filePath(name);
        const TReportResult result = WriteXlsReport(table, path);
        // A failed write is only an EXPECT, so the reader still runs and the test then meets an
        // empty book at its own ASSERT.
        EXPECT_TRUE(result.Ok()) << result.detail.toStdString();
        return ReadWorkbook("read_xls.py", path, extra);
    }

    QTemporaryDir dir;
};

// Collects the four line styles the reader script reports for a cell, with 0 for no line and 1 for
// a thin line, in the script's order.
QList<int> Borders(const QJsonObject& style) {
    QList<int> lines;
    for (const QJsonValue& v : style["borders"].toArray())
        lines << v.toInt();
    return lines;
}

// Column width in 1/256 of a character, as the layout sizes it.
int ExpectedWidth(qsizetype longest, double fontFactor = 1.0) {
    // For example, 19 characters at factor 1 give (19 + 2) × 256 = 5376. Nine characters at factor
    // 1.1 give ceil(9.9) = 10, so (10 + 2) × 256 = 3072.
    return int(std::lround((std::ceil(double(longest) * fontFactor) + 2) * 256));
}

// The records of a workbook stream up to and including the globals' EOF.
struct TRecord {
    uint16_t id;
    QByteArray body;
    qsizetype at;
};
// Each record starts with a little-endian 2-byte id and a 2-byte length. The walk stops after EOF
// (0x000A) or when fewer than four bytes remain, and mid() shortens a body whose length runs past
// the end.
QList<TRecord> Records(const QByteArray& stream, qsizetype from = 0) {
    QList<TRecord> records;
    for (qsizetype at = from; at + 4 <= stream.size();) {
        const auto u16 = [&](qsizetype i) {
            return uint16_t(uint8_t(stream[i]) | (uint8_t(stream[i + 1]) << 8));
        };
        const uint16_t id = u16(at), len = u16(at + 2);
        records << TRecord{id, stream.mid(at + 4, len), at};
        at += 4 + len;
        if (id == 0x000A) break;
    }
    return records;
}

} // namespace

TEST_F(XlsReport, DailyGridHasTheRequiredLayout) {
    const TReportTable table = DailyTable();
    const QJsonObject book = WriteAndRead(table);
    ASSERT_FALSE(book.isEmpty());
    // The reader reports BIFF version 80, i.e. BIFF8. The four rows are the title, a blank row,
    // the header and one data row.
    EXPECT_EQ(book["biff"].toInt(), 80);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{QStringLiteral("Отчет")});
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
    EXPECT_EQ(book["nrows"].toInt(), 4);
    EXPECT_EQ(book["ncols"].toInt(), 5);

    // A1: 12 pt, bold, underlined, text format, left-aligned, no lines.
    const QJsonObject title = StyleAt(book, 0, 0);
    // Heights are in twentieths of a point: 240 is 12 pt and 200 is 10 pt. Weight 700 is bold and
    // 400 normal, and align 1 is left.
    EXPECT_EQ(title["height"].toInt(), 240);
    EXPECT_EQ(title["weight"].toInt(), 700);
    EXPECT_EQ(title["underline"].toInt(), 1);
    EXPECT_EQ(title["format"].toString(), "@");
    EXPECT_EQ(title["align"].toInt(), 1);
    EXPECT_EQ(Borders(title), (QList<int>{0, 0, 0, 0}));

    // A3 to E4: every cell text-formatted, left-aligned, with a thin line on each side, so
    // every edge and inside line of the table is drawn; the header bold, the data not.
    for (int r = 2; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const QJsonObject s = StyleAt(book, r, c);
            EXPECT_EQ(s["format"].toString(), "@");
            EXPECT_EQ(s["align"].toInt(), 1);
            EXPECT_EQ(Borders(s), (QList<int>{1, 1, 1, 1}));
            EXPECT_EQ(s["weight"].toInt(), r == 2 ? 700 : 400);
            EXPECT_EQ(s["height"].toInt(), 200);
            EXPECT_EQ(s["underline"].toInt(), 0);
        }

    EXPECT_TRUE(book["frozen"].toBool());
    // The first three rows (title, blank and header) stay frozen above the split. The title row's
    // height of 315 twentieths is 15.75 pt.
    EXPECT_EQ(book["horzSplit"].toInt(), 3);
    EXPECT_EQ(book["vertSplit"].toInt(), 0);
    EXPECT_EQ(book["rowHeights"].toObject()["0"].toInt(), 315);

    // Every used column is text-formatted and left-aligned as a whole and as wide as its
    // longest text; column A holds the 12-point bold title too.
    const QJsonObject columns = book["columns"].toObject();
    ASSERT_EQ(columns.size(), 5);
    // Column A is sized from the title with both the 1.2 and the 1.1 factors. The bold header
    // texts set columns B to D with 1.1, and the 19-character plain date-times set E with factor
    // 1.
    const int widths[] = {ExpectedWidth(table.title.size(), 1.2 * 1.1), ExpectedWidth(9, 1.1),
                          ExpectedWidth(9, 1.1), ExpectedWidth(10, 1.1), ExpectedWidth(19)};
    for (int c = 0; c < 5; ++c) {
        const QJsonObject col = columns[QString::number(c)].toObject();
        EXPECT_EQ(col["width"].toInt(), widths[c]) << "column " << c;
        EXPECT_EQ(col["style"].toObject()["format"].toString(), "@");
        EXPECT_EQ(col["style"].toObject()["align"].toInt(), 1);
    }
}

TEST_F(XlsReport, EventSummaryOfNineColumnsIsTextWithLinesFromA3ToTheLastRow) {
    const TReportTable table = EventSummaryTable();
    const QJsonObject book = WriteAndRead(table);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
    EXPECT_EQ(book["ncols"].toInt(), 9);
    // There are three rows above the data (title, blank and header), then 28 data rows.
    EXPECT_EQ(book["nrows"].toInt(), 3 + 28);

    const QJsonArray types = book["types"].toArray();
    for (int r = 2; r < 31; ++r)
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            const QJsonObject s = StyleAt(book, r, c);
            EXPECT_EQ(Borders(s), (QList<int>{1, 1, 1, 1}));
            EXPECT_EQ(s["format"].toString(), "@");
            EXPECT_EQ(s["align"].toInt(), 1);
            // Texts that look like numbers ("0001", "7") stay texts; empty cells keep their
            // lines as blank cells.
            const bool empty = table.Cell(r - 3, c).isEmpty() && r > 2;
            EXPECT_EQ(types[r].toArray()[c].toInt(), empty ? 6 : 1);
        }
    const QJsonObject columns = book["columns"].toObject();
    ASSERT_EQ(columns.size(), 9);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(columns[QString::number(c)].toObject()["style"].toObject()["format"].toString(),
                  "@");
    EXPECT_EQ(columns["5"].toObject()["width"].toInt(), ExpectedWidth(12, 1.1)); // "Длительность"
    EXPECT_EQ(columns["3"].toObject()["width"].toInt(), ExpectedWidth(19)); // a date-time

    // ssconvert is the second, independent reader of the same file.
    EXPECT_EQ(SsconvertRows(dir.filePath("report.xls"), dir.filePath("report.csv")),
              TrimmedSheetRows(table));
}

TEST_F(XlsReport, FreshlyResetGridGivesOneRowOfEmptyCellsWithLines) {
    const TReportTable table = ResetTable();
    const QJsonObject book = WriteAndRead(table);
    ASSERT_FALSE(book.isEmpty());
    // The single empty reset row is still written, as blank cells carrying their lines.
    ASSERT_EQ(book["nrows"].toInt(), 4);
    const QJsonArray row4 = book["types"].toArray()[3].toArray();
    ASSERT_EQ(row4.size(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(row4[c].toInt(), 6) << "column " << c; // blank
        EXPECT_EQ(Borders(StyleAt(book, 3, c)), (QList<int>{1, 1, 1, 1}));
    }
    // gnumeric leaves out a last row that holds no text at all.
    QList<QStringList> expected = TrimmedSheetRows(table);
    expected.removeLast();
    EXPECT_EQ(SsconvertRows(dir.filePath("report.xls"), dir.filePath("report.csv")), expected);
}

// 3000 distinct strings overflow one string-table record. No record body may pass 8224 bytes, and
// CONTINUE records (0x003C) are counted from the SST (0x00FC) up to the first record of another
// kind.
TEST_F(XlsReport, LargeTableSpillsTheStringTableIntoContinueRecords) {
    TReportTable table;
    table.title = QStringLiteral("События - Архив");
    table.headers = {QStringLiteral("№"), QStringLiteral("Дата"), QStringLiteral("Событие")};
    for (int i = 1; i <= 3000; ++i)
        table.rows << QStringList{QString::number(i), QStringLiteral("%1-01-2024").arg(i % 28 + 1),
                                  QStringLiteral("Перезапуск номер %1").arg(i)};

    QByteArray stream;
    ASSERT_TRUE(BuildXlsWorkbookStream(BuildReportSheet(table), &stream).Ok());
    int continues = 0;
    bool afterSst = false;
    for (const TRecord& r : Records(stream)) {
        EXPECT_LE(r.body.size(), 8224);
        if (r.id == 0x00FC)
            afterSst = true;
        else if (r.id == 0x003C && afterSst)
            ++continues;
        else if (afterSst)
            break;
    }
    EXPECT_GE(continues, 10);

    const QJsonObject book = WriteAndRead(table, "large.xls", {"--no-styles"});
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
    EXPECT_EQ(SsconvertRows(dir.filePath("large.xls"), dir.filePath("large.csv")),
              TrimmedSheetRows(table));
}

TEST_F(XlsReport, StringsAreNeverCutInsideASurrogatePair) {
    // The title's code units fill the first string-table record so that its end falls
    // between the two halves of an emoji.
    TReportTable table;
    // The title is "a" plus 5000 emoji, i.e. 1 + 10000 UTF-16 units.
    table.title = QStringLiteral("a") + QString(QStringLiteral("\U0001F600")).repeated(5000);
    table.headers = {QStringLiteral("Событие")};
    table.rows = {{QStringLiteral("Перезапуск (0A)")}};

    QByteArray stream;
    ASSERT_TRUE(BuildXlsWorkbookStream(BuildReportSheet(table), &stream).Ok());
    const QList<TRecord> records = Records(stream);
    qsizetype sst = 0;
    while (sst < records.size() && records[sst].id != 0x00FC)
        ++sst;
    ASSERT_LT(sst + 1, records.size());
    // 8 bytes of counts, 3 of string header, "a" and 2052 whole pairs: one unit short of full.
    EXPECT_EQ(records[sst].body.size(), 8 + 3 + 2 * (1 + 2 * 2052));
    ASSERT_EQ(records[sst + 1].id, 0x003C);
    // The CONTINUE begins with option byte 01 for 16-bit text, then D83D low byte first. The pair
    // therefore starts whole in the next record.
    EXPECT_EQ(records[sst + 1].body.left(3), QByteArray("\x01\x3D\xD8", 3));

    const QJsonObject book = WriteAndRead(table);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(CellRows(book), TrimmedSheetRows(table));
}

TEST_F(XlsReport, SheetWithoutFrozenRowsAndAPlainLayout) {
    TSheet sheet;
    sheet.name = "Plain";
    // Row 1 holds only an empty styled cell, which reads back as an empty row. No frozen rows are
    // set on this sheet.
    sheet.SetCell(0, 0, "x", -1);
    sheet.SetCell(1, 2, "", sheet.AddStyle(TSheetStyle{}));
    const QString path = dir.filePath("plain.xls");
    ASSERT_TRUE(WriteXlsFile(sheet, path).Ok());
    const QJsonObject book = ReadWorkbook("read_xls.py", path);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_FALSE(book["frozen"].toBool());
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"Plain"});
    EXPECT_EQ(CellRows(book), (QList<QStringList>{{"x"}, {}}));
}

TEST(XlsWriter, WorkbookIsACompoundFileAndStreamPointsAtItsSheet) {
    QByteArray file, stream;
    const TSheet sheet = BuildReportSheet(DailyTable());
    ASSERT_TRUE(BuildXlsWorkbook(sheet, &file).Ok());
    // The file opens with the eight-byte compound-file signature.
    EXPECT_TRUE(file.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
    ASSERT_TRUE(BuildXlsWorkbookStream(sheet, &stream).Ok());
    EXPECT_GE(stream.size(), 4096);
    for (const TRecord& r : Records(stream))
        if (r.id == 0x0085) {
            // A BOUNDSHEET record (0x0085) starts with the stream offset of its sheet's BOF, read
            // here from its low three bytes.
            const qsizetype sheetAt =
                qsizetype(uint8_t(r.body[0]) | uint8_t(r.body[1]) << 8 | uint8_t(r.body[2]) << 16);
            const QList<TRecord> sheetRecords = Records(stream, sheetAt);
            ASSERT_FALSE(sheetRecords.isEmpty());
            // The sheet must begin with BOF (0x0809), whose bytes 2 and 3 hold type 0x0010, a
            // worksheet.
            EXPECT_EQ(sheetRecords[0].id, 0x0809);
            EXPECT_EQ(sheetRecords[0].body.mid(2, 2), QByteArray("\x10\x00", 2));
        }
}

TEST(XlsWriter, RefusesWhatTheFormatCannotHold) {
    QByteArray file;
    TSheet sheet;
    // A ':' in the name and a 32-character name are both BadInput.
    sheet.name = "Bad:name";
    EXPECT_EQ(BuildXlsWorkbook(sheet, &file).status, TReportStatus::BadInput);
    sheet.name = QString(32, 'n');
    EXPECT_EQ(BuildXlsWorkbook(sheet, &file).status, TReportStatus::BadInput);
    sheet.name = "ok";
    // Row kXlsMaxRows and column kXlsMaxColumns each lie one past the last index the format holds.
    sheet.SetCell(kXlsMaxRows, 0, "x", -1);
    EXPECT_EQ(BuildXlsWorkbook(sheet, &file).status, TReportStatus::TooLarge);
    sheet.cells.clear();
    sheet.SetCell(0, kXlsMaxColumns, "x", -1);
    EXPECT_EQ(BuildXlsWorkbook(sheet, &file).status, TReportStatus::TooLarge);
    sheet.cells.clear();
    // A text one character over the limit is refused, and the next case shows a text of exactly
    // the limit is accepted.
    sheet.SetCell(0, 0, QString(kXlsMaxTextLength + 1, 'x'), -1);
    EXPECT_EQ(BuildXlsWorkbook(sheet, &file).status, TReportStatus::TooLarge);
    sheet.cells.clear();
    sheet.SetCell(0, 0, QString(kXlsMaxTextLength, 'x'), -1);
    EXPECT_TRUE(BuildXlsWorkbook(sheet, &file).Ok());
}
