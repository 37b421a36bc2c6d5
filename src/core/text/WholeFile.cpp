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

// The rename itself reaches the disk; a folder that cannot be synced costs nothing more.
void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TFileWrite TWholeFileWriter::Open(const QString& path, TFileAccess access) {
    Abandon();
    failed = {};
    target = TargetOf(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);

    // A file that replaces another is made for its owner alone and then given the old file's
    // permissions: made by the creation mask, a private file's replacement could be opened by
    // anyone before it was narrowed, and read through that handle ever after.
    const mode_t created =
        access == TFileAccess::OwnerOnly || replacing ? mode_t(S_IRUSR | S_IWUSR) : 0666;
    int fd = -1;
    for (int attempt = 1; fd < 0; ++attempt) {
        temp = TemporaryName(target);
        fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    created);
        if (fd < 0 && (errno != EEXIST || attempt == kNameAttempts)) {
            temp.clear();
            return failed = Failed(Failure::Create, errno);
        }
    }
    handle = fd;
    // A replaced file keeps its permissions whatever the creation mask would take away.
    if (access == TFileAccess::OwnerOnly)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    else if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    return {};
}

TFileWrite TWholeFileWriter::Write(const QByteArray& bytes) {
    if (handle < 0) return failed.Ok() ? Failed(Failure::Write, EBADF) : failed;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written =
            ::write(int(handle), data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing on a regular file means no room is left.
        if (written <= 0) return Fail(Failure::Write, written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    return {};
}

TFileWrite TWholeFileWriter::Finish() {
    if (handle < 0) return failed.Ok() ? Failed(Failure::Write, EBADF) : failed;
    const int fd = int(handle);
    // Only a file system that cannot sync at all is excused.
    int synced = 0;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != ENOTSUP) return Fail(Failure::Write, errno);
    // The descriptor is gone after close, also when close reports an error.
    handle = -1;
    const QByteArray tempName = QFile::encodeName(temp);
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        ::unlink(tempName.constData());
        temp.clear();
        return failed = Failed(Failure::Write, error);
    }
    if (::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        temp.clear();
        return failed = Failed(Failure::Replace, error);
    }
    temp.clear();
    SyncFolder(QFileInfo(target).absolutePath());
    return {};
}

void TWholeFileWriter::Abandon() {
    if (handle >= 0) ::close(int(handle));
    handle = -1;
    if (!temp.isEmpty()) ::unlink(QFile::encodeName(temp).constData());
    temp.clear();
}

#else

TFileWrite TWholeFileWriter::Open(const QString& path, TFileAccess) {
    Abandon();
    failed = {};
    // Folders and files take their access from the folder's inheritable rights here.
    target = TargetOf(path);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 1; file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TemporaryName(target);
        file = CreateFileW(QDir::toNativeSeparators(temp).toStdWString().c_str(), GENERIC_WRITE, 0,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (file == INVALID_HANDLE_VALUE &&
            ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
             attempt == kNameAttempts)) {
            temp.clear();
            return failed = Failed(Failure::Create, int(error));
        }
    }
    handle = reinterpret_cast<qintptr>(file);
    return {};
}

TFileWrite TWholeFileWriter::Write(const QByteArray& bytes) {
    if (handle == -1) return failed.Ok() ? Failed(Failure::Write, ERROR_INVALID_HANDLE) : failed;
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return Fail(Failure::Write, int(GetLastError()));
        if (written == 0) return Fail(Failure::Write, ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
    return {};
}

TFileWrite TWholeFileWriter::Finish() {
    if (handle == -1) return failed.Ok() ? Failed(Failure::Write, ERROR_INVALID_HANDLE) : failed;
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    if (!FlushFileBuffers(file)) return Fail(Failure::Write, int(GetLastError()));
    handle = -1;
    const std::wstring tempName = QDir::toNativeSeparators(temp).toStdWString();
    if (!CloseHandle(file)) {
        const DWORD error = GetLastError();
        DeleteFileW(tempName.c_str());
        temp.clear();
        return failed = Failed(Failure::Write, int(error));
    }
    if (!MoveFileExW(tempName.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(tempName.c_str());
        temp.clear();
        return failed = Failed(Failure::Replace, int(error));
    }
    temp.clear();
    return {};
}

void TWholeFileWriter::Abandon() {
    if (handle != -1) CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = -1;
    if (!temp.isEmpty()) DeleteFileW(QDir::toNativeSeparators(temp).toStdWString().c_str());
    temp.clear();
}

#endif

TWholeFileWriter::~TWholeFileWriter() {
    Abandon();
}

TFileWrite TWholeFileWriter::Fail(TFileWrite::Failure failure, int error) {
    Abandon();
    return failed = Failed(failure, error);
}

TFileWrite WriteWholeFile(const QString& path, const QByteArray& bytes, TFileAccess access) {
    TWholeFileWriter writer;
    if (TFileWrite opened = writer.Open(path, access); !opened.Ok()) return opened;
    if (TFileWrite written = writer.Write(bytes); !written.Ok()) return written;
    return writer.Finish();
}
