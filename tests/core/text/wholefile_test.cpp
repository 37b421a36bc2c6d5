// The whole-file writer when the system fails it: a write, the sync, the close or the rename
// that fails leaves the old file byte for byte and nothing beside it, and says the system's
// reason. And who may read the new file from the moment it is made, not only once it is done.

#include "core/text/WholeFile.h"
#include "core/text/XmlFile.h"
#include "support/FailingCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QByteArray kOld = QByteArray("old contents, kept whole\n").repeated(100);
const QByteArray kNew = QByteArray("new contents\n").repeated(500);

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ClearFailingCalls();
    }
    void TearDown() override { ClearFailingCalls(); }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QByteArray Read(const char* name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    void Put(const char* name, const QByteArray& bytes, mode_t mode = 0644) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(Path(name)).constData(), mode), 0);
    }
    mode_t Mode(const char* name) const {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(Path(name)).constData(), &info), 0);
        return info.st_mode & 0777;
    }
    // Everything in the folder, hidden names too.
    QStringList Entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

// Writes kNew in pieces, as a report streamed row by row is written.
TFileWrite WriteInPieces(const QString& path) {
    TWholeFileWriter writer;
    if (TFileWrite opened = writer.Open(path); !opened.Ok()) return opened;
    for (qsizetype at = 0; at < kNew.size(); at += 1000)
        if (TFileWrite written = writer.Write(kNew.mid(at, 1000)); !written.Ok()) return written;
    return writer.Finish();
}

TEST_F(WholeFileTest, EachFailingCallKeepsTheOldFileAndLeavesNothingBeside) {
    using Failure = TFileWrite::Failure;
    const struct {
        const char* what;
        TFailingCall call;
        int error;  // 0: a write that takes nothing
        int reason; // the error the writer reports
        Failure failure;
    } cases[] = {
        {"write", TFailingCall::Write, EIO, EIO, Failure::Write},
        {"write on a full disk", TFailingCall::Write, ENOSPC, ENOSPC, Failure::Write},
        {"write that takes nothing", TFailingCall::Write, 0, ENOSPC, Failure::Write},
        {"fsync", TFailingCall::Fsync, EIO, EIO, Failure::Write},
        {"fsync on a full disk", TFailingCall::Fsync, ENOSPC, ENOSPC, Failure::Write},
        {"close", TFailingCall::Close, EIO, EIO, Failure::Write},
        {"rename", TFailingCall::Rename, EACCES, EACCES, Failure::Replace},
    };
    const struct {
        const char* what;
        std::function<TFileWrite(const QString&)> write;
    } writers[] = {
        {"whole", [](const QString& path) { return WriteWholeFile(path, kNew); }},
        {"in pieces", WriteInPieces},
    };
    for (const auto& c : cases) {
        for (const auto& w : writers) {
            for (const bool old : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", " << w.what << (old ? ", over a file" : ", new"));
                QFile::remove(Path("file.txt"));
                if (old) Put("file.txt", kOld);
                FailNextCall(c.call, c.error);
                const TFileWrite written = w.write(Path("file.txt"));
                EXPECT_TRUE(FailureTaken());
                EXPECT_FALSE(written.Ok());
                EXPECT_EQ(written.failure, c.failure);
                EXPECT_EQ(written.reason, qt_error_string(c.reason));
                if (old) {
                    EXPECT_EQ(Read("file.txt"), kOld);
                    EXPECT_EQ(Entries(), QStringList{QStringLiteral("file.txt")});
                } else {
                    EXPECT_EQ(Entries(), QStringList());
                }
                ClearFailingCalls();
            }
        }
    }
    // The same writes go through once nothing fails.
    EXPECT_TRUE(WriteWholeFile(Path("file.txt"), kNew).Ok());
    EXPECT_EQ(Read("file.txt"), kNew);
    EXPECT_TRUE(WriteInPieces(Path("file.txt")).Ok());
    EXPECT_EQ(Read("file.txt"), kNew);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("file.txt")});
}

