// The compound file of our own around one stream: its bytes against the layout worked out by
// hand, and workbooks in it read back by xlrd (its own compound-file reader) and ssconvert.

#include "ReportTestSupport.h"
#include "core/files/CompoundFile.h"
#include "core/files/SpreadsheetReport.h"
#include "core/files/XlsWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#ifndef Q_OS_WIN // libgsf is had on Linux only
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#endif
#include <gtest/gtest.h>

using namespace report_test;

namespace {

#ifndef Q_OS_WIN
// libgsf's container around the same stream: an independent writer to compare ours with.
bool GsfContainer(const QByteArray& stream, QByteArray* file) {
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    if (ole == nullptr) {
        g_object_unref(sink);
        return false;
    }
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok =
        child != nullptr && gsf_output_write(child, size_t(stream.size()),
                                             reinterpret_cast<const guint8*>(stream.constData()));
    if (child != nullptr) {
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    // Closing the compound file also closes its sink.
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    if (ok) {
        const gsf_off_t size = gsf_output_size(sink);
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        ok = bytes != nullptr && size > 0;
        if (ok) *file = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    }
    g_object_unref(sink);
    return ok;
}
#endif

uint32_t U32(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t U16(const QByteArray& b, qsizetype at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

QByteArray Pattern(qsizetype size) {
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i % 251);
    return b;
}

bool Save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A 4096-byte stream: sectors 0-7 hold it, sector 8 the directory, sector 9 the FAT; the file is
// the header and ten sectors, 5632 bytes.
TEST(CompoundFile, SmallStreamLaysOutAsWorkedOutByHand) {
    const QByteArray stream = Pattern(4096);
    QByteArray file;
    ASSERT_TRUE(BuildCompoundFile("Workbook", stream, &file));
    ASSERT_EQ(file.size(), 5632);
    EXPECT_EQ(file.left(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(file.mid(8, 16), QByteArray(16, '\0'));
    EXPECT_EQ(U16(file, 24), 0x003E);
    EXPECT_EQ(U16(file, 26), 3);
    EXPECT_EQ(U16(file, 28), 0xFFFE);
    EXPECT_EQ(U16(file, 30), 9);
    EXPECT_EQ(U16(file, 32), 6);
    EXPECT_EQ(U32(file, 40), 0u);          // directory sectors: always 0 in version 3
    EXPECT_EQ(U32(file, 44), 1u);          // FAT sectors
    EXPECT_EQ(U32(file, 48), 8u);          // first directory sector
    EXPECT_EQ(U32(file, 56), 4096u);       // mini stream cutoff
    EXPECT_EQ(U32(file, 60), 0xFFFFFFFEu); // no mini FAT
    EXPECT_EQ(U32(file, 64), 0u);
    EXPECT_EQ(U32(file, 68), 0xFFFFFFFEu); // no DIFAT sector
    EXPECT_EQ(U32(file, 72), 0u);
    EXPECT_EQ(U32(file, 76), 9u);          // the FAT is sector 9
    EXPECT_EQ(U32(file, 80), 0xFFFFFFFFu); // the other 108 slots free
    EXPECT_EQ(U32(file, 508), 0xFFFFFFFFu);
    EXPECT_EQ(file.mid(512, 4096), stream);

    const qsizetype fat = 512 + 9 * 512;
    const uint32_t chain[] = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFD};
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(U32(file, fat + 4 * s), chain[s]) << "sector " << s;
    for (int s = 10; s < 128; ++s)
        EXPECT_EQ(U32(file, fat + 4 * s), 0xFFFFFFFFu) << "sector " << s;

    const qsizetype root = 512 + 8 * 512;
    EXPECT_EQ(file.mid(root, 22), QByteArray("R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0\0\0", 22));
    EXPECT_EQ(U16(file, root + 64), 22);
    EXPECT_EQ(uint8_t(file[root + 66]), 5); // root storage
    EXPECT_EQ(U32(file, root + 76), 1u);    // its child: the stream
    EXPECT_EQ(U32(file, root + 116), 0xFFFFFFFEu);
    EXPECT_EQ(U32(file, root + 120), 0u);
    const qsizetype entry = root + 128;
    EXPECT_EQ(file.mid(entry, 18), QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18));
    EXPECT_EQ(U16(file, entry + 64), 18);
    EXPECT_EQ(uint8_t(file[entry + 66]), 2); // stream
    EXPECT_EQ(uint8_t(file[entry + 67]), 1); // black
    EXPECT_EQ(U32(file, entry + 68), 0xFFFFFFFFu);
    EXPECT_EQ(U32(file, entry + 72), 0xFFFFFFFFu);
    EXPECT_EQ(U32(file, entry + 76), 0xFFFFFFFFu);
    EXPECT_EQ(U32(file, entry + 116), 0u);
    EXPECT_EQ(U32(file, entry + 120), 4096u);
    for (int e = 2; e < 4; ++e) {
        EXPECT_EQ(uint8_t(file[root + 128 * e + 66]), 0) << "entry " << e << " unused";
        EXPECT_EQ(U32(file, root + 128 * e + 76), 0xFFFFFFFFu);
    }
}

TEST(CompoundFile, RefusesWhatItCannotHold) {
    QByteArray file("untouched");
    EXPECT_FALSE(BuildCompoundFile("Workbook", Pattern(4095), &file)); // would need a mini stream
    EXPECT_FALSE(BuildCompoundFile("", Pattern(4096), &file));
    EXPECT_FALSE(BuildCompoundFile(QString(32, 'x'), Pattern(4096), &file));
    EXPECT_EQ(file, QByteArray("untouched"));
    EXPECT_TRUE(BuildCompoundFile(QString(31, 'x'), Pattern(4096), &file));
}

class CompoundFileReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolPresent(kPython) || !ToolPresent(kSsconvert))
            GTEST_SKIP() << "python3-xlrd and gnumeric are needed to read the workbooks back";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

#ifndef Q_OS_WIN
// The same workbook stream in our container and in libgsf's reads back the same in both
// readers, Cyrillic and all.
TEST_F(CompoundFileReadBack, AWorkbookReadsAsInLibgsfsContainer) {
    for (const TReportTable& table : {DailyTable(), EventSummaryTable()}) {
        const TSheet sheet = BuildReportSheet(table);
        QByteArray stream, ours, theirs;
        ASSERT_TRUE(BuildXlsWorkbookStream(sheet, &stream).Ok());
        ASSERT_TRUE(BuildCompoundFile("Workbook", stream, &ours));
        ASSERT_TRUE(GsfContainer(stream, &theirs));
        QByteArray written;
        ASSERT_TRUE(BuildXlsWorkbook(sheet, &written).Ok());
        EXPECT_EQ(written, ours);
        const QString oursPath = dir.filePath("ours.xls"), theirsPath = dir.filePath("gsf.xls");
        ASSERT_TRUE(Save(oursPath, ours));
        ASSERT_TRUE(Save(theirsPath, theirs));
        const QJsonObject book = ReadWorkbook("read_xls.py", oursPath);
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(book["biff"].toInt(), 80);
        EXPECT_EQ(book, ReadWorkbook("read_xls.py", theirsPath));
        EXPECT_EQ(SsconvertRows(oursPath, dir.filePath("ours.csv")), TrimmedSheetRows(table));
    }
}
#endif

// Past 109 FAT sectors (about 7 MB) the FAT's sector numbers go on in DIFAT sectors.
TEST_F(CompoundFileReadBack, ALargeStreamIsFoundWholeThroughTheDifat) {
    const QByteArray stream = Pattern(9 * 1024 * 1024 + 123);
    QByteArray file;
    ASSERT_TRUE(BuildCompoundFile("Workbook", stream, &file));
    EXPECT_GT(U32(file, 44), 109u);
    EXPECT_EQ(U32(file, 72), 1u); // one DIFAT sector holds the 127 further ones
    const QString path = dir.filePath("large.ole");
    ASSERT_TRUE(Save(path, file));
    const QString script = QStringLiteral(
        "import hashlib, sys, xlrd.compdoc\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "s = xlrd.compdoc.CompDoc(data, logfile=sys.stderr).get_named_stream('Workbook')\n"
        "print(len(s), hashlib.sha256(s).hexdigest())\n");
    QByteArray out;
    QString err;
    ASSERT_TRUE(RunTool(kPython, {"-c", script, path}, &out, &err)) << err.toStdString();
    const QByteArray expected =
        QByteArray::number(stream.size()) + ' ' +
        QCryptographicHash::hash(stream, QCryptographicHash::Sha256).toHex() + '\n';
    EXPECT_EQ(out, expected);
}

} // namespace
