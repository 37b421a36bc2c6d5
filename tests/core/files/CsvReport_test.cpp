// The CSV report: UTF-8 with a byte-order mark, RFC 4180 quoting, the header row and the data
// rows with no title above them.

#include "ReportTestSupport.h"
#include "core/files/CsvReport.h"

#include <QDateTime>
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
    // The table's dates come back in ISO 8601, the English file's form.
    QList<QStringList> expected;
    for (const QStringList& r : TableRows(t)) {
        QStringList cells = Trimmed(r);
        for (QString& cell : cells) {
            const QDateTime at = QDateTime::fromString(cell, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
            if (at.isValid()) cell = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        expected << cells;
    }
    EXPECT_EQ(rows, expected);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), t.headers);
}

// The spreadsheet of the user's language reads the file as it is: Russian programs take ";"
// between fields, the comma as the decimal mark and "01.03.2024" as a date; English ones get
// ISO 8601 dates, which none reads as another day; a chosen separator replaces the language's.
TEST(CsvReport, SeparatorAndDecimalMarkFollowTheLanguageOrTheChoice) {
    TReportTable t;
    t.headers = {QStringLiteral("Дата"), QStringLiteral("Счётчик 1"), QStringLiteral("Текст")};
    t.rows = {{"01-03-2024", "420.468", "a,b;c"}, {"02-03-2024", "-3.5", "1.5 m3"}};
    const struct {
        const char* language;
        const char* chosen;
        const char* body;
    } cases[] = {
        {"en", "",
         "Дата,Счётчик 1,Текст\r\n2024-03-01,420.468,\"a,b;c\"\r\n"
         "2024-03-02,-3.5,1.5 m3\r\n"},
        {"ru", "",
         "Дата;Счётчик 1;Текст\r\n01.03.2024;420,468;\"a,b;c\"\r\n"
         "02.03.2024;-3,5;1.5 m3\r\n"},
        {"ru", ",",
         "Дата,Счётчик 1,Текст\r\n01.03.2024,420.468,\"a,b;c\"\r\n"
         "02.03.2024,-3.5,1.5 m3\r\n"},
        {"en", "tab",
         "Дата\tСчётчик 1\tТекст\r\n2024-03-01\t420.468\ta,b;c\r\n"
         "2024-03-02\t-3.5\t1.5 m3\r\n"},
        {"ru", "tab",
         "Дата\tСчётчик 1\tТекст\r\n01.03.2024\t420,468\ta,b;c\r\n"
         "02.03.2024\t-3,5\t1.5 m3\r\n"},
        {"en", ";",
         "Дата;Счётчик 1;Текст\r\n2024-03-01;420.468;\"a,b;c\"\r\n"
         "2024-03-02;-3.5;1.5 m3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.chosen);
        const QChar chosen = CsvSeparatorFromText(QString::fromUtf8(c.chosen)).value_or(QChar());
        const TCsvStyle style = CsvStyleFor(QString::fromLatin1(c.language), chosen);
        EXPECT_EQ(QString::fromUtf8(BuildCsvReport(t, style).mid(3)), QString::fromUtf8(c.body));
    }
    EXPECT_FALSE(CsvSeparatorFromText(QStringLiteral(":")));
    EXPECT_FALSE(CsvSeparatorFromText(QString()));
}

// Every date the grids and the journal write becomes the language's form; nothing else is
// touched, a day that does not exist included.
TEST(CsvReport, DatesInTheLanguagesForm) {
    const TCsvStyle english = CsvStyleFor(QStringLiteral("en"));
    const TCsvStyle russian = CsvStyleFor(QStringLiteral("ru"));
    const struct {
        const char* text;
        const char* iso;
        const char* ru;
    } cases[] = {
        {"01-12-2026", "2026-12-01", "01.12.2026"},
        {"29-02-2024 13:45:07", "2024-02-29 13:45:07", "29.02.2024 13:45:07"},
        {"29.02.2024 13:45:07", "2024-02-29 13:45:07", "29.02.2024 13:45:07"},
        {"31-02-2024", "31-02-2024", "31-02-2024"},
        {"1.04", "1.04", "1.04"},
        {"12-34-5678", "12-34-5678", "12-34-5678"},
        {"01-12-2026 Restart", "01-12-2026 Restart", "01-12-2026 Restart"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvDateText(QString::fromLatin1(c.text), english), QString::fromLatin1(c.iso))
            << c.text;
        EXPECT_EQ(CsvDateText(QString::fromLatin1(c.text), russian), QString::fromLatin1(c.ru))
            << c.text;
    }
}

// An empty archive's grid has one empty row: the file has the header and nothing else. A text
// column keeps a firmware version's point in Russian, where numbers take the comma.
TEST(CsvReport, EmptyRowsLeftOutAndTextColumnsKeptAsWritten) {
    TReportTable empty;
    empty.headers = {QStringLiteral("Order"), QStringLiteral("Time")};
    empty.rows = {{QString(), QString()}};
    EXPECT_EQ(BuildCsvReport(empty), QByteArray("\xEF\xBB\xBFOrder,Time\r\n"));

    TReportTable versions;
    versions.headers = {QStringLiteral("Firmware"), QStringLiteral("Counter")};
    versions.rows = {{"1.04", "2.50"}, {"", "3"}};
    versions.textColumns = {0};
    EXPECT_EQ(QString::fromUtf8(BuildCsvReport(versions, CsvStyleFor(QStringLiteral("ru"))).mid(3)),
              QStringLiteral("Firmware;Counter\r\n1.04;2,50\r\n;3\r\n"));
}
