// Every file writer on a real full disk (a small tmpfs filled up): the save fails and says the
// file's name and the system's reason, the old file stays byte for byte, and nothing new is left
// beside it; with room again the same save succeeds. Each writer is tried with files below and
// above the 16 KiB a buffered file keeps before it writes (a buffered save saw no error then).

#include "core/files/ConfigFile.h"
#include "core/files/ReportFile.h"
#include "core/files/ReportStream.h"
#include "core/files/SaveFailure.h"
#include "core/files/SettingsFile.h"
#include "core/session/ModuleSession.h"
#include "core/text/WholeFile.h"
#include "core/text/XmlFile.h"
#include "support/FullDisk.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// What a buffered Qt file keeps in memory before it writes.
constexpr qint64 kBuffer = 16 * 1024;
const QByteArray kOld = QByteArray("old contents, kept whole\n").repeated(120);

// "No space left on device", as the system words it.
QString NoSpace() {
    return qt_error_string(ENOSPC);
}

QString Expected(const QString& path) {
    return QStringLiteral("File not saved: ") + path + QStringLiteral(": ") + NoSpace();
}

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot().toStdString();
    }
    TFullDisk disk;
};

// Room for half the file, in whole blocks (none at all for a file below one block).
qint64 HalfOf(qint64 size) {
    return (size / 2) / 4096 * 4096;
}

TEST_F(FullDiskTest, AWholeFileOrNothing) {
    const struct {
        qint64 size;
        qint64 room;
    } cases[] = {
        {9 * 1024, 4096}, // a report of 9 KiB once came out as its first 4 KiB
        {1000, 0},        {kBuffer - 1, 8192}, {kBuffer + 1, 8192}, {100 * 1024, 40960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes into " << c.room);
        const QString path = disk.Path(QStringLiteral("file.bin"));
        ASSERT_TRUE(disk.LeaveRoom(200 * 1024));
        ASSERT_TRUE(disk.Put(QStringLiteral("file.bin"), kOld));
        ASSERT_TRUE(disk.LeaveRoom(c.room));
        QByteArray bytes(c.size, 'n');
        const TFileWrite written = WriteWholeFile(path, bytes);
        EXPECT_FALSE(written.Ok());
        EXPECT_EQ(written.failure, TFileWrite::Failure::Write);
        EXPECT_EQ(written.reason, NoSpace());
        EXPECT_EQ(disk.Read(QStringLiteral("file.bin")), kOld);
        EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("file.bin")});

        ASSERT_TRUE(disk.LeaveRoom(c.size + 8192));
        EXPECT_TRUE(WriteWholeFile(path, bytes).Ok());
        EXPECT_EQ(disk.Read(QStringLiteral("file.bin")), bytes);
        EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("file.bin")});
    }
}

// The permission bits of the owner, the group and the others (not Qt's "user" bits).
constexpr QFileDevice::Permissions kOwnerGroupOther = QFileDevice::Permissions::fromInt(0x7077);

