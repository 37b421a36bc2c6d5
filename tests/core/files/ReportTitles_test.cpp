// The archive reports' title lines say which module the records came from and what unit their
// counters are in, in every format that has a title line; each file is read back by a reader
// of its own (Python's UTF-16 decoder, xlrd, the .xlsx parts' XML).

#include "ReportTestSupport.h"
#include "core/files/ArchiveReport.h"
#include "core/files/ReportFile.h"
#include "core/session/SessionRequests.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report_test;

namespace {

struct TTitleCase {
    const char* what;
    int code;     // the display request that starts the read
    int selector; // accumulation kind, or event tag
    bool withWeight;
    const char* serial; // the module's, as the read found it
    const char* title;
};

const TTitleCase kTitles[] = {
    {"daily, weighted", UiAccRecord, 1, true, "10000001",
     "Accumulations - Daily ([v] With pulse weight) - module 10000001, counters in pulses × "
     "pulse weight"},
    {"monthly, pulses", UiAccRecord, 2, false, "SN-7",
     "Accumulations - Monthly ([ ] With pulse weight) - module SN-7, counters in pulses"},
    // A module that did not tell its serial number: the unit alone.
    {"yearly, no serial", UiAccRecord, 3, false, "",
     "Accumulations - Yearly ([ ] With pulse weight) - counters in pulses"},
    {"event summary", UiEventStateRow, 1, false, "10000001", "Events - Status - module 10000001"},
    {"event archive", UiEventArchiveRecord, 2, false, "10000002",
     "Events - Archive - module 10000002"},
};

// The title as a second program reads it from the file.
QString TitleRead(const QString& path) {
    const TReportFormat format = ReportFormatOf(path);
    if (format == TReportFormat::Xls || format == TReportFormat::Xlsx) {
        const QJsonObject book = ReadWorkbook(
            format == TReportFormat::Xls ? QStringLiteral("read_xls.py") : "read_xlsx.py", path,
            {QStringLiteral("--no-styles")});
        return book["cells"].toArray().at(0).toArray().at(0).toString();
    }
    QByteArray out;
    QString err;
    const QString script = QStringLiteral(
        "import sys\nwith open(sys.argv[1], encoding='utf-16') as f:\n"
        "    sys.stdout.buffer.write(f.readline().rstrip('\\r\\n').encode('utf-8'))\n");
    EXPECT_TRUE(RunTool(kPython, {QStringLiteral("-c"), script, path}, &out, &err))
        << err.toStdString();
    return QString::fromUtf8(out);
}

} // namespace

TEST(ReportTitles, NameTheModuleAndTheCountersUnitInEveryFormat) {
    if (!ToolPresent(kPython)) GTEST_SKIP() << "python3 and xlrd are needed to read them back";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TTitleCase& c : kTitles) {
        SCOPED_TRACE(c.what);
        TArchiveRecords records;
        // The read's first request empties the archive; the module is the one it read from.
        ApplyArchiveRequest(records, c.code, 0, c.selector, c.withWeight,
                            QString::fromUtf8(c.serial), TReplyData());
        const TReportTable table = c.code == UiAccRecord ? AccumulationReport(records, c.selector)
                                                         : EventReport(records, c.selector);
        const QString expected = QString::fromUtf8(c.title);
        EXPECT_EQ(table.title, expected);
        for (const char* extension : {"txt", "xls", "xlsx"}) {
            SCOPED_TRACE(extension);
            const QString path = dir.filePath(QStringLiteral("report.") + extension);
            const TReportResult result = WriteReportFile(table, path);
            ASSERT_TRUE(result.Ok()) << result.detail.toStdString();
            EXPECT_EQ(TitleRead(path), expected);
        }
    }
}

// Each archive keeps the module it was read from: a later read of another archive from another
// module does not rename it.
TEST(ReportTitles, EachArchiveKeepsItsOwnModule) {
    TArchiveRecords records;
    ApplyArchiveRequest(records, UiAccRecord, 0, 1, true, QStringLiteral("10000001"), {});
    ApplyArchiveRequest(records, UiAccRecord, 0, 2, true, QStringLiteral("10000002"), {});
    ApplyArchiveRequest(records, UiEventArchiveRecord, 0, 2, true, QStringLiteral("10000003"), {});
    EXPECT_TRUE(AccumulationReport(records, 1).title.contains(QStringLiteral("module 10000001")));
    EXPECT_TRUE(AccumulationReport(records, 2).title.contains(QStringLiteral("module 10000002")));
    EXPECT_TRUE(EventReport(records, 2).title.endsWith(QStringLiteral("module 10000003")));
    // Never read: no module to name.
    EXPECT_EQ(EventReport(records, 1).title, QStringLiteral("Events - Status"));
}