// The XML store (settings, configuration files) says the same failure as its own: code 1005 with
// the system's reason, the old document whole.
TEST_F(WholeFileTest, AStoreWhoseSyncFailsSaysSoAndKeepsTheOldDocument) {
    {
        TMyXmlFile store(Path("store.xml"), QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                         true);
        store.WriteString(TXmlElement(), QStringLiteral("Port/Name"), QStringLiteral("old"));
        store.Save();
    }
    const QByteArray old = Read("store.xml");
    TMyXmlFile store(Path("store.xml"), QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                     false);
    store.WriteString(TXmlElement(), QStringLiteral("Port/Name"), QStringLiteral("new"));
    FailNextCall(TFailingCall::Fsync, EIO);
    int code = 0;
    QString reason;
    try {
        store.Save();
    } catch (const XmlStoreError& error) {
        code = error.Code();
        reason = error.Reason();
    }
    EXPECT_EQ(code, XmlSaveFailed);
    EXPECT_EQ(reason, qt_error_string(EIO));
    EXPECT_EQ(Read("store.xml"), old);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("store.xml")});
}

// A file system that cannot sync at all is no failure: the file is written.
TEST_F(WholeFileTest, AFileSystemThatCannotSyncIsExcused) {
    Put("file.txt", kOld);
    FailNextCall(TFailingCall::Fsync, EINVAL);
    EXPECT_TRUE(WriteWholeFile(Path("file.txt"), kNew).Ok());
    EXPECT_TRUE(FailureTaken());
    EXPECT_EQ(Read("file.txt"), kNew);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("file.txt")});
}

// Who may read the new file from the moment it is made (a reader who opened it then would read
// every byte written afterwards), and once it has the target's name.
TEST_F(WholeFileTest, TheNewFileIsNeverOpenToMoreThanTheOldOne) {
    const mode_t mask = ::umask(022);
    const struct {
        const char* what;
        mode_t old; // 0: no old file
        TFileAccess access;
        mode_t made, kept;
    } cases[] = {
        {"private file replaced", 0600, TFileAccess::Kept, 0600, 0600},
        {"group's file replaced", 0640, TFileAccess::Kept, 0600, 0640},
        {"secrets over a readable file", 0644, TFileAccess::OwnerOnly, 0600, 0600},
        {"new file of secrets", 0, TFileAccess::OwnerOnly, 0600, 0600},
        {"new file", 0, TFileAccess::Kept, 0644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path("file.txt"));
        if (c.old != 0) Put("file.txt", kOld, c.old);
        ClearFailingCalls();
        ASSERT_TRUE(WriteWholeFile(Path("file.txt"), kNew, c.access).Ok());
        EXPECT_EQ(NewFileModes(), std::vector<mode_t>{c.made});
        EXPECT_EQ(Mode("file.txt"), c.kept);
    }
    ::umask(mask);
}

// A store of secrets is its owner's alone from its first save on, and becomes so when the file
// was readable before.
TEST_F(WholeFileTest, AStoreOfSecretsIsItsOwnersAlone) {
    const mode_t mask = ::umask(022);
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "over a readable file" : "new");
        QFile::remove(Path("store.xml"));
        if (old) Put("store.xml", "<doc app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\"/>", 0644);
        ClearFailingCalls();
        TMyXmlFile store(Path("store.xml"), QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                         true, TFileAccess::OwnerOnly);
        store.WriteString(TXmlElement(), QStringLiteral("Access/DefaultPassword"),
                          QStringLiteral("12345678"));
        store.Save();
        for (const mode_t made : NewFileModes())
            EXPECT_EQ(made, mode_t(0600));
        EXPECT_FALSE(NewFileModes().empty());
        EXPECT_EQ(Mode("store.xml"), mode_t(0600));
    }
    ::umask(mask);
}

} // namespace
