#include "core/text/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Failure = TFileWrite::Failure;

// The file to replace: a symbolic link is followed, so that the link keeps pointing at it.
QString TargetOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A hidden name beside the target, told apart by its random part and its ending. The target's
// name is shortened so that the whole stays within the system's limit of a name.
QString TemporaryName(const QString& target) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(info.fileName().left(200))
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

TFileWrite Failed(Failure failure, int error) {
    return {failure, qt_error_string(error)};
}

// Names already taken by another writer are tried again, a few times.
constexpr int kNameAttempts = 16;

} // namespace

#ifndef Q_OS_WIN

namespace {

// The new file is given up: closed and removed, the old one never touched.
TFileWrite Abandon(int fd, const QByteArray& temp, int error) {
    ::close(fd);
    ::unlink(temp.constData());
    return Failed(Failure::Write, error);
}

// The rename itself reaches the disk; a folder that cannot be synced costs nothing more.
void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TFileWrite WriteWholeFile(const QString& path, const QByteArray& bytes, TFileAccess access) {
    const QString target = TargetOf(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);

    const mode_t created = access == TFileAccess::OwnerOnly ? mode_t(S_IRUSR | S_IWUSR) : 0666;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = QFile::encodeName(TemporaryName(target));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
        if (fd < 0 && (errno != EEXIST || attempt == kNameAttempts))
            return Failed(Failure::Create, errno);
    }
    // A replaced file keeps its permissions whatever the creation mask would take away.
    if (access == TFileAccess::OwnerOnly)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    else if (replacing)
        ::fchmod(fd, old.st_mode & 07777);

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing on a regular file means no room is left.
        if (written <= 0) return Abandon(fd, temp, written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    // Only a file system that cannot sync at all is excused.
    int synced = 0;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != ENOTSUP) return Abandon(fd, temp, errno);
    // The descriptor is gone after close, also when close reports an error.
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        ::unlink(temp.constData());
        return Failed(Failure::Write, error);
    }
    if (::rename(temp.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Failed(Failure::Replace, error);
    }
    SyncFolder(QFileInfo(target).absolutePath());
    return {};
}

#else

TFileWrite WriteWholeFile(const QString& path, const QByteArray& bytes, TFileAccess) {
    // Folders and files take their access from the folder's inheritable rights here.
    const QString targetPath = TargetOf(path);
    const std::wstring target = QDir::toNativeSeparators(targetPath).toStdWString();
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 1; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = QDir::toNativeSeparators(TemporaryName(targetPath)).toStdWString();
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (file == INVALID_HANDLE_VALUE &&
            ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
             attempt == kNameAttempts))
            return Failed(Failure::Create, int(error));
    }
    const auto abandon = [&](DWORD error) {
        CloseHandle(file);
        DeleteFileW(temp.c_str());
        return Failed(Failure::Write, int(error));
    };
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!WriteFile(file, data, chunk, &written, nullptr)) return abandon(GetLastError());
        if (written == 0) return abandon(ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
    if (!FlushFileBuffers(file)) return abandon(GetLastError());
    if (!CloseHandle(file)) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        return Failed(Failure::Write, int(error));
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        return Failed(Failure::Replace, int(error));
    }
    return {};
}

#endif
