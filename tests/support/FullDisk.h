#pragma once
// A small file system of its own that a test fills up: a tmpfs mounted on a temporary folder,
// with a filler file that takes all the room but what the test leaves. Mounting needs root (or
// the right to mount); where it is not permitted the test is skipped and says why.
//
//   TFullDisk disk;
//   if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot().toStdString();
//   disk.LeaveRoom(4096);

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TFullDisk {
public:
    // The file system's size; the filler grows to whatever is free.
    explicit TFullDisk(int sizeKiB = 256) {
        if (!folder.isValid()) {
            whyNot = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0755";
        if (::mount("kvt-full-disk", QFile::encodeName(folder.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            whyNot = QStringLiteral("mounting a small file system is not permitted here (%1): "
                                    "run as root to test writers on a full disk")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted = true;
    }
    ~TFullDisk() {
        if (mounted) ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return mounted; }
    const QString& WhyNot() const { return whyNot; }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString Folder() const { return folder.path(); }

    // Writes a file whole (the test's own, while there is room).
    bool Put(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    }
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Grows or shrinks the filler so that `bytes` (rounded down to whole blocks) stay free.
    bool LeaveRoom(qint64 bytes) const {
        const QByteArray filler = QFile::encodeName(Path(QString::fromLatin1(kFiller)));
        const int fd = ::open(filler.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        struct statvfs fs {};
        bool ok = ::fstatvfs(fd, &fs) == 0;
        const qint64 block = qint64(fs.f_frsize);
        const qint64 free = qint64(fs.f_bavail) * block;
        const qint64 size = qint64(::lseek(fd, 0, SEEK_END));
        const qint64 wanted = std::max<qint64>(0, size + free - (bytes / block) * block);
        if (ok && wanted < size) ok = ::ftruncate(fd, off_t(wanted)) == 0;
        if (ok && wanted > size) ok = ::posix_fallocate(fd, off_t(size), off_t(wanted - size)) == 0;
        ::close(fd);
        return ok && Room() == (bytes / block) * block;
    }
    qint64 Room() const {
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(folder.path()).constData(), &fs) != 0) return -1;
        return qint64(fs.f_bavail) * qint64(fs.f_frsize);
    }

    // What the folder holds besides the filler: the test's files and anything a writer left.
    QStringList Entries() const {
        QStringList names =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QString::fromLatin1(kFiller));
        return names;
    }

private:
    static constexpr char kFiller[] = "filler";
    QTemporaryDir folder;
    bool mounted = false;
    QString whyNot;
};
