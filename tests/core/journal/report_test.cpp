// The journal's export names the module in its title when every record exported is of one
// module, as a filter by serial number leaves them.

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

} // namespace
