// The CSV report: UTF-8 with a byte-order mark, RFC 4180 quoting, the header row and the data
// rows with no title above them.

#include "ReportTestSupport.h"
#include "core/files/CsvReport.h"

#include <gtest/gtest.h>

using namespace report_test;

TEST(CsvReport, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"1,5", "\"1,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"'=1+1", "'=1+1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field)) << c.text;
}

TEST(CsvReport, ExactBytesOfASmallCyrillicTable) {
    TReportTable t;
    t.title = QStringLiteral("События - Архив");
    t.headers = {QStringLiteral("№"), QStringLiteral("Событие")};
    t.rows = {{" 1 ", QStringLiteral("Перезапуск (0A)")}, {"2", "a,b"}};
    // The header is the first line: importers take it for the column names.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + QStringLiteral("№,Событие\r\n"
                                                                            "1,Перезапуск (0A)\r\n"
                                                                            "2,\"a,b\"\r\n")
                                                                 .toUtf8();
    EXPECT_EQ(BuildCsvReport(t), expected);
}

TEST(CsvReport, ReadsBackAsTheHeaderAndTheDataRows) {
    TReportTable t = EventSummaryTable();
    t.rows[0][1] = "quote \" and, comma";
    t.rows[1][1] = "two\r\nlines";
    const QByteArray bytes = BuildCsvReport(t);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QList<QStringList> rows;
    for (const QStringList& r : ParseCsv(QString::fromUtf8(bytes.mid(3))))
        rows << Trimmed(r);
    QList<QStringList> expected;
    for (const QStringList& r : TableRows(t))
        expected << Trimmed(r);
    EXPECT_EQ(rows, expected);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), t.headers);
}