TEST_F(FullDiskTest, AReplacedFileKeepsItsPermissionsAndALinkItsTarget) {
    const QString path = disk.Path(QStringLiteral("kept.txt"));
    ASSERT_TRUE(disk.Put(QStringLiteral("kept.txt"), kOld));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(QFile::link(path, disk.Path(QStringLiteral("link.txt"))));
    ASSERT_TRUE(WriteWholeFile(disk.Path(QStringLiteral("link.txt")), "new").Ok());
    EXPECT_EQ(disk.Read(QStringLiteral("kept.txt")), "new");
    EXPECT_TRUE(QFileInfo(disk.Path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(QFile::permissions(path) & kOwnerGroupOther, mode);

    ASSERT_TRUE(
        WriteWholeFile(disk.Path(QStringLiteral("secret.txt")), "pw", TFileAccess::OwnerOnly).Ok());
    EXPECT_EQ(QFile::permissions(disk.Path(QStringLiteral("secret.txt"))) & kOwnerGroupOther,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A report table whose file in `format` is at least `minimum` bytes: rows of digits that no
// compression takes much from.
TReportTable TableOfSize(const QString& name, qint64 minimum, qint64* size) {
    QTemporaryDir scratch;
    TReportTable table;
    table.title = QStringLiteral("Accumulations - Daily ([v] With pulse weight)");
    table.headers = {"Order", "Counter 1", "Counter 2", "Difference", "Time"};
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return QString::number(seed % 1000000007u);
    };
    for (;;) {
        for (int i = 0; i < 20; ++i)
            table.rows << QStringList{QString::number(table.rows.size() + 1), next(), next(),
                                      next(), QStringLiteral("01-02-2024 00:00:00")};
        const QString path = scratch.filePath(name);
        if (!WriteReportFile(table, path).Ok()) return {};
        *size = QFileInfo(path).size();
        if (*size >= minimum) return table;
    }
}

TEST_F(FullDiskTest, EveryReportFormatBelowAndAboveTheBuffer) {
    for (const char* format : {"txt", "csv", "xls", "xlsx"}) {
        for (const qint64 minimum : {qint64(8 * 1024), 3 * kBuffer}) {
            const QString name = QStringLiteral("report.") + QLatin1String(format);
            qint64 size = 0;
            const TReportTable table = TableOfSize(name, minimum, &size);
            SCOPED_TRACE(testing::Message() << format << ", " << size << " bytes");
            ASSERT_GT(size, 0);
            // The small case must stay inside the buffer to show what a buffered save missed.
            if (minimum < kBuffer) {
                ASSERT_LT(size, kBuffer);
            }

            const QString path = disk.Path(name);
            ASSERT_TRUE(disk.LeaveRoom(200 * 1024));
            ASSERT_TRUE(disk.Put(name, kOld));
            ASSERT_TRUE(disk.LeaveRoom(HalfOf(size)));
            const TReportResult written = WriteReportFile(table, path);
            EXPECT_FALSE(written.Ok());
            EXPECT_EQ(FileNotSavedText(path, written), Expected(path));
            EXPECT_EQ(disk.Read(name), kOld);
            EXPECT_EQ(disk.Entries(), QStringList{name});

            ASSERT_TRUE(disk.LeaveRoom(size + 8192));
            EXPECT_TRUE(WriteReportFile(table, path).Ok());
            if (QLatin1String(format) == QLatin1String("xlsx")) {
                // A workbook holds the time it was made, which packs a byte or two
                // differently from one second to the next.
                EXPECT_NEAR(double(QFileInfo(path).size()), double(size), 64.0);
            } else {
                EXPECT_EQ(QFileInfo(path).size(), size);
            }
            EXPECT_EQ(disk.Entries(), QStringList{name});
            QFile::remove(path);
        }
    }
}

// A report written row by row, in pieces, meets the full disk past its first pieces: the same
// "File not saved" and the old file, nothing beside it.
TEST_F(FullDiskTest, AStreamedReportOfEveryFormatIsWholeOrNothing) {
    for (const char* format : {"txt", "csv", "xls", "xlsx"}) {
        const QString name = QStringLiteral("report.") + QLatin1String(format);
        qint64 tableSize = 0;
        const TReportTable table = TableOfSize(name, 6 * kBuffer, &tableSize);
        ASSERT_GT(tableSize, 0);
        TReportSource source;
        source.title = table.title;
        source.headers = table.headers;
        source.rows = [&table](const auto& take) {
            for (const QStringList& row : table.rows)
                if (!take(row)) return false;
            return true;
        };
        // The streamed workbook keeps its texts in the cells: its size is its own.
        QTemporaryDir scratch;
        ASSERT_TRUE(WriteReportStream(source, scratch.filePath(name)).Ok());
        const qint64 size = QFileInfo(scratch.filePath(name)).size();
        SCOPED_TRACE(testing::Message() << format << ", " << size << " bytes");
        const QString path = disk.Path(name);
        ASSERT_TRUE(disk.LeaveRoom(200 * 1024));
        ASSERT_TRUE(disk.Put(name, kOld));
        ASSERT_TRUE(disk.LeaveRoom(HalfOf(size)));
        const TReportResult written = WriteReportStream(source, path);
        EXPECT_FALSE(written.Ok());
        EXPECT_EQ(FileNotSavedText(path, written), Expected(path));
        EXPECT_EQ(disk.Read(name), kOld);
        EXPECT_EQ(disk.Entries(), QStringList{name});

        ASSERT_TRUE(disk.LeaveRoom(size + 8192));
        EXPECT_TRUE(WriteReportStream(source, path).Ok());
        // A workbook's time of writing may take a byte more or less.
        EXPECT_NEAR(double(QFileInfo(path).size()), double(size), 8);
        EXPECT_EQ(disk.Entries(), QStringList{name});
        QFile::remove(path);
    }
}

TEST_F(FullDiskTest, AWorkbookWhoseScratchFolderIsFullIsNotSaved) {
    // The .xlsx library writes its file in the temporary folder first: that write counts too.
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("report.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOld);
    old.close();
    qint64 size = 0;
    const TReportTable table = TableOfSize(QStringLiteral("report.xlsx"), 3 * kBuffer, &size);
    ASSERT_TRUE(disk.LeaveRoom(HalfOf(size)));
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk.Folder()));
    const TReportResult written = WriteReportFile(table, path);
    qputenv("TMPDIR", savedTemp);
    EXPECT_FALSE(written.Ok());
    EXPECT_TRUE(
        FileNotSavedText(path, written).startsWith(QStringLiteral("File not saved: ") + path))
        << FileNotSavedText(path, written).toStdString();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), kOld);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.xlsx")});
    EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
}

