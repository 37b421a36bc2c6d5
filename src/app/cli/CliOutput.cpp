#include "app/cli/CliOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The first failed write's error number; 0 while all went out. Probes' threads print too.
std::atomic<int> outputError{0};

} // namespace

bool WriteStandardOutput(const QByteArray& bytes) {
#ifdef _WIN32
    // The C runtime would turn each LF into CR LF.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    const bool whole = std::fflush(stdout) == 0 && written == size_t(bytes.size());
    if (!whole) NoteStandardOutputFailure(errno);
    return whole;
}

void NoteStandardOutputFailure(int error) {
    int none = 0;
    outputError.compare_exchange_strong(none, error != 0 ? error : EIO);
}

QString StandardOutputFailure() {
    // The stream's error mark stays once any write failed, whoever wrote.
    if (std::fflush(stdout) != 0)
        NoteStandardOutputFailure(errno);
    else if (std::ferror(stdout))
        NoteStandardOutputFailure(EIO);
    const int error = outputError.load();
    return error == 0 ? QString() : qt_error_string(error);
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return ::isatty(STDOUT_FILENO) != 0;
#endif
}

bool IsBinaryKind(const QString& kindName) {
    const QString suffix = QFileInfo(kindName).suffix().toLower();
    return suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx") ||
           suffix == QLatin1String("png");
}

TReportResult WriteOut(const QString& out, const QString& kindName, const TFileWrite& write) {
    if (out != QLatin1String("-")) return write(QDir::current().absoluteFilePath(out));
    QTemporaryDir folder;
    if (!folder.isValid())
        return TReportResult::Failure(TReportStatus::WriteFailed, folder.errorString());
    const QString path =
        folder.filePath(QStringLiteral("out.") + QFileInfo(kindName).suffix().toLower());
    const TReportResult written = write(path);
    if (!written) return written;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TReportResult::Failure(TReportStatus::WriteFailed, file.errorString());
    // In pieces: a journal's report may be larger than memory holds at ease.
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 16);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError)
            return TReportResult::Failure(TReportStatus::WriteFailed, file.errorString());
        if (!WriteStandardOutput(piece))
            return TReportResult::Failure(TReportStatus::WriteFailed,
                                          QStringLiteral("standard output could not be written"));
    }
    return written;
}
