// The journal's export names the module in its title when every record exported is of one
// module, as a filter by serial number leaves them.

#include "core/files/CsvReport.h"
#include "core/files/ReportFile.h"
#include "core/journal/JournalReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TJournalRecord Record(const char* serial) {
    TJournalRecord r;
    r.operation = 2;
    r.serialNumber = QString::fromLatin1(serial);
    return r;
}

TEST(JournalReportTitle, NamesTheModuleOfAOneModuleExport) {
    const struct {
        QList<TJournalRecord> records;
        const char* title;
    } cases[] = {
        {{Record("10000001"), Record("10000001")}, "Service journal - module 10000001"},
        {{Record("10000001"), Record("10000002")}, "Service journal"},
        // A record without a serial number among them: not one module's for certain.
        {{Record("10000001"), Record("")}, "Service journal"},
        {{}, "Service journal"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const TReportTable table = JournalReport(c.records);
        EXPECT_EQ(table.title, QString::fromUtf8(c.title));
        // The text export's first line, decoded here from its UTF-16 bytes.
        const QString path = dir.filePath(QStringLiteral("journal.txt"));
        ASSERT_TRUE(WriteReportFile(table, path).Ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                                (bytes.size() - 2) / 2);
        EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(c.title));
    }
}

// A firmware version is a text: the Russian file, whose numbers take the decimal comma, keeps
// "1.04" as the module reported it.
TEST(JournalReportCsv, FirmwareVersionStaysTextInTheRussianFile) {
    TJournalRecord r = Record("10000001");
    r.firmwareVersion = QStringLiteral("1.04");
    const TReportTable table = JournalReport({r});
    const QString text =
        QString::fromUtf8(BuildCsvReport(table, CsvStyleFor(QStringLiteral("ru"))).mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].split(u';').contains(QStringLiteral("1.04"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1,04"))) << text.toStdString();
}

} // namespace