// A session whose configuration file is at least `minimum` bytes: the module's identity texts
// are kept as they are read, however long.
void FillTo(TModuleSession& session, qint64 minimum) {
    const qsizetype each = qsizetype(minimum / 4);
    session.pages.device.id = QString(each, u'i');
    session.pages.device.softwareVersion = QString(each, u'v');
    session.pages.device.type = QString(each, u't');
    session.pages.time.workingTime = QString(each, u'w');
}

TEST_F(FullDiskTest, AConfigurationFileBelowAndAboveTheBuffer) {
    for (const qint64 minimum : {qint64(0), 3 * kBuffer}) {
        TModuleSession session;
        FillTo(session, minimum);
        const QString name = QStringLiteral("module.cfg");
        const QString path = disk.Path(name);
        ASSERT_TRUE(disk.LeaveRoom(200 * 1024));
        ASSERT_TRUE(SaveConfigFile(session, path).Ok());
        const qint64 size = QFileInfo(path).size();
        SCOPED_TRACE(testing::Message() << size << " bytes");
        ASSERT_GE(size, minimum);
        if (minimum < kBuffer) {
            ASSERT_LT(size, kBuffer);
        }
        const QByteArray old = disk.Read(name);
        session.pages.protocol.apn = QStringLiteral("changed");

        ASSERT_TRUE(disk.LeaveRoom(HalfOf(size)));
        const TReportResult saved = SaveConfigFile(session, path);
        EXPECT_FALSE(saved.Ok());
        EXPECT_EQ(FileNotSavedText(path, saved), Expected(path));
        EXPECT_EQ(disk.Read(name), old);
        EXPECT_EQ(disk.Entries(), QStringList{name});

        // A new file that cannot be written whole is not left behind at all.
        const TReportResult fresh = SaveConfigFile(session, disk.Path(QStringLiteral("new.cfg")));
        EXPECT_EQ(FileNotSavedText(disk.Path(QStringLiteral("new.cfg")), fresh),
                  Expected(disk.Path(QStringLiteral("new.cfg"))));
        EXPECT_EQ(disk.Entries(), QStringList{name});

        ASSERT_TRUE(disk.LeaveRoom(size + 8192));
        EXPECT_TRUE(SaveConfigFile(session, path).Ok());
        EXPECT_TRUE(disk.Read(name).contains("changed"));
        QFile::remove(path);
    }
}

TEST_F(FullDiskTest, TheSettingsFileBelowAndAboveTheBuffer) {
    for (const qint64 minimum : {qint64(0), 3 * kBuffer}) {
        const QString name = QStringLiteral("settings.xml");
        const QString path = disk.Path(name);
        ASSERT_TRUE(disk.LeaveRoom(200 * 1024));
        TMyXmlFile store(path, QString::fromLatin1(kSettingsAppTag),
                         QString::fromLatin1(kSettingsDocId), true);
        TModuleSession session;
        FillTo(session, minimum);
        SaveConfigKeys(session, store, TXmlElement());
        store.Save();
        const qint64 size = QFileInfo(path).size();
        SCOPED_TRACE(testing::Message() << size << " bytes");
        if (minimum < kBuffer) {
            ASSERT_LT(size, kBuffer);
        }
        const QByteArray old = disk.Read(name);
        TWindowSettings window;
        window.width = 1234;
        WriteWindowSettings(store, window);

        ASSERT_TRUE(disk.LeaveRoom(HalfOf(size)));
        QString said;
        try {
            store.Save();
        } catch (const XmlStoreError& error) {
            EXPECT_EQ(error.Code(), XmlSaveFailed);
            EXPECT_EQ(error.Message(), QStringLiteral("Error saving XML file: ") + path);
            said = XmlStoreErrorText(error);
        }
        EXPECT_EQ(said, Expected(path));
        EXPECT_EQ(disk.Read(name), old);
        EXPECT_EQ(disk.Entries(), QStringList{name});

        ASSERT_TRUE(disk.LeaveRoom(size + 8192));
        store.Save();
        EXPECT_TRUE(disk.Read(name).contains("Width=\"1234\""));
        QFile::remove(path);
    }
}

} // namespace
