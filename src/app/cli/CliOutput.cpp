#include "app/cli/CliOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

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

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString Escaped(char32_t c) {
    return QStringLiteral("\\x") +
           QStringLiteral("%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
}

// A UTF-8 file's bytes on their way to a terminal, in pieces: its control characters escaped
// as TerminalText does, line ends (LF, CR LF) and tabs kept. A piece may end inside a character
// or a line end.
class TTerminalBytes {
public:
    QByteArray Take(const QByteArray& piece) {
        QByteArray out;
        QByteArray bytes = pending + piece;
        pending.clear();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar c = uchar(bytes[i]);
            // What the next byte tells waits for the next piece.
            if ((c == 0xC2 || c == '\r') && i + 1 == bytes.size()) {
                pending = bytes.right(1);
                break;
            }
            const bool lineEnd = c == '\n' || (c == '\r' && bytes[i + 1] == '\n');
            if (c == 0xC2 && uchar(bytes[i + 1]) >= 0x80 && uchar(bytes[i + 1]) < 0xA0) {
                out += Escaped(uchar(bytes[i + 1])).toLatin1();
                ++i;
            } else if ((c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F) {
                out += Escaped(c).toLatin1();
            } else {
                out += char(c);
            }
        }
        return out;
    }
    QByteArray Rest() {
        const QByteArray rest = std::exchange(pending, QByteArray());
        return rest == "\r" ? Escaped(u'\r').toLatin1() : rest;
    }

private:
    QByteArray pending;
};

} // namespace

QString TerminalText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsControl(c.unicode()) && c != u'\t')
            shown += Escaped(c.unicode());
        else
            shown += c;
    }
    return shown;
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
    // A text file for a terminal shows no control character as it is; a UTF-16 text report is
    // no text a terminal shows anyway, and goes as it is.
    std::optional<TTerminalBytes> terminal;
    if (!IsBinaryKind(kindName) && StandardOutputIsTerminal() &&
        !file.peek(2).startsWith("\xFF\xFE"))
        terminal.emplace();
    // In pieces: a journal's report may be larger than memory holds at ease.
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 16);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError)
            return TReportResult::Failure(TReportStatus::WriteFailed, file.errorString());
        if (!WriteStandardOutput(terminal ? terminal->Take(piece) : piece))
            return TReportResult::Failure(TReportStatus::WriteFailed,
                                          QStringLiteral("standard output could not be written"));
    }
    if (terminal && !WriteStandardOutput(terminal->Rest()))
        return TReportResult::Failure(TReportStatus::WriteFailed,
                                      QStringLiteral("standard output could not be written"));
    return written;
}
