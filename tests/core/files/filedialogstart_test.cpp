// Where the file dialogs open and the name they propose, without a dialog.

#include "core/files/FileDialogStart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// All cases share one temporary root. "gone" and "no-documents" are never created, and "a-file" is
// a plain file, so a last folder that exists but is no folder still falls back to Documents.
TEST(FileDialogFolder, TheLastFolderWhileItExistsElseDocumentsElseHome) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString last = root.filePath("last");
    const QString documents = root.filePath("Documents");
    const QString home = root.filePath("home");
    ASSERT_TRUE(QDir().mkpath(last));
    ASSERT_TRUE(QDir().mkpath(documents));
    // The inner block closes the QFile, so the empty file is on disk before any case runs.
    const QString file = root.filePath("a-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* what;
        QString lastFolder, documents, expected;
    } cases[] = {
        {"first use", QString(), documents, documents},
        {"a folder chosen before", last, documents, last},
        {"that folder was removed", root.filePath("gone"), documents, documents},
        {"a file is no folder", file, documents, documents},
        {"no documents folder", QString(), root.filePath("no-documents"), home},
    };
    // "home" is never created, yet it is the expected answer, so the home fallback is not checked
    // for existence.
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFolder(c.lastFolder, c.documents, home), c.expected) << c.what;
}

// Outer spaces are trimmed; slash, backslash, colon, star, question mark, space and dot each
// become an underscore; a blank serial drops the "SN" prefix for the fixed name.
TEST(ProposedFileName, SerialNumberAndDate) {
    const QDate day(2026, 12, 13);
    const struct {
        QString serial, expected;
    } cases[] = {
        {"00000001", "SN00000001_2026-12-13"},
        {" 12345678 ", "SN12345678_2026-12-13"},
        {"AB-12", "SNAB-12_2026-12-13"},
        {QStringLiteral("Ж123"), QStringLiteral("SNЖ123_2026-12-13")},
        {"1/2\\3:4*5?6 7.8", "SN1_2_3_4_5_6_7_8_2026-12-13"},
        {"", "KVT-NBIoT_2026-12-13"},
        {"   ", "KVT-NBIoT_2026-12-13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(c.serial, day), c.expected) << c.serial.toStdString();
}

// Each kind of report proposes a name of its own, so that one export does not offer to
// overwrite another of the same module and day.
TEST(ProposedFileName, ReportsNameTheirKind) {
    const QDate day(2026, 12, 13);
    // The kind sits between the serial and the date; without one the name matches the plain form.
    EXPECT_EQ(ProposedFileName("00000001", day, "daily"), "SN00000001_daily_2026-12-13");
    EXPECT_EQ(ProposedFileName("00000001", day, "journal"), "SN00000001_journal_2026-12-13");
    EXPECT_EQ(ProposedFileName("", day, "event_archive"), "KVT-NBIoT_event_archive_2026-12-13");
    EXPECT_EQ(ProposedFileName("00000001", day), "SN00000001_2026-12-13");
}

} // namespace
